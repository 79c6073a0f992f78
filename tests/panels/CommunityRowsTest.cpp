// What a row of the community list says and how it is coloured, the footer's precedence, and the
// address of a room's page.

#include "PanelTesting.h"
#include "ui/Style.h"

namespace
{
using CommunityRows = PanelTest;

// Builds a String from a UTF-8 literal, for the separators and symbols this file's expected texts
// use.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

juce::var roomWith (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties)
{
    return jsonObject (properties);
}
} // namespace

TEST_F (CommunityRows, TheMetaLineNamesTheSharerCityTypeAndLikes)
{
    // The separator goes between the parts of the meta line; the heart and a space go before the
    // like count.
    const auto dot = utf8 ("  \xc2\xb7  ");
    const auto heart = utf8 ("\xe2\x99\xa5 ");

    const struct
    {
        const char* name;
        juce::var room;
        juce::String expected;
    } cases[] = {
        { "everything", roomWith ({ { "creator", "marta" }, { "city", "Lisbon" }, { "type", "reverb" }, { "likes", 41 } }),
          "@marta" + dot + "Lisbon" + dot + "Reverb" + dot + heart + "41" },
        { "no city, no doubled dot", roomWith ({ { "creator", "theo" }, { "type", "delay" }, { "likes", 9 } }),
          "@theo" + dot + "Delay" + dot + heart + "9" },
        { "an empty city", roomWith ({ { "creator", "theo" }, { "city", "" }, { "type", "delay" }, { "likes", 9 } }),
          "@theo" + dot + "Delay" + dot + heart + "9" },
        { "EQ is all capitals", roomWith ({ { "creator", "lu" }, { "city", "Porto" }, { "type", "eq" }, { "likes", 0 } }),
          "@lu" + dot + "Porto" + dot + "EQ" + dot + heart + "0" },
        { "no type reads as reverb, no likes as 0", roomWith ({ { "creator", "ana" } }),
          "@ana" + dot + "Reverb" + dot + heart + "0" },
        { "an unknown type is capitalised", roomWith ({ { "creator", "ana" }, { "type", "shimmer" }, { "likes", 1234567 } }),
          "@ana" + dot + "Shimmer" + dot + heart + "1234567" },
    };

    for (const auto& each : cases)
        EXPECT_EQ (CommunityPanel::metaLineText (each.room), each.expected) << each.name;
}

TEST_F (CommunityRows, ASwatchIsSeededByTheNameAlone)
{
    // The five colours in the order the indices below refer to.
    const juce::Colour palette[] = { ek::violet, ek::magenta, ek::orange, juce::Colour (0xFF5A8CFF), juce::Colour (0xFF33D9D9) };

    // The framework's own generator, seeded with the name's 64-bit hash, draws these indices.
    const struct
    {
        const char* name;
        int first, second;
    } cases[] = { { "Kitchen", 4, 1 }, { "Wine Bar", 4, 3 }, { "Dry Cleaner's", 3, 4 } };

    for (const auto& each : cases)
    {
        const auto colours = CommunityPanel::swatchColours (each.name);
        EXPECT_EQ (colours.first, palette[each.first]) << each.name;
        EXPECT_EQ (colours.second, palette[each.second]) << each.name;
        // The swatch depends only on the name, so asking again for the same name returns the same
        // pair.
        EXPECT_EQ (CommunityPanel::swatchColours (each.name), colours) << "the same name, the same swatch";
    }
}

// Precedence, top down: while loading, the footer says Loading even when there is a message.
// Otherwise a message wins over the hint. With no message and no rooms, it says nothing is there.
TEST_F (CommunityRows, TheFooterSaysLoadingThenTheMessageThenHowToUseOrThatNothingIsThere)
{
    LinkService service (testSettings());
    CommunityPanel panel (service);
    const juce::Array<juce::var> someRooms { roomWith ({ { "id", "a1" }, { "name", "Kitchen" } }) };

    const struct
    {
        bool loading;
        const char* message;
        bool hasRooms;
        juce::String expected;
    } cases[] = {
        { true, "Couldn't load the community.", true, utf8 ("Loading\xe2\x80\xa6") },
        { true, "", false, utf8 ("Loading\xe2\x80\xa6") },
        { false, "Couldn't add that room.", true, "Couldn't add that room." },
        { false, "", true, "Click a room to hear it on its page. Add puts it in your library and on your phone." },
        { false, "", false, "Nothing here yet." },
    };

    for (const auto& each : cases)
    {
        // The fields are set directly, with no server, so only footerText's choice of text is
        // tested.
        panel.loading = each.loading;
        panel.message = each.message;
        panel.rooms = each.hasRooms ? someRooms : juce::Array<juce::var>();
        EXPECT_EQ (panel.footerText(), each.expected);
    }
}

TEST_F (CommunityRows, ARoomsPageIsOnTheLinkServerUnderItsPercentEncodedId)
{
    // The base address ends in two slashes, yet each expected address has a single slash before
    // "r". So the panel must trim trailing slashes from the base. The 1 makes setenv overwrite any
    // value already set.
    setenv ("EKKORA_LINK_URL", "https://link.example.org//", 1);

    const struct
    {
        const char* id;
        const char* address;
    } cases[] = {
        { "k1tchen42", "https://link.example.org/r/k1tchen42" },
        { "a/b", "https://link.example.org/r/a%2Fb" },
        { "a?b#c", "https://link.example.org/r/a%3Fb%23c" },
        { "two words", "https://link.example.org/r/two%20words" },
        { "", "https://link.example.org/r/" },
    };

    // The id is percent-encoded as a single path part, so "/", "?", "#" and space can't split the
    // path or start a query or a fragment. An empty id leaves the address ending in "/r/".
    for (const auto& each : cases)
        EXPECT_EQ (CommunityPanel::roomPage (each.id).toString (true), each.address) << each.id;
}
