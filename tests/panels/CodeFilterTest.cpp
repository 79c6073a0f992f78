// What the link panel's code field lets in: upper-cased characters of the code alphabet, never more
// than eight, with a selection's characters counting as room for what replaces them.

#include "editor/LinkPanel.h"

#include <gtest/gtest.h>

// Each case checks one input against the filter's three rules: keep only the code alphabet,
// upper-case it, and cap the field at eight characters. A selection counts as room, because it is
// replaced.
TEST (CodeFilter, KeepsTheFieldToEightCharactersOfTheCodeAlphabet)
{
    const struct
    {
        const char* name;
        const char* before;
        juce::Range<int> selection;
        juce::String inserted;
        const char* after;
    } cases[] = {
        { "lower case with a space", "", {}, "abcd efgh", "ABCDEFGH" },
        { "only the look-alikes I, O, 0 and 1", "", {}, "iIoO0011", "" },
        { "punctuation and digits", "", {}, "ab-cd_12 34", "ABCD234" },
        { "letters outside ASCII", "", {}, juce::String (juce::CharPointer_UTF8 ("\xc3\xa4" "bc\xc3\x9f")), "BC" },
        { "more than the room left", "ABCDEFG", { 7, 7 }, "HJK", "ABCDEFGH" },
        { "a full field", "ABCDEFGH", { 8, 8 }, "J", "ABCDEFGH" },
        { "replacing two selected characters", "ABCDEFGH", { 2, 4 }, "xyz", "ABXYEFGH" },
        { "replacing the whole field", "ABCDEFGH", { 0, 8 }, "zz9", "ZZ9" },
        { "a paste of nine characters", "", {}, "ABCDEFGHJ", "ABCDEFGH" },
        { "inserted in the middle", "ABEF", { 2, 2 }, "cd", "ABCDEF" },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        juce::TextEditor editor;
        // The true argument gives the editor ownership of the filter, so the new CodeFilter is
        // never deleted here.
        editor.setInputFilter (new CodeFilter(), true);
        editor.setText (each.before, false);
        // An empty range places the caret at the start with nothing selected, as the cases with an
        // empty field need.
        editor.setHighlightedRegion (each.selection);

        // Room is eight minus the length, plus the selection's size. For "ABCDEFGH" with 2 to 4
        // selected, that is 0 + 2, so "xyz" becomes "XY". For "ABCDEFG" with the caret at 7, "HJK"
        // keeps only "H".
        editor.insertTextAtCaret (each.inserted);

        EXPECT_EQ (editor.getText(), each.after);
    }
}

TEST (CodeFilter, TypedKeyByKeyStopsAtTheEighth)
{
    juce::TextEditor editor;
    editor.setInputFilter (new CodeFilter(), true);

    // Each character is inserted on its own, as typing would. The spaces are dropped, and "h" and
    // "n" arrive after eight characters are in the field, so both are refused.
    for (auto character : juce::String ("k7px 2mq9 hn"))
        editor.insertTextAtCaret (juce::String::charToString (character));

    EXPECT_EQ (editor.getText(), "K7PX2MQ9");
}
