// The link panel's changing texts: the last sync in words, the code's remaining time, the code as
// shown, and the room count's noun.

#include "editor/LinkPanel.h"

#include <gtest/gtest.h>

namespace
{
// Builds the String from UTF-8 bytes, so expected texts with non-ASCII characters compare equal to
// the panel's.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

TEST (LinkPanelTexts, TheSyncLineSaysWhatTheServiceIsDoingOrWhenItLastSynced)
{
    // A fixed now keeps every case independent of the machine's clock.
    constexpr juce::int64 now = 1767225600000LL;
    constexpr juce::int64 second = 1000, minute = 60 * second, hour = 60 * minute;
    // Three days before a known local time gives a known month and day.
    const auto threeDaysAgo = juce::Time (2025, 9, 27, 12, 0).toMilliseconds(); // 27 October 2025, local

    // The cases trace the thresholds: 44 s is just now, 45 s rounds to 1 min, 90 s to 2 min, 3599
    // s stays in minutes as 60, a full hour switches to hours, and past a day a month and day are
    // shown; a future sync reads as just now, a message beats any time, and syncing beats a
    // message.
    const struct
    {
        const char* name;
        bool syncing;
        const char* message;
        juce::int64 lastSync;
        juce::int64 now;
        juce::String expected;
    } cases[] = {
        { "never synced", false, "", 0, now, "Synced not yet" },
        { "44 s ago", false, "", now - 44 * second, now, "Synced just now" },
        { "45 s ago rounds to a minute", false, "", now - 45 * second, now, "Synced 1 min ago" },
        { "90 s ago", false, "", now - 90 * second, now, "Synced 2 min ago" },
        { "3599 s ago", false, "", now - 3599 * second, now, "Synced 60 min ago" },
        { "an hour ago", false, "", now - hour, now, "Synced 1 h ago" },
        { "two hours ago", false, "", now - 2 * hour, now, "Synced 2 h ago" },
        { "just under a day", false, "", now - 86399 * second, now, "Synced 24 h ago" },
        { "three days ago", false, "", threeDaysAgo, threeDaysAgo + 72 * hour, "Synced Oct 27" },
        { "a sync in the future (clock moved back)", false, "", now + minute, now, "Synced just now" },
        { "a message wins over the time", false, "Your phone unlinked this plugin. Link it again.", now - hour, now,
          "Your phone unlinked this plugin. Link it again." },
        { "syncing wins over everything", true, "Couldn't reach your library.", now, now, utf8 ("Syncing\xe2\x80\xa6") },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        LinkService::Status status;
        // The status is marked linked in every case, so only the syncing flag, the message and
        // lastSync vary.
        status.linked = true;
        status.syncing = each.syncing;
        status.message = each.message;
        status.lastSync = each.lastSync;

        EXPECT_EQ (LinkPanel::syncLineText (status, each.now), each.expected);
    }
}

TEST (LinkPanelTexts, TheCountdownShowsWholeMinutesAndTwoDigitSecondsAndStopsAtZero)
{
    const auto now = juce::Time (1767225600000LL);
    // The same suffix follows every countdown, so only the time part varies between cases.
    const auto suffix = utf8 ("  \xc2\xb7  or type it on the phone");

    const struct
    {
        juce::int64 remainingMs;
        const char* time;
    } cases[] = {
        { 600000, "10:00" }, { 599999, "9:59" }, { 65000, "1:05" }, { 59999, "0:59" },
        { 1000, "0:01" },    { 999, "0:00" },    { 0, "0:00" },     { -30000, "0:00" },
    };

    // Remaining time is rounded down to whole seconds: 599999 ms shows 9:59 and 999 ms shows 0:00,
    // while zero and negative times stay at 0:00.
    for (const auto& each : cases)
        EXPECT_EQ (LinkPanel::countdownText (now + juce::RelativeTime::milliseconds (each.remainingMs), now),
                   "good for " + juce::String (each.time) + suffix)
            << each.remainingMs << " ms";
}

TEST (LinkPanelTexts, AnEightCharacterCodeIsShownInTwoGroupsAndAnyOtherAsItCame)
{
    // Only exactly eight characters are split four and four with a space; seven, nine and empty
    // are returned unchanged.
    EXPECT_EQ (LinkPanel::shownCode ("K7PX2MQ9"), "K7PX 2MQ9");
    EXPECT_EQ (LinkPanel::shownCode ("K7PX2MQ"), "K7PX2MQ");
    EXPECT_EQ (LinkPanel::shownCode ("K7PX2MQ9A"), "K7PX2MQ9A");
    EXPECT_EQ (LinkPanel::shownCode (""), "");
}

TEST (LinkPanelTexts, OneRoomIsSingular)
{
    // Only a count of one takes the singular; zero, like two, is plural.
    EXPECT_EQ (LinkPanel::roomsFromPhoneText (0), "rooms from your phone");
    EXPECT_EQ (LinkPanel::roomsFromPhoneText (1), "room from your phone");
    EXPECT_EQ (LinkPanel::roomsFromPhoneText (2), "rooms from your phone");
}
