/*
 * Pins down the parameter layout in host order as layoutTable. For each parameter it checks the
 * id, name, range, default, default text, version hint and, for skewed ranges, where the knob's
 * middle lands. It then checks that each raw atomic pointer the processor keeps follows its
 * parameter. It also checks that value texts round and label as users read them, and that the
 * division table's beats and names agree, clamping indices outside 0..8. The fixture's textFor
 * sends a plain value through the parameter's own 0..1 conversion, so snapping and formatting are
 * tested together.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ParameterRow
{
    const char* id;
    const char* name;
    float low, high, defaultValue;
    float skew; // 0 for choice and bool parameters
    const char* defaultText;
};

// The layout as users and hosts see it, in host order.
const ParameterRow layoutTable[] = {
    { "mode", "Mode", 0, 2, 0, 0, "Reverb" },
    { "mix", "Mix", 0, 100, 35, 1, "35%" },
    { "predelay", "Pre-delay", 0, 250, 0, 0.6f, "0 ms" },
    { "size", "Size", 50, 150, 100, 1, "100%" },
    { "decay", "Decay", 25, 100, 100, 1, "100%" },
    { "tone", "Tone", -100, 100, 0, 1, "FLAT" },
    { "width", "Width", 0, 200, 100, 1, "100%" },
    { "division", "Time", 0, 8, 3, 0, "1/8D" },
    { "sync", "Sync", 0, 1, 1, 0, "On" },
    { "timeMs", "Time (ms)", 10, 2000, 350, 0.5f, "350 ms" },
    { "feedback", "Feedback", 0, 95, 35, 1, "35%" },
    { "room", "Room", 0, 100, 50, 1, "50%" },
    { "eqAmount", "Amount", -100, 100, 100, 1, "+100" },
    { "eqLinear", "Linear phase", 0, 1, 0, 0, "Off" },
    { "eqSmooth", "Smoothing", 0, 1, 0, 0, "1/6 OCT" },
};

class ProcessorParameters : public ::testing::Test
{
protected:
    EkkoraProcessor processor;

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    juce::String textFor (const char* id, float value)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (value), 0);
    }
};
} // namespace

TEST_F (ProcessorParameters, LayoutMatchesTheTableInHostOrder)
{
    const auto& params = processor.getParameters();
    // Fifteen parameters; a new one needs a row here, in the same position the host sees it.
    ASSERT_EQ (params.size(), (int) std::size (layoutTable));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = layoutTable[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p->getParameterID(), row.id);
        // Every parameter carries version hint 1.
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.low);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.high);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);

        if (row.skew > 0)
        {
            // A skewed range puts the middle of the knob at low + (high - low) * 0.5^(1/skew).
            const float middle = row.low + (row.high - row.low) * std::pow (0.5f, 1.0f / row.skew);
            // For example, predelay with skew 0.6 puts the middle at 250 × 0.5^(1/0.6) ≈ 250 ×
            // 0.315 ≈ 78.7 ms. timeMs with skew 0.5 puts it at 10 + 1990 × 0.25 = 507.5 ms.
            EXPECT_NEAR (p->convertFrom0to1 (0.5f), middle, 1e-3f * (row.high - row.low));
            // An interval of 0 means the skewed parameters are continuous, with no steps.
            EXPECT_EQ (p->getNormalisableRange().interval, 0.0f);
        }
    }
}

TEST_F (ProcessorParameters, RawPointersFollowTheirParameters)
{
    // The order must match layoutTable row for row, since both are indexed by the same i.
    std::atomic<float>* pointers[] = { processor.modeParam,     processor.mixParam,      processor.predelayParam,
                                       processor.sizeParam,     processor.decayParam,    processor.toneParam,
                                       processor.widthParam,    processor.divisionParam, processor.syncParam,
                                       processor.timeMsParam,   processor.feedbackParam, processor.roomParam,
                                       processor.eqAmountParam, processor.eqLinearParam, processor.eqSmoothParam };

    for (size_t i = 0; i < std::size (layoutTable); ++i)
    {
        SCOPED_TRACE (layoutTable[i].id);
        auto& p = parameter (layoutTable[i].id);
        // 0.25 normalised is, for example, 25% for mix or 10 + 1990 × 0.0625 ≈ 134 ms for timeMs
        // with its 0.5 skew.
        p.setValueNotifyingHost (0.25f);
        EXPECT_FLOAT_EQ (pointers[i]->load(), p.convertFrom0to1 (0.25f));
    }
}

TEST_F (ProcessorParameters, ValueTextsReadAsUsersExpect)
{
    const struct
    {
        const char* id;
        float value;
        const char* text;
    } cases[] = {
        { "mix", 35.0f, "35%" },         { "mix", 99.6f, "100%" },       { "predelay", 12.4f, "12 ms" },
        { "timeMs", 350.0f, "350 ms" },  { "tone", -40.0f, "DARK 40" },  { "tone", -1.0f, "FLAT" },
        { "tone", 1.0f, "FLAT" },        { "tone", 1.2f, "BRIGHT 1" },   { "tone", 25.0f, "BRIGHT 25" },
        { "tone", -1.4f, "DARK 1" },     { "eqAmount", 100.0f, "+100" }, { "eqAmount", 0.5f, "0" },
        { "eqAmount", -30.0f, "-30" },   { "eqAmount", 0.6f, "+1" },     { "width", 200.0f, "200%" },
        { "division", 8.0f, "1 BAR" },   { "mode", 2.0f, "EQ" },         { "eqSmooth", 1.0f, "1/3 OCT" },
    };

    // Rounding decides the text. Tone reads FLAT at -1 and 1, yet BRIGHT 1 at 1.2 and DARK 1 at
    // -1.4. eqAmount reads 0 at 0.5 but +1 at 0.6, with a plus sign only on positive values. Mix
    // at 99.6 rounds up to 100%.
    for (const auto& c : cases)
        EXPECT_EQ (textFor (c.id, c.value), c.text) << c.id << " at " << c.value;
}

TEST (ProcessorDivisions, BeatsAndNamesAgreeAndClampOutOfRangeIndices)
{
    // One entry per division index; index 8, named 1 BAR, is 4 beats.
    const double beats[] = { 0.25, 1.0 / 3.0, 0.5, 0.75, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0 };
    ASSERT_EQ (EkkoraProcessor::divisionNames.size(), 9);

    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ (EkkoraProcessor::divisionBeats (i), beats[i]) << EkkoraProcessor::divisionNames[i];

    // Indices outside 0..8 clamp to the ends: -3 gives index 0's 0.25 and 42 gives index 8's 4.0.
    EXPECT_DOUBLE_EQ (EkkoraProcessor::divisionBeats (-3), 0.25);
    EXPECT_DOUBLE_EQ (EkkoraProcessor::divisionBeats (42), 4.0);
}
