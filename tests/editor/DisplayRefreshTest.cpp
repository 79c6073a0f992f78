/*
 * Checks that Display::refresh reports a repaint only when something the current view draws has
 * changed since the last poll, and never twice for the same change. The cases run in order on one
 * processor. Each expectation therefore depends on the mode, sync state and room that the earlier
 * cases left behind.
 */
#include "DisplayTestSupport.h"
#include "editor/Display.h"

namespace
{
using namespace displaytest;

// The editor polls the display 20 times a second; a repaint on every poll kept an idle window busy.
class DisplayRefreshTest : public ::testing::Test
{
public:
    DisplayRefreshTest() { display.setSize (664, 266); }

    SupportFolderInUse folder;
    EkkoraProcessor processor;
    // Display takes the processor in its constructor, and members are built in declaration order,
    // so processor must come first.
    Display display { processor };
};

TEST_F (DisplayRefreshTest, RepaintsOnlyWhenSomethingTheCurrentViewDrawsChanged)
{
    const struct
    {
        const char* what;
        std::function<void (EkkoraProcessor&)> change;
        bool repaints;
    } cases[] = {
        { "nothing changed", [] (EkkoraProcessor&) {}, false },
        { "Delay mode", [] (EkkoraProcessor& p) { setParameter (p, "mode", 1.0f); }, true },
        { "feedback", [] (EkkoraProcessor& p) { setParameter (p, "feedback", 61.0f); }, true },
        { "division while synced", [] (EkkoraProcessor& p) { setParameter (p, "division", 5.0f); }, true },
        { "tempo while synced", [] (EkkoraProcessor& p) { p.hostBpm = 97.0; }, true },
        { "milliseconds while synced", [] (EkkoraProcessor& p) { setParameter (p, "timeMs", 420.0f); }, false },
        { "EQ amount in Delay", [] (EkkoraProcessor& p) { setParameter (p, "eqAmount", -30.0f); }, false },
        { "sync off", [] (EkkoraProcessor& p) { setParameter (p, "sync", 0.0f); }, true },
        { "milliseconds while free", [] (EkkoraProcessor& p) { setParameter (p, "timeMs", 380.0f); }, true },
        { "tempo while free", [] (EkkoraProcessor& p) { p.hostBpm = 133.0; }, false },
        { "EQ mode", [] (EkkoraProcessor& p) { setParameter (p, "mode", 2.0f); }, true },
        { "EQ amount", [] (EkkoraProcessor& p) { setParameter (p, "eqAmount", 40.0f); }, true },
        { "feedback in EQ", [] (EkkoraProcessor& p) { setParameter (p, "feedback", 20.0f); }, false },
        { "Reverb mode", [] (EkkoraProcessor& p) { setParameter (p, "mode", 0.0f); }, true },
        { "size in Reverb", [] (EkkoraProcessor& p) { setParameter (p, "size", 120.0f); }, false },
        { "EQ amount in Reverb", [] (EkkoraProcessor& p) { setParameter (p, "eqAmount", 10.0f); }, false },
        { "mix", [] (EkkoraProcessor& p) { setParameter (p, "mix", 80.0f); }, false },
    };

    // Sync is turned on before the first paint, so the division and tempo cases that follow Delay
    // mode find it synced.
    setParameter (processor, "sync", 1.0f);
    EkkoraProcessor::View facts;
    facts.hasRoom = true;
    // A room has to be published first, because without one no parameter is drawn, as the next
    // test shows.
    publishAndCopy (processor, facts, display.view);
    EXPECT_TRUE (display.refresh()) << "the first poll paints";

    for (const auto& c : cases)
    {
        c.change (processor);
        EXPECT_EQ (display.refresh(), c.repaints) << c.what;
        // A second poll with nothing changed must stay quiet, which means refresh keeps what it
        // last drew.
        EXPECT_FALSE (display.refresh()) << c.what << ", polled again";
    }
}

TEST_F (DisplayRefreshTest, WithoutARoomNoParameterRepaints)
{
    // Uses up the first poll's paint, so the loop's polls see only the parameter changes.
    display.refresh();

    for (const auto mode : { 1.0f, 2.0f })
    {
        setParameter (processor, "mode", mode);
        setParameter (processor, "feedback", 10.0f * mode);
        setParameter (processor, "eqAmount", 20.0f * mode);
        EXPECT_FALSE (display.refresh()) << "the empty state draws no parameter";
    }

    EkkoraProcessor::View facts;
    facts.hasRoom = true;
    publishAndCopy (processor, facts, display.view);
    // The room's arrival alone must repaint, even though the mode was already EQ.
    EXPECT_TRUE (display.refresh()) << "a room arrived in EQ mode";
}
} // namespace
