// Every request kind under every fault the server can plant. After each: the text the user reads is
// the one for that request, the Library holds no partial file and lost none, "link.json" still
// parses and agrees with the Library, the service thread was free again within its deadline, and
// the next clean pass completes the sync.

#include "LinkServiceTesting.h"

#include "rooms/EkkoraData.h"
#include "rooms/RoomFile.h"

namespace
{
// The faults the server can be told to plant, one per pass of the test loop.
enum class Fault
{
    statusWithError,
    statusWithoutError,
    malformed,
    huge,
    hang,
    trickle,
    cutOff,
    redirectAway,
    redirectToPlainHttp,
    revoked
};

struct FaultCase
{
    Fault fault;
    const char* name;
};

// Each fault has a name that labels its pass in the test output.
const FaultCase faults[] = {
    { Fault::statusWithError, "a status with an error text" },
    { Fault::statusWithoutError, "a status without an error text" },
    { Fault::malformed, "malformed JSON" },
    { Fault::huge, "a body over the limit" },
    { Fault::hang, "no reply at all" },
    { Fault::trickle, "a trickling reply" },
    { Fault::cutOff, "a body cut off half-way" },
    { Fault::redirectAway, "a redirect to another origin" },
    { Fault::redirectToPlainHttp, "a redirect to plain http" },
    { Fault::revoked, "a revoked token" },
};

// The sentence a statusWithError fault sends; every kind except downloadRoom must show it to the
// user as it came.
constexpr const char* serverSentence = "Back in a minute.";

// One request kind: how the user sets it off, and the text it falls back on.
struct RequestCase
{
    const char* kind;
    const char* fallback;
};

// Names the case in test output.
[[maybe_unused]] std::ostream& operator<< (std::ostream& out, const RequestCase& request)
{
    return out << request.kind;
}

// Each kind is also the name under which the server logs a request and plants a fault on it; each
// pairs with the text the user reads when no better one exists.
const RequestCase requests[] = {
    { "makeCode", linktext::makeCodeFailed },
    { "pollCode", linktext::linkingStopped },
    { "claimCode", linktext::claimFailed },
    { "listRooms", linktext::libraryUnreachable },
    { "downloadRoom", linktext::roomFailed },
    { "feed", linktext::communityFailed },
    { "importRoom", linktext::addFailed },
};

// listRooms and downloadRoom are reached only through a sync, which changes how a pass is set up
// and what is checked afterwards.
bool isSync (const juce::String& kind)
{
    return kind == "listRooms" || kind == "downloadRoom";
}

// For example: feed with statusWithoutError gives communityFailed, pollCode with revoked gives
// unlinkedByPhone, importRoom with malformed gives added, and downloadRoom with any fault gives
// roomFailed.
juce::String expectedText (const RequestCase& request, Fault fault)
{
    // A download that fails for any reason is said one way.
    if (juce::String (request.kind) == "downloadRoom")
        return linktext::roomFailed;

    switch (fault)
    {
        case Fault::statusWithError: return serverSentence;
        case Fault::revoked: return linktext::unlinkedByPhone;
        case Fault::hang:
        case Fault::trickle:
        case Fault::cutOff: return linktext::cantReach;
        case Fault::malformed:
            // An import reads only the status: 200 means added.
            if (juce::String (request.kind) == "importRoom")
                return linktext::added;
            return request.fallback;
        case Fault::statusWithoutError:
        case Fault::huge:
        case Fault::redirectAway:
        case Fault::redirectToPlainHttp: return request.fallback;
    }

    // Every enumerator returns inside the switch; this return only keeps the compiler satisfied.
    return {};
}

// What setting a request kind off sends when nothing is followed: a poll comes after its code, a
// download after the room list.
int requestsInTheRun (const juce::String& kind)
{
    // So pollCode and downloadRoom give 2 and every other kind gives 1; after a redirect fault the
    // whole log must hold exactly this many requests, so one followed redirect would add a request
    // and fail the check.
    return kind == "pollCode" || kind == "downloadRoom" ? 2 : 1;
}

// A name beginning with a dot or ending in ".tmp" counts as what an unfinished write left behind.
bool isHiddenTemporary (const juce::File& file)
{
    return file.getFileName().startsWithChar ('.') || file.getFileName().endsWith (".tmp");
}

// One fixture per request kind. The fields are initialised in declaration order, so kitchen must
// come before the server that holds it, and the server before the token taken from it.
class FaultMatrix : public LinkServiceTest,
                    public ::testing::WithParamInterface<RequestCase>
{
protected:
    juce::MemoryBlock kitchen = roomNamed ("Kitchen", 1);
    std::unique_ptr<LinkServerProcess> server = startServer ({ kitchen }, { roomNamed ("Wine Bar", 2) });
    juce::String token = linkToken (*server);
    // Filled in by the test from a community browse before the faults run; importRoom sends it.
    juce::String postId;

    // Builds the fault the server plants for this kind. huge asks for one byte over the limit that
    // applies here: roomBodyLimit for a download and jsonBodyLimit for everything else.
    juce::var faultJson (Fault fault) const
    {
        const juce::String kind = GetParam().kind;
        const auto limit = kind == "downloadRoom" ? LinkService::roomBodyLimit : LinkService::jsonBodyLimit;

        switch (fault)
        {
            case Fault::statusWithError: return jsonObject ({ { "request", kind }, { "fault", "status" }, { "status", 503 }, { "error", serverSentence } });
            case Fault::statusWithoutError: return jsonObject ({ { "request", kind }, { "fault", "status" }, { "status", 500 } });
            case Fault::malformed: return jsonObject ({ { "request", kind }, { "fault", "malformed" } });
            case Fault::huge: return jsonObject ({ { "request", kind }, { "fault", "huge" }, { "bytes", (juce::int64) limit + 1 } });
            case Fault::hang: return jsonObject ({ { "request", kind }, { "fault", "hang" } });
            // At 4 bytes a second, even a small reply lasts longer than the deadline the test
            // checks.
            case Fault::trickle: return jsonObject ({ { "request", kind }, { "fault", "trickle" }, { "bytesPerSecond", 4 } });
            case Fault::cutOff: return jsonObject ({ { "request", kind }, { "fault", "cutOff" } });
            case Fault::redirectAway: return jsonObject ({ { "request", kind }, { "fault", "redirect" }, { "location", "https://elsewhere.example/v1/rooms" } });
            // If followed, this one would reach the same server again under another origin.
            case Fault::redirectToPlainHttp: return jsonObject ({ { "request", kind }, { "fault", "redirect" }, { "status", 307 }, { "location", "http://localhost:" + juce::String (server->port()) + "/v1/rooms" } });
            case Fault::revoked: return jsonObject ({ { "request", kind }, { "fault", "revoked" } });
        }

        return {};
    }

    // Sets the request kind off and returns the text the user reads.
    juce::String runRequest (LinkService& service)
    {
        const juce::String kind = GetParam().kind;

        if (kind == "makeCode" || kind == "pollCode")
        {
            CodeAnswer code;
            DoneAnswer done;
            service.makeCode (code.callback(), done.callback());
            EXPECT_TRUE (waitFor (code));

            // makeCode's failure text is the third argument of the code callback; a poll's is the
            // second argument of the done callback.
            if (kind == "makeCode" || ! code.arrived())
                return code.arrived() ? code.get<2>() : "no answer";

            EXPECT_TRUE (waitFor (done));
            return done.arrived() ? done.get<1>() : "no answer";
        }

        if (kind == "claimCode" || kind == "importRoom")
        {
            DoneAnswer done;

            if (kind == "claimCode")
                service.claimCode (server->showPhoneCode(), done.callback());
            else
                service.addFromCommunity (postId, done.callback());

            EXPECT_TRUE (waitFor (done));
            return done.arrived() ? done.get<1>() : "no answer";
        }

        if (kind == "feed")
        {
            FeedAnswer feed;
            service.browseCommunity ("new", {}, feed.callback());
            EXPECT_TRUE (waitFor (feed));
            return feed.arrived() ? feed.get<1>() : "no answer";
        }

        // Only listRooms and downloadRoom reach this point: they run a sync and read the status
        // message it leaves.
        EXPECT_TRUE (syncNow (service));
        return service.getStatus().message;
    }

    // Every room file parses, none is half written, and every one the Library held is still there.
    void expectLibraryWhole (const std::map<juce::String, juce::MemoryBlock>& before) const
    {
        // Every file in before must still be there with the same bytes; every file now present
        // must parse as a room and must not look like a temporary.
        const auto files = libraryFiles();

        for (const auto& [path, bytes] : before)
            EXPECT_TRUE (files.count (path) > 0 && files.at (path) == bytes) << path << " was changed or deleted";

        for (const auto& [path, bytes] : files)
        {
            EkkoraData room;
            juce::String error;
            EXPECT_FALSE (isHiddenTemporary (library().getChildFile (path))) << path;
            EXPECT_TRUE (parseEkkora (bytes, room, error)) << path << ": " << error;
        }
    }

    // "link.json" parses, keeps the link, and records only files that are in the Library.
    void expectStateAgrees() const
    {
        // The token must still be the linked one, and every file the state records must exist, so
        // a file dropped without updating the state is caught.
        EXPECT_TRUE (stateJson().isObject());
        const auto recorded = state();
        EXPECT_EQ (recorded.token, token);

        for (const auto& [id, fileName] : recorded.have)
            EXPECT_TRUE (library().getChildFile (fileName).existsAsFile()) << id << " -> " << fileName;
    }

    int accountRooms() const
    {
        // The account's room count as the server reports it for the linked token; -1 when "rooms"
        // is not an array, which never equals a size, so the comparison fails.
        const auto list = server->get ("/v1/rooms", token).json["rooms"];
        return list.isArray() ? list.getArray()->size() : -1;
    }
};
} // namespace

TEST_P (FaultMatrix, EveryFaultEndsWithItsTextAWholeLibraryAConsistentStateAndAFreeThread)
{
    const auto request = GetParam();
    const auto mine = roomNamed ("Mine", 9);
    // The id of the account's first room, used to record Kitchen as already had by kinds that are
    // not syncs.
    const auto kitchenId = server->get ("/v1/rooms", token).json["rooms"][0]["id"].toString();
    FeedAnswer feed;
    {
        LinkService browser (testSettings());
        browser.browseCommunity ("new", {}, feed.callback());
        ASSERT_TRUE (waitFor (feed));
        postId = feed.get<0>()[0]["id"].toString();
    }

    for (const auto& each : faults)
    {
        SCOPED_TRACE (juce::String (request.kind) + ", " + each.name);
        // Each pass wipes the support folder and rebuilds the Library with "Mine.ekkora", a file
        // the server does not know, which must survive every fault.
        support.deleteRecursively();
        ASSERT_TRUE (library().createDirectory().wasOk());
        ASSERT_TRUE (library().getChildFile ("Mine.ekkora").replaceWithData (mine.getData(), mine.getSize()));

        // A sync starts with the phone's room still to come; the others find it had already.
        if (isSync (request.kind))
        {
            writeLinked (token);
        }
        else
        {
            ASSERT_TRUE (library().getChildFile ("Kitchen.ekkora").replaceWithData (kitchen.getData(), kitchen.getSize()));
            writeLinked (token, { { kitchenId, "Kitchen.ekkora" } });
        }

        const auto before = libraryFiles();
        LinkService service (testSettings());
        server->clearLoggedRequests();
        // The log is cleared before the fault is planted, so the counts taken after a redirect
        // cover only this pass.
        server->plantFault (faultJson (each.fault));

        const auto start = juce::Time::getMillisecondCounter();
        const auto text = runRequest (service);
        // Milliseconds from setting the request off until its text came back, taken as the
        // difference between two readings of the millisecond counter.
        const auto took = (int) (juce::Time::getMillisecondCounter() - start);

        ASSERT_TRUE (settle (service, 3s)) << "the service thread is free again";

        EXPECT_EQ (text, expectedText (request, each.fault));
        // Allows 1500 ms beyond testDeadlineMs for setup and the message loop.
        EXPECT_LT (took, testDeadlineMs + 1500) << "within the request's deadline";
        expectLibraryWhole (before);
        expectStateAgrees();

        // A failed sync must not stamp lastSync or touch any file.
        if (isSync (request.kind))
        {
            EXPECT_EQ (state().lastSync, 0) << "no room came in";
            EXPECT_EQ (libraryFiles(), before);
        }

        if (each.fault == Fault::redirectAway || each.fault == Fault::redirectToPlainHttp)
        {
            EXPECT_EQ (requestsOf (*server, request.kind).size(), 1) << "no redirect followed";
            EXPECT_EQ (server->loggedRequests().size(), requestsInTheRun (request.kind)) << "no redirect followed";
        }

        // With the faults cleared, one clean sync must finish with no message, record as many
        // rooms as the account holds, stamp lastSync and leave the Library whole.
        server->clearFaults();
        ASSERT_TRUE (syncNow (service));
        EXPECT_EQ (service.getStatus().message, "") << "the next clean pass completes the sync";
        EXPECT_EQ ((int) state().have.size(), accountRooms());
        EXPECT_GT (state().lastSync, 0);
        expectLibraryWhole (before);
        expectStateAgrees();
    }
}

// One instance per RequestCase, named by its kind.
INSTANTIATE_TEST_SUITE_P (EachRequest, FaultMatrix, ::testing::ValuesIn (requests),
                          [] (const ::testing::TestParamInfo<RequestCase>& param) { return std::string (param.param.kind); });
