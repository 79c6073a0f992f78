/*
 * Checks isStateXmlShape from three sides: the states the processor itself writes, with and
 * without a room, must pass; a table of hand-made texts must pass or fail as marked; and a
 * properly framed state whose text fails the check must leave a moved parameter where it was.
 */
#include "PluginProcessor.h"
#include "RoomFixtures.h"
#include "common/SetParameter.h"
#include "processor/StateXmlCheck.h"

#include <gtest/gtest.h>

// A saved state's text reaches JUCE's XML reader only when it has the shape the processor writes:
// some malformed texts loop that reader forever, and a host reopening such a session would hang.

namespace
{
// Takes the text out of a saved state blob: a four-byte magic, the text's length as a
// little-endian int at offset 4, then the text, so the trailing zero byte is left out.
std::string textOf (const juce::MemoryBlock& blob)
{
    const auto* bytes = static_cast<const char*> (blob.getData());
    return std::string (bytes + 8, bytes + 8 + juce::ByteOrder::littleEndianInt (bytes + 4));
}
} // namespace

TEST (StateXmlShape, EveryStateTheProcessorWritesPasses)
{
    fixtures::RoomSpec room;
    room.left = fixtures::decayingNoise (4800, 40, 48000, 0.05, 3);
    room.taps = { { 0.003, 0.8 } };

    EkkoraProcessor processor;
    juce::MemoryBlock fresh;
    processor.getStateInformation (fresh);
    // A processor that has loaded nothing writes a state that must already pass.
    EXPECT_TRUE (isStateXmlShape (textOf (fresh)));

    ASSERT_TRUE (fixtures::load (processor, room));
    setParameter (processor, "mix", 61.0f);
    juce::MemoryBlock withRoom;
    processor.getStateInformation (withRoom);
    EXPECT_TRUE (isStateXmlShape (textOf (withRoom)));
}

TEST (StateXmlShape, TextsOfOtherShapesAreRefused)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
    // Besides the listed faults, the table pins two limits: the five named entities and numeric
    // character references pass while other references fail, and eight nested elements pass where
    // nine are refused.
    const struct
    {
        std::string text;
        bool passes;
    } cases[] = {
        { declaration + "<EKKORA_STATE version=\"1\"><PARAMS>\n  <PARAM id=\"mix\" value=\"35.0\"/>\n</PARAMS></EKKORA_STATE>\n", true },
        { "<EKKORA_STATE file=\"/a &amp; b/&lt;c&gt; &quot;d&quot; &apos;e&apos;&#10;&#x9;.ekkora\"/>", true },
        { "<A b='single'/>", true },
        // Found by fuzzing: a 333-byte state that held JUCE's reader for good.
        { declaration + "<S eisorvn=\"1\"><P1.0\"/><PARAE version=\"1\"><P1.0\"/></PARAE></S>", false },
        { "<EKKORA_STATE><PARAMS>>PARAM id=\"mode\"/></PARAMS></EKKORA_STATE>", false }, // text inside
        { "<PARAM id=\"room\" value=\"50\" id=\"mode\"/>", false },                         // an attribute twice
        { "<A><!-- a comment --></A>", false },
        { "<A><![CDATA[x]]></A>", false },
        { "<A><?pi x?></A>", false },
        { "<!DOCTYPE a><A/>", false },
        { "<A><B></A></B>", false },
        { "<A><B>", false },
        { "<A/><B/>", false },
        { "<A b=\"1\"c=\"2\"/>", false },
        { "<A b=\"&unknown;\"/>", false },
        { "<A b=\"&#xZZ;\"/>", false },
        { "<A b=\"<\"/>", false },
        { "<A b=\"unterminated/>", false },
        { "<?xml version=\"1.0\"", false },
        { "", false },
        { "<a><a><a><a><a><a><a><a></a></a></a></a></a></a></a></a>", true },
        { "<a><a><a><a><a><a><a><a><a></a></a></a></a></a></a></a></a></a>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isStateXmlShape (c.text), c.passes) << c.text;
}

TEST (StateXmlShape, AStateOfAnotherShapeChangesNothing)
{
    EkkoraProcessor processor;
    setParameter (processor, "mix", 61.0f);

    juce::MemoryBlock hostile;
    juce::MemoryOutputStream out (hostile, false);
    // Apart from the empty comment, this text is a well-formed state that would set mix to 10.
    const std::string text = "<EKKORA_STATE version=\"1\"><PARAMS><!-- --><PARAM id=\"mix\" value=\"10\"/></PARAMS></EKKORA_STATE>";
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    // Flushing trims the block to the bytes written, so the size handed to the processor covers
    // only the frame.
    out.flush();

    processor.setStateInformation (hostile.getData(), (int) hostile.getSize());
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("mix")->load(), 61.0f);
}
