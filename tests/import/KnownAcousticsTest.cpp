// Rooms whose acoustics are known come out of the import with those acoustics: the starters, whose files
// say what they measure, played back at other rates; and decays made to a known RT60 and INR.

#include "ImportFixture.h"

#include "analysis/SyntheticResponses.h"
#include "rooms/RoomGrade.h"

#include <cmath>
#include <cstdio>

namespace
{
struct Worst
{
    double rt60Error = 0.0; // relative
    double inrErrorDb = 0.0;
};

void note (Worst& worst, double rt60, double knownRt60, double inr, double knownInr)
{
    worst.rt60Error = std::max (worst.rt60Error, std::abs (rt60 / knownRt60 - 1.0));
    worst.inrErrorDb = std::max (worst.inrErrorDb, std::abs (inr - knownInr));
}
} // namespace

class KnownAcoustics : public ImportFixture
{
};

TEST_F (KnownAcoustics, StartersWrittenAtOtherRatesMeasureAsTheirFilesSay)
{
    for (const double rate : { 32000.0, 44100.0, 96000.0 })
    {
        Worst worst;

        for (const auto& starter : starterRooms())
        {
            SCOPED_TRACE (starter.fileName + " at " + juce::String (rate) + " Hz");
            const auto& known = starter.room;
            const auto audio = rate == known.sampleRate ? known.audio : resampledAudio (known, rate);
            const auto imported = importAndRead (writeFloatWave (starter.fileName + ".wav", audio, rate));

            ASSERT_EQ (imported.sampleRate, rate);
            const double knownInr = midBandInrOf (known);
            EXPECT_NEAR (imported.rt60Mid, known.rt60Mid, 0.05 * known.rt60Mid);
            EXPECT_NEAR (midBandInrOf (imported), knownInr, 1.0);
            note (worst, imported.rt60Mid, known.rt60Mid, midBandInrOf (imported), knownInr);
        }

        std::printf ("starters at %6.0f Hz: largest rt60_mid error %.2f %%, largest mid-band INR error %.2f dB\n", rate,
                     100.0 * worst.rt60Error, worst.inrErrorDb);
    }
}

struct KnownDecay
{
    double rt60;
    double inrDb;
    const char* grade;
};

class DecayOfKnownRt60 : public ImportFixture, public ::testing::WithParamInterface<KnownDecay>
{
};

// White noise decaying by a known RT60 over steady white noise a known INR below its start: both are
// white, so every octave band has that RT60 and that INR.
TEST_P (DecayOfKnownRt60, MeasuresItsRt60AndInrAndGradesByTheInr)
{
    const auto [rt60, inrDb, grade] = GetParam();
    // The decay meets the noise at rt60 · INR / 60; a second of noise follows for the floor's estimate.
    const double seconds = rt60 * inrDb / 60.0 + 1.5;
    const auto response = synthetic::decayOverNoise (rt60, inrDb, seconds, 17);
    const auto imported = importAndRead (writeFloatWave ("decay.wav", bufferOf ({ response }), synthetic::sampleRate));

    std::printf ("decay RT60 %.2f s, INR %.0f dB: rt60_mid %.4f s (%+.2f %%), INR %.2f dB (%+.2f dB), grade %s\n", rt60,
                 inrDb, imported.rt60Mid, 100.0 * (imported.rt60Mid / rt60 - 1.0), midBandInrOf (imported),
                 midBandInrOf (imported) - inrDb, imported.grade.toRawUTF8());
    EXPECT_NEAR (imported.rt60Mid, rt60, 0.05 * rt60);
    EXPECT_NEAR (midBandInrOf (imported), inrDb, 1.0);
    EXPECT_EQ (imported.grade, grade);
}

INSTANTIATE_TEST_SUITE_P (Decays, DecayOfKnownRt60,
                          ::testing::Values (KnownDecay { 0.4, 70.0, "A" }, KnownDecay { 0.8, 65.0, "A" },
                                             KnownDecay { 1.2, 52.0, "B" }, KnownDecay { 2.0, 50.0, "B" },
                                             KnownDecay { 1.0, 38.0, "C" }));
