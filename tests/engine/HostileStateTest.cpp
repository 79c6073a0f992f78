#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "RoomFixtures.h"
#include "common/MessageLoop.h"
#include "common/SetParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Saved states reach the processor from hosts, session files and other machines. A value that is not
// a finite number once hung the window's knob (and the host's message loop) for good and reached the
// pre-delay line's read position: after a restore every parameter is finite and in its range.

namespace
{
// A fresh processor's saved state with its PARAMS tree changed by edit.
juce::MemoryBlock stateEditedBy (const std::function<void (juce::XmlElement& params)>& edit)
{
    EkkoraProcessor source;
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    edit (*xml->getChildByName ("PARAMS"));

    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

juce::MemoryBlock stateWithValue (const juce::String& id, const juce::String& text)
{
    return stateEditedBy ([&] (juce::XmlElement& params) {
        params.getChildByAttribute ("id", id)->setAttribute ("value", text);
    });
}

// A state whose entry for the parameter is gone: a session saved before the parameter existed, or one
// damaged on the way.
juce::MemoryBlock stateWithout (const juce::String& id)
{
    return stateEditedBy ([&] (juce::XmlElement& params) {
        params.removeChildElement (params.getChildByAttribute ("id", id), true);
    });
}

// What the processor saves now, checked to save the same again once restored.
juce::MemoryBlock savedStateRestoringToItself (EkkoraProcessor& processor, const juce::String& label)
{
    juce::MemoryBlock saved, savedAgain;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (savedAgain);
    EXPECT_EQ (saved, savedAgain) << label;
    return saved;
}

float defaultOf (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

// Stops the test program with a message if the message thread does not come back in time: a hang in
// a message callback can't be caught any other way.
class Watchdog
{
public:
    explicit Watchdog (const char* what)
        : thread ([this, what] {
              std::unique_lock<std::mutex> lock (mutex);

              if (! finished.wait_for (lock, std::chrono::seconds (20), [this] { return done; }))
              {
                  std::fprintf (stderr, "the message thread hung: %s\n", what);
                  std::_Exit (1);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};
} // namespace

TEST (RestoredParameters, NonFiniteOrForeignValuesTakeTheDefaultNumbersAreHeldInRange)
{
    enum Expect { defaultValue, rangeEnd, rangeStart, asWritten };
    const struct
    {
        const char* text;
        Expect expect;
    } cases[] = {
        { "nan", defaultValue },    { "NaN", defaultValue },    { "inf", defaultValue },     { "-inf", defaultValue },
        { "1e999", defaultValue },  { "abc", defaultValue },    { "", defaultValue },        { "12abc", defaultValue },
        { "true", defaultValue },   { "1e308", rangeEnd },      { "-1e308", rangeStart },    { "3.4e38", rangeEnd },
        { "1e-45", asWritten },
    };

    EkkoraProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged.paramID;
        const auto& range = ranged.getNormalisableRange();

        for (const auto& c : cases)
        {
            // Away from the default first, so that a value left alone can't pass for one restored.
            ranged.setValueNotifyingHost (ranged.getDefaultValue() > 0.5f ? 0.0f : 1.0f);
            const auto state = stateWithValue (id, c.text);
            processor.setStateInformation (state.getData(), (int) state.getSize());

            const float value = processor.apvts.getRawParameterValue (id)->load();
            const float expected = c.expect == defaultValue ? defaultOf (ranged)
                                   : c.expect == rangeEnd   ? range.end
                                   : c.expect == rangeStart ? range.start
                                                            : range.snapToLegalValue (1e-45f);
            ASSERT_TRUE (std::isfinite (value)) << id << " = " << c.text;
            EXPECT_GE (value, range.start) << id << " = " << c.text;
            EXPECT_LE (value, range.end) << id << " = " << c.text;
            EXPECT_NEAR (value, expected, 1e-4f * (range.end - range.start)) << id << " = " << c.text;
        }
    }
}

// Found by fuzzing: the framework gave a missing parameter an entry without a value, so the state saved
// after such a restore differed from the one saved after restoring that.
TEST (RestoredParameters, AParameterTheStateLeavesOutTakesItsDefaultAndIsSavedWithIt)
{
    EkkoraProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ranged.setValueNotifyingHost (ranged.getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        const auto damaged = stateWithout (ranged.paramID);
        processor.setStateInformation (damaged.getData(), (int) damaged.getSize());

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ranged.paramID)->load(), defaultOf (ranged)) << ranged.paramID;

        savedStateRestoringToItself (processor, ranged.paramID);
    }
}

TEST (RestoredParameters, NanStateWithTheWindowOpenLeavesTheMessageLoopIdle)
{
    EkkoraProcessor processor;
    ASSERT_TRUE (fixtures::load (processor, fixtures::RoomSpec { fixtures::decayingNoise (4800, 10, 48000, 0.1, 3) }));
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    for (const char* id : { "mix", "predelay", "division", "mode" })
    {
        Watchdog watchdog (id);
        const auto state = stateWithValue (id, "nan");
        processor.setStateInformation (state.getData(), (int) state.getSize());
        runMessageLoopFor (std::chrono::milliseconds (150));

        // The knobs settled on a number and the message loop came back.
        const float value = processor.apvts.getRawParameterValue (id)->load();
        EXPECT_TRUE (std::isfinite (value)) << id;
    }

    // And the audio thread plays finite audio from it.
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    block.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
}

// Found by fuzzing: with two entries for a parameter the framework set the parameter from each in turn
// and wrote its value back into the last, so the saved value moved a little on every save and restore.
TEST (RestoredParameters, OneEntryPerParameterIsKeptTheLastOfItsType)
{
    const auto entry = [] (const char* type, const char* id, const char* value) {
        auto* element = new juce::XmlElement (type);
        element->setAttribute ("id", id);
        element->setAttribute ("value", value);
        return element;
    };

    const struct
    {
        const char* id;
        std::vector<std::pair<const char*, const char*>> entries; // type, value, in the order saved
        float expected;
    } cases[] = {
        { "timeMs", { { "PARAM", "350" }, { "PARAM", "135" } }, 135.0f },
        { "mix", { { "PARAM", "10" }, { "PARAM", "20" }, { "PARAM", "nan" } }, -1.0f }, // -1: the default
        { "division", { { "TARAM", "5" }, { "PARAM", "3" } }, 3.0f },
        { "division", { { "PARAM", "3" }, { "TARAM", "5" } }, 3.0f },
        { "feedback", { { "PARAM", "35" }, { "PARAMS", "80" }, { "PARAM", "60" } }, 60.0f },
    };

    EkkoraProcessor processor;

    for (const auto& c : cases)
    {
        auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (processor.apvts.getParameter (c.id));
        const auto state = stateEditedBy ([&] (juce::XmlElement& params) {
            params.removeChildElement (params.getChildByAttribute ("id", c.id), true);

            for (const auto& [type, value] : c.entries)
                params.addChildElement (entry (type, c.id, value));
        });

        parameter.setValueNotifyingHost (parameter.getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        const float expected = c.expected < 0.0f ? defaultOf (parameter) : c.expected;
        EXPECT_NEAR (processor.apvts.getRawParameterValue (c.id)->load(), expected, 1e-3f) << c.id;

        const auto saved = savedStateRestoringToItself (processor, c.id);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        int entriesNamingIt = 0;

        for (auto* child : xml->getChildByName ("PARAMS")->getChildIterator())
            entriesNamingIt += child->getStringAttribute ("id") == c.id ? 1 : 0;

        EXPECT_EQ (entriesNamingIt, 1) << c.id;
    }
}
