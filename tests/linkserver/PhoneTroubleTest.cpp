// The phone page's forms for trying what goes wrong by hand: expiring the link codes, planting a
// fault for one kind of request, and clearing the faults.

#include "LinkServerTesting.h"

#include <httplib.h>

#include <future>

namespace
{
// Each test starts a server with no folders and works only through the phone page's forms and the
// control endpoint that lists faults.
class PhoneTrouble : public LinkServerTest
{
protected:
    LinkServerProcess server;

    // Posts a form as a browser does and returns the note of the page it is sent back to.
    juce::String submit (const char* action, const httplib::Params& fields = {}) const
    {
        // Unlike the PhonePage helper, this one does not check the /phone?note= prefix, so a reply
        // without a note gives an empty string.
        httplib::Client client ("127.0.0.1", server.port());
        const auto result = client.Post (action, fields);
        EXPECT_TRUE (result && result->status == 303);
        const auto location = juce::String (result ? result->get_header_value ("Location") : std::string());
        return juce::URL::removeEscapeChars (location.fromFirstOccurrenceOf ("note=", false, false));
    }

    juce::Array<juce::var> waitingFaults() const
    {
        // An answer without a faults array counts as no faults.
        const auto reply = server.get ("/control/faults");
        const auto* list = reply.json["faults"].getArray();
        return list != nullptr ? *list : juce::Array<juce::var>();
    }
};
} // namespace

TEST_F (PhoneTrouble, ThePageOffersTheFormsAndListsWhatIsPlanted)
{
    // Before anything is planted, the page offers the three trouble forms and the sentence for an
    // empty list.
    const auto page = juce::String (server.get ("/phone").body);
    EXPECT_TRUE (page.contains ("action=\"/phone/expire\""));
    EXPECT_TRUE (page.contains ("action=\"/phone/faults\""));
    EXPECT_TRUE (page.contains ("action=\"/phone/faults/clear\""));
    EXPECT_TRUE (page.contains ("Nothing is planted."));

    // times 0 keeps the fault until it is cleared, which the page words as "every time".
    submit ("/phone/faults", { { "request", "feed" }, { "fault", "hang" }, { "times", "0" } });
    EXPECT_TRUE (juce::String (server.get ("/phone").body).contains ("Ekkora loads the community: no answer at all, until the faults are cleared, every time"));
}

TEST_F (PhoneTrouble, AFaultPlantedFromTheFormMeetsTheNextRequestOfItsKind)
{
    // Each case plants a fault for the code-making request through the form, checks it is listed,
    // meets it with POST /v1/codes, then checks it is gone and the next request works. An error of
    // only spaces counts as none, so that case expects no error text.
    const struct
    {
        httplib::Params form;
        const char* note;
        int status;
        juce::String error;   // the reply's "error"; empty for none
        const char* location; // a redirect's target, or nothing
    } cases[] = {
        { { { "request", "makeCode" }, { "fault", "status" }, { "error", "Back in a minute." }, { "times", "1" } },
          "Planted: Ekkora makes a code to show gets an error status, with the sentence below when there is one.", 500,
          "Back in a minute.", nullptr },
        { { { "request", "makeCode" }, { "fault", "status" }, { "error", "  " }, { "times", "1" } }, nullptr, 500, {}, nullptr },
        { { { "request", "makeCode" }, { "fault", "revoked" }, { "times", "1" } }, nullptr, 401,
          "Your phone unlinked this plugin. Link it again.", nullptr },
        { { { "request", "makeCode" }, { "fault", "redirect" }, { "times", "1" } }, nullptr, 302, {}, "https://elsewhere.example/" },
    };

    for (const auto& each : cases)
    {
        const auto note = submit ("/phone/faults", each.form);

        // Only the first case checks the note word for word.
        if (each.note != nullptr)
        {
            EXPECT_EQ (note, each.note);
        }

        // ASSERT, because without exactly one waiting fault the request below would test nothing.
        ASSERT_EQ (waitingFaults().size(), 1) << note;
        const auto reply = server.post ("/v1/codes");
        EXPECT_EQ (reply.status, each.status) << note;
        EXPECT_EQ (reply.json["error"].toString(), each.error) << note;

        if (each.location != nullptr)
        {
            // A redirect planted from the form with no location goes to a fixed default target.
            EXPECT_EQ (reply.location, each.location);
        }

        EXPECT_EQ (waitingFaults().size(), 0) << "met once, then gone";
        // The fault was met once, so the next code request is answered normally.
        EXPECT_EQ (server.post ("/v1/codes").status, 200);
    }
}

TEST_F (PhoneTrouble, AFaultThatCannotBeDoneIsRefusedWithAReason)
{
    // A refusal comes back as the note, word for word, and nothing is planted.
    EXPECT_EQ (submit ("/phone/faults", { { "request", "makeCode" }, { "fault", "explode" }, { "times", "1" } }),
               "\"fault\" must name a fault, such as \"status\" or \"hang\".");
    EXPECT_EQ (submit ("/phone/faults", { { "request", "makeCode" }, { "fault", "hang" }, { "times", "-2" } }),
               "\"times\" can't be negative.");
    EXPECT_TRUE (waitingFaults().isEmpty());
}

TEST_F (PhoneTrouble, ClearingTheFaultsLetsAHangingRequestGo)
{
    submit ("/phone/faults", { { "request", "feed" }, { "fault", "hang" }, { "times", "0" } });
    // Runs on another thread and returns only once the hang is released.
    auto hanging = std::async (std::launch::async, [this] { return server.get ("/v1/community/feed").status; });
    EXPECT_EQ (hanging.wait_for (std::chrono::milliseconds (500)), std::future_status::timeout);

    // Clearing also releases requests that are already hanging.
    EXPECT_EQ (submit ("/phone/faults/clear"), "No faults are planted now; requests that hung are let go.");

    ASSERT_EQ (hanging.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_TRUE (waitingFaults().isEmpty());
    EXPECT_EQ (server.get ("/v1/community/feed").status, 200);
}

TEST_F (PhoneTrouble, ExpiringEndsEveryCodeNotYetTaken)
{
    const auto desktop = server.post ("/v1/codes").json;
    const auto phoneCode = server.showPhoneCode();

    // Ends both the desktop code and the phone code made above.
    EXPECT_EQ (submit ("/phone/expire"), "Every code not yet taken has run out.");

    EXPECT_EQ (server.get ("/v1/codes/" + desktop["code"].toString() + "?secret=" + desktop["secret"].toString()).status, 410);
    EXPECT_EQ (server.post ("/v1/codes/" + phoneCode + "/claim").status, 410);
}
