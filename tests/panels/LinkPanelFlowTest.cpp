// The link panel against the local link server: the code it shows and its symbol, linking either
// way, expiry, closing, unlinking and the sync buttons.

#include "PanelSnapshot.h"
#include "PanelTesting.h"
#include "QRReading.h"
#include "editor/QRCode.h"

namespace
{
using LinkPanelFlow = PanelTest;

// The status the panel shows once a link is made; tests compare against it to prove that linking
// finished, whether the phone entered the panel's code or the panel claimed the phone's.
const juce::String linkedText = "Linked. Your phone's rooms are on their way.";
// The status shown when the displayed code has expired; the expiry test waits for this exact text
// before it waits for the replacement code.
const juce::String expiredText = "That code expired. Here's a new one.";

// A non-empty pluginCode means makeCode has answered and the panel has taken the code, so tests
// wait on this before reading or using the code.
bool hasCode (const LinkPanel& panel)
{
    return panel.pluginCode.isNotEmpty();
}
} // namespace

TEST_F (LinkPanelFlow, OpeningWhileNotLinkedShowsACodeWithItsSymbolAndItsTime)
{
    const auto server = startServer();
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);

    // Right after open the makeCode request is still under way, so neither a code nor a symbol
    // exists yet; this also shows that open returns without waiting for the network.
    EXPECT_TRUE (panel.pluginCode.isEmpty()) << "making a code";
    EXPECT_FALSE (panel.qr.isValid());
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));

    EXPECT_EQ (panel.pluginCode.length(), 8);
    EXPECT_TRUE (panel.pluginCode.containsOnly (CodeFilter::alphabet));
    EXPECT_TRUE (panel.codeError.isEmpty());
    EXPECT_FALSE (panel.newCodeButton.isVisible());
    EXPECT_TRUE (panel.isTimerRunning());

    // The server's codes last ten minutes.
    const auto remaining = panel.codeExpires - juce::Time::getCurrentTime();
    // The window from 590 to 600 seconds allows up to ten seconds between the server making the
    // code and this check.
    EXPECT_GT (remaining.inSeconds(), 590.0);
    EXPECT_LE (remaining.inSeconds(), 600.0);

    // The expected symbol is encoded here from the same link text, so its module count gives the
    // image size the panel must have drawn.
    const auto symbol = QRCode::encode ("ekkora://link/" + panel.pluginCode);
    ASSERT_TRUE (symbol.has_value());
    ASSERT_TRUE (panel.qr.isValid());
    // Each side is 5 pixels per module plus 40; a 25-module symbol, for example, gives 5 * 25 + 40
    // = 165 pixels.
    EXPECT_EQ (panel.qr.getWidth(), 5 * symbol->size() + 40);
    EXPECT_EQ (panel.qr.getHeight(), 5 * symbol->size() + 40);
    // Reading the image back proves that its pixels decode to the link, not only that its size
    // matches.
    EXPECT_EQ (readQRCodes (panel.qr), juce::StringArray ("ekkora://link/" + panel.pluginCode));

    EXPECT_EQ (requestsOf (*server, "makeCode").size(), 1);
}

TEST_F (LinkPanelFlow, TheSymbolInAPictureOfTheOpenPanelReadsAsTheLinkAndLinksThePhoneThatScansIt)
{
    const auto server = startServer ({ "kitchen" });
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));

    // As a screenshot: a PNG file at 1x, read back from disk.
    const auto png = root.getChildFile ("link-panel.png");
    {
        juce::FileOutputStream stream (png);
        // The whole panel is rendered and written as a PNG, then loaded from disk, so the symbol
        // has to survive encoding as a real screenshot would.
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshotPanel (panel), stream));
    }
    const auto picture = juce::ImageFileFormat::loadFrom (png);
    // 960 by 600 is the panel's size at scale 1; any other size means the snapshot was scaled.
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 960, 600));

    const auto read = readQRCodes (picture);
    // Exactly one symbol must be found in the whole picture of the panel.
    ASSERT_EQ (read.size(), 1);
    EXPECT_EQ (read[0], "ekkora://link/" + panel.pluginCode);

    // The phone takes the code it read.
    EXPECT_TRUE (server->enterDesktopCode (read[0].fromLastOccurrenceOf ("/", false, false)).isNotEmpty());
    // The phone's entry happens on the server, and the panel only learns of it through the
    // service, so the test waits for the change instead of checking at once.
    ASSERT_TRUE (waitUntil ([&] { return panel.linked; }));
    EXPECT_EQ (panel.status, linkedText);
}

TEST_F (LinkPanelFlow, OpeningWhileLinkedAsksForNoCode)
{
    const auto server = startServer();
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    // After settling, the loop runs for another 300 ms so that a stray makeCode request would have
    // time to reach the server log before the count below.
    ASSERT_TRUE (settle (service));
    runMessageLoopFor (300ms);

    EXPECT_TRUE (panel.linked);
    EXPECT_TRUE (panel.pluginCode.isEmpty());
    EXPECT_EQ (requestsOf (*server, "makeCode").size(), 0);
    EXPECT_TRUE (panel.syncNowButton.isVisible());
    EXPECT_TRUE (panel.unlinkButton.isVisible());
    EXPECT_FALSE (panel.codeEditor.isVisible());
}

TEST_F (LinkPanelFlow, ThePhoneEnteringTheShownCodeLinksAndThePhonesRoomsArrive)
{
    const auto server = startServer ({ "kitchen", "bedroom" });
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));

    // enterDesktopCode returns a non-empty result when the server accepts the code, as the phone
    // would after typing it.
    ASSERT_TRUE (server->enterDesktopCode (panel.pluginCode).isNotEmpty());
    ASSERT_TRUE (waitUntil ([&] { return panel.linked; }));

    EXPECT_EQ (panel.status, linkedText);
    EXPECT_FALSE (panel.statusIsError);
    EXPECT_TRUE (panel.syncNowButton.isVisible());
    EXPECT_FALSE (panel.codeEditor.isVisible());
    // Both of the phone's rooms have to be counted by the service and also written as two library
    // files.
    ASSERT_TRUE (waitUntil ([&] { return service.getStatus().phoneRooms == 2 && libraryFiles().size() == 2; }));
}

TEST_F (LinkPanelFlow, ATypedCodeIsClaimedWhenItsEighthCharacterArrivesAndOnlyOnce)
{
    const auto server = startServer ({ "kitchen" });
    const auto phoneCode = server->showPhoneCode();
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));

    // Four lowercase characters and a trailing space; the editor shows the code uppercase and
    // without the space, as the check on its full text below proves.
    typeInto (panel.codeEditor, phoneCode.substring (0, 4).toLowerCase() + " ");
    // 300 ms gives a claim time to be sent; none is, because four characters are not enough.
    runMessageLoopFor (300ms);
    EXPECT_EQ (requestsOf (*server, "claimCode").size(), 0) << "four characters are not a code";
    EXPECT_FALSE (panel.busy);

    typeInto (panel.codeEditor, phoneCode.substring (4).toLowerCase());
    EXPECT_EQ (panel.codeEditor.getText(), phoneCode);
    // Only the eighth character starts the claim; the 2-second deadline keeps a slow submit from
    // passing.
    ASSERT_TRUE (waitUntil ([&] { return panel.busy; }, 2s)) << "the eighth character submits";
    EXPECT_EQ (panel.status, juce::String (juce::CharPointer_UTF8 ("Linking\xe2\x80\xa6")));

    // Pressing Link or return while the claim is in flight does nothing.
    panel.claimButton.onClick();
    // Together with the button press, this would send a second claim if being busy did not block
    // it; the claim count below must stay at one.
    panel.codeEditor.onReturnKey();

    ASSERT_TRUE (waitUntil ([&] { return panel.linked; }));
    EXPECT_FALSE (panel.busy);
    EXPECT_EQ (panel.status, linkedText);
    EXPECT_TRUE (panel.codeEditor.isEmpty()) << "the field is cleared once linked";

    const auto claims = requestsOf (*server, "claimCode");
    ASSERT_EQ (claims.size(), 1);
    // The claim path carries the phone's code exactly as the server showed it.
    EXPECT_EQ (claims[0]["path"].toString(), "/v1/codes/" + phoneCode + "/claim");

    // The code shown here is no longer polled.
    ASSERT_TRUE (settle (service));
    // Polls are counted after settling and again after 600 ms; an unchanged count shows that
    // polling of the panel's own code stopped once the claim linked.
    const auto polls = requestsOf (*server, "pollCode").size();
    runMessageLoopFor (600ms);
    EXPECT_EQ (requestsOf (*server, "pollCode").size(), polls);
}

TEST_F (LinkPanelFlow, ATypedCodeThatCannotLinkSaysWhyAndLeavesThePanelReady)
{
    const auto server = startServer();
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));

    // Claiming an unknown code directly gives the server's own error sentence, which becomes the
    // expected text of the second case, so the test does not hard-code it.
    const auto unknownCode = server->post ("/v1/codes/ABCDEFGH/claim").json["error"].toString();
    ASSERT_TRUE (unknownCode.isNotEmpty());

    const struct
    {
        const char* typed;
        juce::String expected;
        int claimsSent;
    } cases[] = {
        { "ABC DEF2", "The code is 8 letters and numbers.", 0 },
        { "abcd efgh", unknownCode, 1 }, // the server's own sentence
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.typed);
        // The log is cleared in each case so that claimsSent counts only that case's requests.
        server->clearLoggedRequests();
        panel.codeEditor.setText (each.typed, false);
        panel.link();
        // Waiting for not-busy covers both the local rejection, which never goes out, and the
        // server's answer.
        ASSERT_TRUE (waitUntil ([&] { return ! panel.busy; }));

        EXPECT_TRUE (panel.statusIsError);
        EXPECT_FALSE (panel.linked);

        EXPECT_EQ (panel.status, each.expected);
        EXPECT_EQ (requestsOf (*server, "claimCode").size(), each.claimsSent);
    }
}

TEST_F (LinkPanelFlow, AnExpiredCodeIsReplacedWithANewOneWithoutAsking)
{
    const struct
    {
        const char* name;
        juce::StringArray serverArguments;
        bool expireByHand;
    } cases[] = {
        { "expired by the server's control", {}, true },
        { "run out by itself", { "--code-seconds", "1" }, false },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        const auto server = startServer ({}, {}, each.serverArguments);
        LinkService service (testSettings());
        LinkPanel panel (service);
        open (panel);
        ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));
        const auto first = panel.pluginCode;

        // Only the first case ends the code through the server's control; the second relies on the
        // server arguments letting it run out on its own.
        if (each.expireByHand)
            server->expireCodes();

        ASSERT_TRUE (waitUntil ([&] { return panel.status == expiredText; }));
        EXPECT_TRUE (panel.statusIsError);
        // After the error status, a different code has to appear with no user action.
        ASSERT_TRUE (waitUntil ([&] { return hasCode (panel) && panel.pluginCode != first; }));
        EXPECT_TRUE (panel.qr.isValid());
        // At least two, because more than one replacement may have been made before this check.
        EXPECT_GE (requestsOf (*server, "makeCode").size(), 2);
        EXPECT_EQ (readQRCodes (panel.qr), juce::StringArray ("ekkora://link/" + panel.pluginCode));
    }
}

TEST_F (LinkPanelFlow, ClosingCancelsTheCodeSoThePhoneCannotLinkWithItAfterwards)
{
    const auto server = startServer ({ "kitchen" });
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));
    const auto code = panel.pluginCode;
    // The status is set by hand so the check after closing proves that closing clears an earlier
    // outcome too.
    panel.status = "an earlier outcome";

    panel.setVisible (false);

    EXPECT_TRUE (panel.pluginCode.isEmpty());
    EXPECT_TRUE (panel.status.isEmpty());
    EXPECT_FALSE (panel.isTimerRunning());

    ASSERT_TRUE (settle (service));
    const auto polls = requestsOf (*server, "pollCode").size();
    // The server still accepts the code from the phone, but with polling stopped the installation
    // never learns of it.
    EXPECT_TRUE (server->enterDesktopCode (code).isNotEmpty()) << "the server still knows the code";
    runMessageLoopFor (800ms);

    EXPECT_EQ (requestsOf (*server, "pollCode").size(), polls) << "nobody asks for the code any more";
    EXPECT_FALSE (service.getStatus().linked);
    // No token may have been saved to the state file.
    EXPECT_FALSE (stateJson().hasProperty ("token"));
}

TEST_F (LinkPanelFlow, UnlinkingLeavesTheLibraryAsItWasAndOffersANewCode)
{
    const auto server = startServer ({ "kitchen", "bedroom" });
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    // Setting the flag and notifying the service starts a sync by hand, so the library holds files
    // before the unlink.
    service.syncRequested = true;
    service.notify();
    ASSERT_TRUE (waitUntil ([&] { return libraryFiles().size() == 2 && ! service.getStatus().syncing; }));
    ASSERT_TRUE (settle (service));
    const auto before = libraryFiles();
    // The record of rooms already fetched is taken before unlinking so it can be compared after.
    const auto have = stateJson()["have"];

    // The click handler runs synchronously, so the checks that follow need no waiting.
    panel.unlinkButton.onClick();

    EXPECT_FALSE (panel.linked);
    EXPECT_FALSE (service.getStatus().linked);
    EXPECT_EQ (panel.status, "Unlinked. Rooms already here stay here.");
    EXPECT_FALSE (panel.statusIsError);
    EXPECT_TRUE (panel.codeEditor.isVisible());
    EXPECT_FALSE (panel.unlinkButton.isVisible());
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); })) << "a code to link again with";

    EXPECT_EQ (libraryFiles(), before);
    EXPECT_FALSE (stateJson().hasProperty ("token"));
    // The have record stays unchanged, with one entry for each of the two rooms.
    EXPECT_EQ (juce::JSON::toString (stateJson()["have"]), juce::JSON::toString (have));
    EXPECT_EQ (stateJson()["have"].getDynamicObject()->getProperties().size(), 2);
}

TEST_F (LinkPanelFlow, SyncNowSyncsAndTheSyncLineFollowsTheService)
{
    const auto server = startServer ({ "kitchen" });
    const auto token = linkToken (*server);
    writeLinked (token);
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);
    ASSERT_TRUE (settle (service));
    // The log is cleared so that the listRooms count covers only the Sync Now press.
    server->clearLoggedRequests();

    panel.syncNowButton.onClick();
    ASSERT_TRUE (waitUntil ([&] { return requestsOf (*server, "listRooms").size() == 1; }));
    ASSERT_TRUE (waitUntil ([&] { return service.getStatus().lastSync > 0 && ! service.getStatus().syncing; }));
    // syncLineText is a static function of the status and a time, so it can be checked against the
    // live service status.
    EXPECT_EQ (LinkPanel::syncLineText (service.getStatus(), juce::Time::currentTimeMillis()), "Synced just now");

    // The phone unlinks this installation: the next sync says so and the panel stays linked.
    server->revoke (token);
    panel.syncNowButton.onClick();
    // The revoked token shows up as a status message rather than as an unlink.
    ASSERT_TRUE (waitUntil ([&] { return service.getStatus().message.isNotEmpty(); }));
    EXPECT_EQ (LinkPanel::syncLineText (service.getStatus(), juce::Time::currentTimeMillis()),
               "Your phone unlinked this plugin. Link it again.");
    EXPECT_TRUE (panel.linked);
}

TEST_F (LinkPanelFlow, ACodeThatCannotBeMadeWaitsForNewCode)
{
    const auto server = startServer();
    // The planted fault makes makeCode answer with status 500 instead of a code.
    server->plantFault (jsonObject ({ { "request", "makeCode" }, { "fault", "status" }, { "status", 500 } }));
    LinkService service (testSettings());
    LinkPanel panel (service);
    open (panel);

    ASSERT_TRUE (waitUntil ([&] { return panel.codeError.isNotEmpty(); }));
    EXPECT_EQ (panel.codeError, "Couldn't make a code. Try again.");
    EXPECT_TRUE (panel.newCodeButton.isVisible());
    EXPECT_FALSE (panel.qr.isValid());
    // Half a second without a second makeCode shows that the panel does not retry on its own.
    runMessageLoopFor (500ms);
    EXPECT_EQ (requestsOf (*server, "makeCode").size(), 1) << "no retry without asking";

    // Pressing the button hides it and clears the error at once, before the new request answers.
    panel.newCodeButton.onClick();
    EXPECT_FALSE (panel.newCodeButton.isVisible());
    EXPECT_TRUE (panel.codeError.isEmpty());
    ASSERT_TRUE (waitUntil ([&] { return hasCode (panel); }));
    EXPECT_FALSE (panel.newCodeButton.isVisible());
}
