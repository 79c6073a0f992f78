/*
 * Tests saving and restoring state. The blob is binary XML of a tree holding version, ekkora and
 * file properties and a PARAMS child. The ekkora property carries the room's file bytes,
 * zlib-compressed at level 9 and base64-encoded. A restore must rebuild the same room even when
 * its file is gone, and keep the current room when the state carries none. Damaged blobs or room
 * values must leave room, path, view and viewVersion alone, though parameters still apply when the
 * XML reads. A compression bomb must be refused within a fixed rise in peak memory.
 */
#include "common/TempFolder.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

using namespace fixtures;

namespace
{
juce::MemoryBlock stateOf (EkkoraProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restore (EkkoraProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// Returns an invalid tree when the blob does not decode as binary XML.
juce::ValueTree treeOf (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Turns an edited tree back into the binary XML blob that setStateInformation reads, so tests can
// damage one value of a good state.
juce::MemoryBlock blobOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
    return blob;
}

RoomSpec roomNamed (const std::string& name, const std::string& type = "reverb")
{
    RoomSpec spec;
    spec.left = decayingNoise (4800, 10, 48000.0, 0.05, 31);
    spec.name = name;
    spec.type = type;
    return spec;
}

// ru_maxrss is the process's high-water mark and only ever rises, so the bomb test reads it before
// and after a single restore.
long peakResidentKiB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A zlib stream that never ends: one mebibyte of zeros, compressed and closed with a full flush so
// the piece stands alone and byte-aligned, repeated `mebibytes` times. Deflate cannot shrink data
// more than about a thousandfold, so gigabytes need a few megabytes.
juce::MemoryBlock zlibBomb (int mebibytes)
{
    // zeros holds one mebibyte; a 64 KiB output buffer is ample, since the note above puts a
    // compressed mebibyte near a thousandth of its size.
    std::vector<unsigned char> zeros (1 << 20, 0), out (1 << 16);
    z_stream z {};
    deflateInit (&z, 9);

    auto compressChunk = [&]
    {
        z.next_in = zeros.data();
        z.avail_in = (uInt) zeros.size();
        z.next_out = out.data();
        z.avail_out = (uInt) out.size();
        deflate (&z, Z_FULL_FLUSH);
        return juce::MemoryBlock (out.data(), out.size() - z.avail_out);
    };

    juce::MemoryBlock stream = compressChunk(); // with the two-byte header
    // A second chunk from the same stream has no header, and after the full flush it needs no
    // earlier data, so copies of it can be appended. The stream is never finished, so an inflater
    // meets no final block.
    const auto piece = compressChunk();
    deflateEnd (&z);

    // The first chunk already holds one mebibyte, so a count of 4097 gives 4097 MiB of zeros.
    for (int i = 1; i < mebibytes; ++i)
        stream.append (piece.getData(), piece.getSize());

    return stream;
}
} // namespace

TEST (RoomState, RoundTripRestoresTheSameRoomParametersAndPathEvenAfterTheFileIsGone)
{
    const auto folder = makeUniqueTempFolder ("ekkora-state");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Stairwell.ekkora");
    const auto bytes = roomBytes (roomNamed ("Stairwell", "delay"));
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    EkkoraProcessor saved;
    juce::String error;
    ASSERT_TRUE (saved.loadFile (file, error));
    // Mode 2 replaces the 1 the delay room set, so the restored 2 can only come from the saved
    // parameters.
    setParameter (saved, "mode", 2.0f);
    setParameter (saved, "mix", 61.0f);
    setParameter (saved, "eqAmount", -40.0f);
    const auto state = stateOf (saved);
    // The file is deleted before restoring, so the room can only come from the bytes inside the
    // blob.
    folder.deleteRecursively();

    EkkoraProcessor restored;
    restore (restored, state);

    ASSERT_NE (restored.room, nullptr);
    EXPECT_EQ (restored.room->fileBytes, bytes);
    EXPECT_EQ (restored.roomFile, file.getFullPathName());
    EXPECT_EQ (juce::roundToInt (valueOf (restored, "mode")), 2) << "the saved mode, not the room's delay";
    EXPECT_FLOAT_EQ (valueOf (restored, "mix"), 61.0f);
    EXPECT_FLOAT_EQ (valueOf (restored, "eqAmount"), -40.0f);
    EXPECT_EQ (restored.view.name, "Stairwell");
    EXPECT_TRUE (restored.roomLoaded);
    // The restore left a built record waiting in reverbMailbox, so its slot is non-null.
    EXPECT_NE (restored.reverbMailbox.slot.load(), nullptr) << "the restored room is built";
    EXPECT_EQ (stateOf (restored), state) << "saving again gives the same blob";
}

TEST (RoomState, BlobCarriesTheRoomAsLevelNineZlibInTheFrameworksBase64AfterTheParameters)
{
    EkkoraProcessor processor;
    const auto bytes = roomBytes (roomNamed ("Attic"));
    ASSERT_TRUE (load (processor, roomNamed ("Attic")));
    const auto tree = treeOf (stateOf (processor));

    // Exactly three properties in this order. file is empty because this room came from bytes, not
    // a file.
    ASSERT_EQ (tree.getNumProperties(), 3);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "version");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "ekkora");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "file");
    EXPECT_EQ (tree["file"].toString(), "");
    EXPECT_TRUE (tree.getChildWithName ("PARAMS").isValid());

    juce::MemoryBlock compressed;
    ASSERT_TRUE (compressed.fromBase64Encoding (tree["ekkora"].toString()));
    ASSERT_GT (compressed.getSize(), 2u);
    // 0x78 0xda is the zlib header for a 32 KiB window at maximum compression, which is level 9.
    EXPECT_EQ ((uint8_t) compressed[0], 0x78);
    EXPECT_EQ ((uint8_t) compressed[1], 0xda);

    // The 16 spare bytes mean a slightly longer result would still fit and then fail the
    // comparison, instead of uncompress failing on space.
    std::vector<unsigned char> inflated (bytes.getSize() + 16);
    uLongf inflatedSize = (uLongf) inflated.size();
    ASSERT_EQ (uncompress (inflated.data(), &inflatedSize, (const Bytef*) compressed.getData(), (uLong) compressed.getSize()), Z_OK);
    EXPECT_EQ (juce::MemoryBlock (inflated.data(), inflatedSize), bytes);
}

TEST (RoomState, StateWithoutARoomRestoresParametersAndKeepsTheCurrentRoom)
{
    EkkoraProcessor roomless;
    setParameter (roomless, "mix", 5.0f);
    const auto state = stateOf (roomless);

    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, roomNamed ("Garage")));
    // roomFile is set by hand so the test can show that a roomless state leaves it alone.
    processor.roomFile = "/somewhere/Garage.ekkora";
    const auto current = processor.room;
    restore (processor, state);

    EXPECT_EQ (processor.room, current);
    EXPECT_EQ (processor.roomFile, "/somewhere/Garage.ekkora");
    EXPECT_FLOAT_EQ (valueOf (processor, "mix"), 5.0f);
}

TEST (RoomState, DamagedOrForeignStatesNeverReplaceTheRoom)
{
    EkkoraProcessor source;
    ASSERT_TRUE (load (source, roomNamed ("Other Room")));
    setParameter (source, "mix", 77.0f);
    const auto good = stateOf (source);
    const auto goodTree = treeOf (good);
    const auto encoded = goodTree["ekkora"].toString();

    auto withRoomValue = [&] (const juce::String& value)
    {
        auto tree = goodTree.createCopy();
        tree.setProperty ("ekkora", value, nullptr);
        return blobOf (tree);
    };

    juce::ValueTree foreign ("OTHER_STATE");
    foreign.copyPropertiesAndChildrenFrom (goodTree, nullptr);

    juce::MemoryBlock garbage (4000);
    juce::Random random (3);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    // The good blob's first eight bytes are kept, so the random data sits behind a valid-looking
    // start.
    garbage.copyFrom (good.getData(), 0, 8);

    juce::MemoryBlock notARoom;
    {
        // The streams are scoped so the compressor flushes and closes into notARoom before the
        // block is used.
        juce::MemoryOutputStream sink (notARoom, false);
        juce::GZIPCompressorOutputStream zlib (sink, 9);
        zlib.writeText ("certainly not a room", false, false, nullptr);
    }

    // parametersApply is true only when the tree itself decodes and only its ekkora value is bad.
    // Mix then comes back as 77; otherwise it stays at the 35 a fresh processor has. The
    // count-prefixed values use JUCE's size.data base64 form, giving a huge or a negative size.
    const struct
    {
        const char* what;
        juce::MemoryBlock blob;
        bool parametersApply;
    } cases[] = {
        { "random bytes behind the magic", garbage, false },
        { "cut in half", juce::MemoryBlock (good.getData(), good.getSize() / 2), false },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8), false },
        { "another root type", blobOf (foreign), false },
        { "room value that is not base64", withRoomValue ("hello there"), true },
        { "room value cut short", withRoomValue (encoded.substring (0, encoded.length() / 2)), true },
        { "room value whose count asks for gigabytes", withRoomValue ("4000000000.ABCD"), true },
        { "room value with a negative count", withRoomValue ("-16.ABCD"), true },
        { "room value that inflates to something else", withRoomValue (notARoom.toBase64Encoding()), true },
    };

    for (const auto& c : cases)
    {
        EkkoraProcessor processor;
        ASSERT_TRUE (load (processor, roomNamed ("Mine")));
        // Set by hand, so a damaged state that touched the path would show it.
        processor.roomFile = "/rooms/Mine.ekkora";
        const auto current = processor.room;
        const int version = processor.viewVersion;

        restore (processor, c.blob);

        EXPECT_EQ (processor.room, current) << c.what;
        EXPECT_EQ (processor.roomFile, "/rooms/Mine.ekkora") << c.what;
        EXPECT_EQ (processor.view.name, "Mine") << c.what;
        EXPECT_EQ (processor.viewVersion, version) << c.what;
        EXPECT_FLOAT_EQ (valueOf (processor, "mix"), c.parametersApply ? 77.0f : 35.0f) << c.what;
    }
}

TEST (RoomState, CompressionBombIsRefusedWithoutInflatingItAll)
{
    const auto bomb = zlibBomb (4097); // just over 4 GiB inflated
    juce::ValueTree tree ("EKKORA_STATE");
    tree.setProperty ("version", 1, nullptr);
    // The blob is small: a few megabytes of compressed zeros, base64-encoded.
    tree.setProperty ("ekkora", bomb.toBase64Encoding(), nullptr);
    tree.setProperty ("file", "/rooms/Bomb.ekkora", nullptr);
    const auto blob = blobOf (tree);

    EkkoraProcessor processor;
    ASSERT_TRUE (load (processor, roomNamed ("Mine")));
    const auto current = processor.room;
    const long peakBefore = peakResidentKiB();

    restore (processor, blob);

    EXPECT_EQ (processor.room, current);
    // roomFile was empty from the bytes load and stays so: the blob's "/rooms/Bomb.ekkora" is not
    // taken while its room is refused.
    EXPECT_TRUE (processor.roomFile.isEmpty());
    // 256 * 1024 KiB is 256 MiB, a small fraction of the more than 4 GiB the stream would inflate
    // to.
    EXPECT_LT (peakResidentKiB() - peakBefore, 256 * 1024) << "KiB of peak memory added by the restore";

    // The stream itself is sound: the same bytes inflate without limit to more than the cap.
    juce::GZIPDecompressorInputStream zlib (new juce::MemoryInputStream (bomb, false), true);
    std::vector<char> buffer (1 << 20);
    juce::int64 total = 0;

    // Reading past 80 MiB shows the bytes keep inflating; a read returning zero or less would mean
    // the stream had ended.
    while (total <= (juce::int64) 80 << 20)
    {
        const int got = zlib.read (buffer.data(), (int) buffer.size());
        ASSERT_GT (got, 0);
        total += got;
    }
}
