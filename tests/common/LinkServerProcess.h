#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <sys/types.h>
#include <utility>

// A JSON object with these properties, for request bodies and faults.
juce::var jsonObject (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties);

// The local link server (tools/linkserver), run from its built program for one test: on a free
// port of 127.0.0.1, with a state folder of its own and the given room folders. The helpers call
// its control endpoints. The server is stopped when the thread that started it ends, so that a
// crashed test leaves none behind: start it on the test's main thread. Test thread.
class LinkServerProcess
{
public:
    struct Setup
    {
        juce::File phoneRooms;            // --phone-rooms; none: the account starts without rooms
        juce::File community;             // --community; none: nothing is shared
        juce::File stateFolder;           // --state; none: a temporary folder, deleted afterwards
        juce::StringArray extraArguments; // for instance { "--code-seconds", "1" }

        Setup& withPhoneRooms (const juce::File& folder) { phoneRooms = folder; return *this; }
        Setup& withCommunity (const juce::File& folder) { community = folder; return *this; }
        Setup& withStateFolder (const juce::File& folder) { stateFolder = folder; return *this; }
        Setup& withArguments (const juce::StringArray& args) { extraArguments.addArray (args); return *this; }
    };

    // Returns once the server answers; throws std::runtime_error when it doesn't within 10 s.
    explicit LinkServerProcess (Setup setup);
    LinkServerProcess();

    // Asks the server to stop and kills it when it hasn't within 10 s.
    ~LinkServerProcess();

    LinkServerProcess (const LinkServerProcess&) = delete;
    LinkServerProcess& operator= (const LinkServerProcess&) = delete;

    // "http://127.0.0.1:<port>", the value for EKKORA_LINK_URL.
    juce::String baseUrl() const;
    int port() const { return serverPort; }
    pid_t processId() const { return pid; }
    juce::File stateFolder() const { return state; }

    // One request with no redirect followed; status 0 when no reply came. json holds the body
    // parsed, or nothing when it isn't JSON.
    struct Reply
    {
        int status = 0;
        std::string body;
        juce::var json;
        juce::String location;
    };

    Reply get (const juce::String& pathAndQuery, const juce::String& token = {}) const;
    Reply post (const juce::String& path, const std::string& body = {}, const juce::String& token = {}) const;
    Reply postJson (const juce::String& path, const juce::var& json, const juce::String& token = {}) const;

    // The phone: each returns what the server handed out, or nothing when it refused.
    juce::String enterDesktopCode (const juce::String& code) const; // the desktop's new token
    juce::String showPhoneCode() const;
    int revoke (const juce::String& token = {}) const;              // every token when empty
    juce::String addPhoneRoom (const juce::MemoryBlock& roomFile) const; // the room's id
    int like (const juce::String& postId) const;                    // the new count
    juce::String share (const juce::String& roomId, const juce::String& city = {}) const; // the post id
    void expireCodes() const;

    // Faults and the log of requests; see tools/linkserver/README.md for their fields.
    int plantFault (const juce::var& fault) const;
    void clearFaults() const;
    juce::Array<juce::var> loggedRequests() const;
    void clearLoggedRequests() const;

    // Stops the server through POST /control/shutdown, or with a signal; returns its exit code,
    // or -1 when it had not ended within the time.
    int shutDown (int waitMs = 10000);
    int stopWithSignal (int signal, int waitMs = 10000);

private:
    juce::File state;
    bool ownsState = false;
    pid_t pid = -1;
    int serverPort = 0;

    void start (const Setup& setup);
    int waitForExit (int waitMs);
};

// A run of the server's program that ends by itself, such as --help or a wrong command line.
struct FinishedLinkServerRun
{
    int exitCode = -1;
    juce::String output, errors;
};

FinishedLinkServerRun runLinkServerToEnd (const juce::StringArray& args);
