/*
 * Tests IRMailbox and the processor's drainMailboxes by reading the heap in use, since each big
 * record carries a multi-megabyte buffer whose allocation or release shows plainly. Posting again
 * replaces a record nobody took and frees it. Retiring parks up to four records in trash and frees
 * any further one at once. emptyTrash, and the processor's timerCallback, free the parked records,
 * and destruction frees both the waiting and the parked ones. The drain tests use small records
 * with an impulse at a chosen sample, so the response the engine plays shows which record it kept.
 */
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <malloc.h>

// PendingIR has no virtual destructor, so a counting subclass would be undefined behaviour; instead
// each record carries a large buffer and the heap in use shows whether it is still alive.

namespace
{
// 2^19 = 524288 samples per channel, large enough that one record's allocation stands far clear of
// unrelated heap movement.
constexpr int recordSamples = 1 << 19;
constexpr double recordBytes = 2.0 * recordSamples * sizeof (float); // 4 MiB
// A tolerance of 1 MiB, a quarter of a record, so one record freed or leaked can't pass for
// allocator noise.
constexpr double noise = recordBytes / 4;

// Sums bytes in use in ordinary blocks (uordblks) and in mmapped blocks (hblkhd). glibc serves
// allocations this large with mmap by default, so leaving out hblkhd would miss them.
double heapInUse()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}

// Returns an owning raw pointer; ownership passes to whichever mailbox it is posted or retired to.
PendingIR* bigRecord()
{
    auto* record = new PendingIR();
    record->buffer.setSize (2, recordSamples);
    record->buffer.clear();
    return record;
}

// Gives each record an audibly different response, so the engine's choice can be told apart.
PendingIR* unitImpulseAt (int index)
{
    auto* record = new PendingIR();
    record->buffer.setSize (2, 64);
    record->buffer.clear();
    record->buffer.setSample (0, index, 1.0f);
    record->buffer.setSample (1, index, 1.0f);
    return record;
}
} // namespace

TEST (IRMailbox, SecondPostFreesTheFirstRecordThatWasNeverTaken)
{
    IRMailbox mailbox;
    const double before = heapInUse();

    auto* first = bigRecord();
    mailbox.post (first);
    auto* second = bigRecord();
    mailbox.post (second);

    // The first record was never taken, so the second post frees it: growth is one record (4 MiB ±
    // 1 MiB), not two.
    EXPECT_NEAR (heapInUse() - before, recordBytes, noise) << "only one record may be left";
    EXPECT_EQ (mailbox.slot.load(), second);

    // take hands the record to the caller and empties the slot, so the next take returns null.
    std::unique_ptr<PendingIR> taken (mailbox.take());
    EXPECT_EQ (taken.get(), second);
    EXPECT_EQ (mailbox.take(), nullptr);
}

TEST (IRMailbox, FifthRetiredRecordIsFreedByTheDrainingSideAndTheTickFreesTheParkedFour)
{
    IRMailbox mailbox;
    PendingIR* records[5];

    for (auto*& r : records)
        r = bigRecord();

    const double withAll = heapInUse();

    // The trash has four places, filled in the order retired; the fifth retire finds them full and
    // frees its record on the spot.
    for (auto* r : records)
        mailbox.retire (r);

    EXPECT_NEAR (withAll - heapInUse(), recordBytes, noise) << "the fifth record is freed at once";

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (mailbox.trash[i].load(), records[i]);

    // Four parked plus the one freed earlier: the heap is now five records below withAll.
    mailbox.emptyTrash();
    EXPECT_NEAR (withAll - heapInUse(), 5 * recordBytes, noise);

    for (auto& place : mailbox.trash)
        EXPECT_EQ (place.load(), nullptr);
}

TEST (IRMailbox, DestructionFreesTheWaitingRecordAndEverythingParked)
{
    const double before = heapInUse();
    {
        IRMailbox mailbox;
        mailbox.post (bigRecord());
        mailbox.retire (bigRecord());
        mailbox.retire (bigRecord());
        EXPECT_NEAR (heapInUse() - before, 3 * recordBytes, noise);
    }
    // One waiting and two parked records are all released when the mailbox goes out of scope.
    EXPECT_NEAR (heapInUse() - before, 0.0, noise);
}

TEST (DrainMailboxes, FiveRecordsBetweenTicksParkFourAndTheTickEmptiesTheTrash)
{
    EkkoraProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    PendingIR* posted[5];

    for (int i = 0; i < 5; ++i)
    {
        posted[i] = unitImpulseAt (i);
        processor.reverbMailbox.post (posted[i]);
        // From the second drain on, the engine's previous record is retired into the trash, which
        // is why posted[0..3] end up parked and posted[4] stays in use.
        processor.drainMailboxes();
        EXPECT_EQ (processor.reverbMailbox.slot.load(), nullptr);
    }

    // Only the reverb mailbox was posted to, so only the reverb engine is marked ready.
    EXPECT_TRUE (processor.reverbReady);
    EXPECT_FALSE (processor.roomReady);
    EXPECT_FALSE (processor.eqReady);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (processor.reverbMailbox.trash[i].load(), posted[i]);
        EXPECT_EQ (posted[i]->prepared, nullptr) << "the prepared response moved into the engine";
        EXPECT_EQ (posted[i]->buffer.getNumSamples(), 0) << "the audio moved with it, not copied";
    }

    // The timer tick is the side that empties the trash.
    processor.timerCallback();

    for (auto& place : processor.reverbMailbox.trash)
        EXPECT_EQ (place.load(), nullptr);
}

TEST (DrainMailboxes, EngineReceivesOnlyTheLastOfTwoPosts)
{
    EkkoraProcessor processor;
    // The EQ engine neither trims nor normalises, so the response plays exactly as posted.
    processor.eqMailbox.post (unitImpulseAt (0));
    // The second post replaces the first before any drain, so the engine should hold the impulse
    // at sample 5.
    processor.eqMailbox.post (unitImpulseAt (5));
    processor.drainMailboxes();
    processor.eqConv.prepare ({ 48000.0, 64, 2 });

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 0, 1.0f);
    juce::dsp::AudioBlock<float> audio (block);
    processor.eqConv.process (juce::dsp::ProcessContextReplacing<float> (audio));

    // Silence at sample 0 and the unit impulse at sample 5 show that the first record never
    // reached the engine.
    EXPECT_NEAR (block.getSample (0, 0), 0.0f, 1e-5f);
    EXPECT_NEAR (block.getSample (0, 5), 1.0f, 1e-5f);
}

TEST (DrainMailboxes, DestroyingTheProcessorFreesWaitingAndParkedRecordsOfEveryMailbox)
{
    const double before = heapInUse();
    {
        EkkoraProcessor processor;

        for (auto* mailbox : { &processor.reverbMailbox, &processor.roomMailbox, &processor.eqMailbox })
        {
            mailbox->post (bigRecord());
            mailbox->retire (bigRecord());
        }

        // Three mailboxes, each with one waiting and one parked record: six records, so growth
        // exceeds 24 MiB less the tolerance.
        EXPECT_GT (heapInUse() - before, 6 * recordBytes - noise);
    }
    EXPECT_LT (heapInUse() - before, noise);
}
