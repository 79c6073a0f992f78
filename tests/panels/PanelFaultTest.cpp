// Every fault the link server can plant, met by every request the panels set off: each panel shows
// the text for that request where the user looks for it, in the error colour, within the request's
// deadline, and the message thread never waits.

#include "PanelTesting.h"

namespace
{
enum class Fault
{
    statusWithError,
    statusWithoutError,
    malformed,
    huge,
    hang,
    trickle,
    cutOff,
    redirect,
    revoked
};

const struct
{
    Fault fault;
    const char* name;
} faults[] = {
    { Fault::statusWithError, "a status with an error text" },
    { Fault::statusWithoutError, "a status without an error text" },
    { Fault::malformed, "malformed JSON" },
    { Fault::huge, "a body over the limit" },
    { Fault::hang, "no reply at all" },
    { Fault::trickle, "a trickling reply" },
    { Fault::cutOff, "a body cut off half-way" },
    { Fault::redirect, "a redirect to another server" },
    { Fault::revoked, "the answer to a token the phone revoked" },
};

constexpr const char* serverSentence = "Back in a minute.";
constexpr const char* cantReach = "Can't reach Ekkora. Check the internet connection.";

// One request that a panel sets off, and the text it falls back on.
struct RequestCase
{
    const char* kind;
    const char* fallback;
};

[[maybe_unused]] std::ostream& operator<< (std::ostream& out, const RequestCase& request)
{
    return out << request.kind;
}

const RequestCase requests[] = {
    { "makeCode", "Couldn't make a code. Try again." },
    { "pollCode", "Linking stopped. Try again." },
    { "claimCode", "That code didn't work. Make a new one on your phone." },
    { "feed", "Couldn't load the community." },
    { "importRoom", "Couldn't add that room." },
};

// What the panel shows and whether it is shown as an error.
struct Shown
{
    juce::String text;
    bool isError = false;
};

class PanelFaults : public PanelTest,
                    public ::testing::WithParamInterface<RequestCase>
{
protected:
    std::unique_ptr<LinkServerProcess> server = startServer ({}, { { "kitchen", "marta", "Lisbon", 3, sharedMinutesAgo (5) } });
    juce::String kind = GetParam().kind;

    PanelFaults()
    {
        if (kind == "importRoom")
            writeLinked (linkToken (*server));
    }

    juce::var faultJson (Fault fault) const
    {
        switch (fault)
        {
            case Fault::statusWithError: return jsonObject ({ { "request", kind }, { "fault", "status" }, { "status", 503 }, { "error", serverSentence } });
            case Fault::statusWithoutError: return jsonObject ({ { "request", kind }, { "fault", "status" }, { "status", 500 } });
            case Fault::malformed: return jsonObject ({ { "request", kind }, { "fault", "malformed" } });
            case Fault::huge: return jsonObject ({ { "request", kind }, { "fault", "huge" }, { "bytes", (juce::int64) LinkService::jsonBodyLimit + 1 } });
            case Fault::hang: return jsonObject ({ { "request", kind }, { "fault", "hang" } });
            case Fault::trickle: return jsonObject ({ { "request", kind }, { "fault", "trickle" }, { "bytesPerSecond", 4 } });
            case Fault::cutOff: return jsonObject ({ { "request", kind }, { "fault", "cutOff" } });
            case Fault::redirect: return jsonObject ({ { "request", kind }, { "fault", "redirect" }, { "location", "https://elsewhere.example/v1/codes" } });
            case Fault::revoked: return jsonObject ({ { "request", kind }, { "fault", "revoked" } });
        }

        return {};
    }

    juce::String expectedText (Fault fault) const
    {
        switch (fault)
        {
            case Fault::statusWithError: return serverSentence;
            // The server's sentence passes through, whichever request met it.
            case Fault::revoked: return "Your phone unlinked this plugin. Link it again.";
            case Fault::hang:
            case Fault::trickle:
            case Fault::cutOff: return cantReach;
            // An import reads only the status: a 200 is an add, whatever its body.
            case Fault::malformed: return kind == "importRoom" ? "Added. It'll be in your rooms in a moment." : GetParam().fallback;
            case Fault::statusWithoutError:
            case Fault::huge:
            case Fault::redirect: return GetParam().fallback;
        }

        return {};
    }

    // Sets the request off through a panel and waits for the panel to show the outcome.
    Shown runThroughPanel (LinkService& service)
    {
        if (kind == "feed" || kind == "importRoom")
            return throughCommunityPanel (service);

        return throughLinkPanel (service);
    }

    // Whether the message thread kept turning while the request was under way: the longest gap
    // between two turns of its loop.
    std::chrono::milliseconds longestStall { 0 };

private:
    bool waitShowing (const std::function<bool()>& shown)
    {
        auto last = std::chrono::steady_clock::now();
        return waitUntil ([&] {
            const auto now = std::chrono::steady_clock::now();
            longestStall = std::max (longestStall, std::chrono::duration_cast<std::chrono::milliseconds> (now - last));
            last = now;
            return shown();
        }, std::chrono::milliseconds (testDeadlineMs + 3000));
    }

    Shown throughLinkPanel (LinkService& service)
    {
        LinkPanel panel (service);
        open (panel);

        if (kind == "makeCode")
        {
            EXPECT_TRUE (waitShowing ([&] { return panel.codeError.isNotEmpty() || panel.pluginCode.isNotEmpty(); }));
            EXPECT_EQ (panel.newCodeButton.isVisible(), panel.codeError.isNotEmpty());
            EXPECT_FALSE (panel.qr.isValid());
            return { panel.codeError, panel.codeError.isNotEmpty() };
        }

        if (kind == "claimCode")
        {
            EXPECT_TRUE (waitUntil ([&] { return panel.pluginCode.isNotEmpty(); }));
            panel.codeEditor.setText (server->showPhoneCode(), false);
            panel.link();
            EXPECT_TRUE (waitShowing ([&] { return ! panel.busy; }));
            return { panel.status, panel.statusIsError };
        }

        // A poll that fails ends the code; the panel says why and makes a new one at once.
        EXPECT_TRUE (waitShowing ([&] { return panel.status.isNotEmpty(); }));
        EXPECT_TRUE (waitUntil ([&] { return panel.pluginCode.isNotEmpty(); })) << "a new code replaces the failed one";
        EXPECT_GE (requestsOf (*server, "makeCode").size(), 2);
        return { panel.status, panel.statusIsError };
    }

    Shown throughCommunityPanel (LinkService& service)
    {
        CommunityPanel panel (service);
        open (panel);

        if (kind == "importRoom")
        {
            EXPECT_TRUE (waitUntil ([&] { return ! panel.loading && panel.getNumRows() == 1; }));
            panel.listBoxItemClicked (0, mouseEventAt (panel.roomList, { panel.roomList.getWidth() - 20, 20 }));
            EXPECT_TRUE (waitShowing ([&] { return panel.message.isNotEmpty(); }));
            EXPECT_EQ (panel.added.size(), panel.isError ? 0 : 1);
        }
        else
        {
            EXPECT_TRUE (waitShowing ([&] { return ! panel.loading; }));
            EXPECT_EQ (panel.getNumRows(), 0);
        }

        EXPECT_EQ (panel.footerText(), panel.message);
        return { panel.message, panel.isError };
    }
};
} // namespace

TEST_P (PanelFaults, EachFaultShowsTheTextForItsRequestAndNothingHangs)
{
    for (const auto& each : faults)
    {
        SCOPED_TRACE (each.name);
        server->clearFaults();
        server->clearLoggedRequests();
        longestStall = {};
        LinkService service (testSettings());
        server->plantFault (faultJson (each.fault));

        const auto started = std::chrono::steady_clock::now();
        const auto shown = runThroughPanel (service);
        const auto took = std::chrono::steady_clock::now() - started;

        EXPECT_EQ (shown.text, expectedText (each.fault));
        EXPECT_EQ (shown.isError, shown.text != "Added. It'll be in your rooms in a moment.");
        EXPECT_LT (took, std::chrono::milliseconds (2 * testDeadlineMs + 2000)) << "the request has a deadline";
        // Waiting on a request that hangs would hold the message thread for the whole deadline;
        // the margin below it is for a loaded machine's scheduling.
        EXPECT_LT (longestStall, std::chrono::milliseconds (testDeadlineMs - 200)) << "the message thread never waits for the network";
        EXPECT_EQ (requestsOf (*server, kind).size() > 0, true) << "the fault met a real request";
    }
}

INSTANTIATE_TEST_SUITE_P (EveryRequest, PanelFaults, ::testing::ValuesIn (requests),
                          [] (const auto& request) { return std::string (request.param.kind); });
