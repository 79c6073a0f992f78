#include "common/LinkServerProcess.h"

#include "common/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Bounds the start-up read, each wait for the child to exit, and each stream read in
// runLinkServerToEnd.
constexpr int startLimitMs = 10000;
constexpr const char* urlPrefix = "EKKORA_LINK_URL=";

// Both ends are close-on-exec, so the child keeps only the copies dup2 puts on stdout and stderr,
// which lose that flag.
struct Pipe
{
    int readEnd = -1, writeEnd = -1;

    Pipe()
    {
        int ends[2];

        if (pipe2 (ends, O_CLOEXEC) != 0)
            throw std::runtime_error ("cannot make a pipe");

        readEnd = ends[0];
        writeEnd = ends[1];
    }

    ~Pipe()
    {
        closeWriteEnd();
        close (readEnd);
    }

    // Setting -1 lets the destructor call this again without closing the descriptor twice.
    void closeWriteEnd()
    {
        if (writeEnd >= 0)
            close (writeEnd);

        writeEnd = -1;
    }
};

// The child dies with the test: a test that crashes must not leave a server running.
pid_t startProgram (const juce::StringArray& args, int outputEnd, int errorsEnd)
{
    // words owns the strings and argv points into them, so words must stay alive until execv.
    std::vector<std::string> words { EKKORA_LINK_SERVER_PROGRAM };

    for (const auto& arg : args)
        words.push_back (arg.toStdString());

    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);
    const auto parent = getpid();
    const auto pid = fork();

    if (pid == 0)
    {
        // Only async-signal-safe calls between fork and exec: the test process has threads.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        // If the parent died before prctl took effect, no signal would ever come, so the child
        // quits instead of running orphaned.
        if (getppid() != parent)
            _exit (127);

        dup2 (outputEnd, STDOUT_FILENO);

        // -1 leaves the child's stderr inherited from the test process.
        if (errorsEnd >= 0)
            dup2 (errorsEnd, STDERR_FILENO);

        execv (argv[0], argv.data());
        // Reached only when execv fails. _exit skips the atexit handlers and stream buffers copied
        // from the parent.
        _exit (127);
    }

    if (pid < 0)
        throw std::runtime_error ("cannot start the link server");

    return pid;
}

bool holdsWholeLine (const std::string& text, const char* linePrefix)
{
    const auto start = text.find (linePrefix);
    return start != std::string::npos && text.find ('\n', start) != std::string::npos;
}

// Everything the descriptor delivers until it ends, until it holds a whole line that starts with
// the prefix, or until time is up.
juce::String readUntil (int descriptor, const char* linePrefix, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);
    std::string text;

    // A null prefix reads until end-of-file or the deadline.
    while (linePrefix == nullptr || ! holdsWholeLine (text, linePrefix))
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
        pollfd waiting { descriptor, POLLIN, 0 };

        // The remaining time is recomputed each round, and a poll that times out or fails ends the
        // read with whatever arrived.
        if (left.count() <= 0 || poll (&waiting, 1, static_cast<int> (left.count())) <= 0)
            break;

        char buffer[4096];
        const auto got = read (descriptor, buffer, sizeof (buffer));

        // 0 means end-of-file: every write end has been closed.
        if (got <= 0)
            break;

        text.append (buffer, static_cast<size_t> (got));
    }

    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// Polls every 20 ms without blocking. It returns the exit status, or 128 plus the signal number
// for a killed child (SIGKILL 9 gives 137). It returns -1 on timeout or when waitpid fails, for
// instance for a child already reaped.
int waitForChild (pid_t pid, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (waitMs);

    for (;;)
    {
        int status = 0;
        const auto ended = waitpid (pid, &status, WNOHANG);

        if (ended == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

        if (ended < 0 || std::chrono::steady_clock::now() > deadline)
            return -1;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

LinkServerProcess::Reply replyOf (const httplib::Result& result)
{
    LinkServerProcess::Reply reply;

    // No reply at all, from a refused connection or a timeout, gives status 0 with an empty body
    // and json.
    if (! result)
        return reply;

    reply.status = result->status;
    reply.body = result->body;
    reply.location = result->get_header_value ("Location");
    // A body that isn't JSON leaves reply.json void.
    juce::JSON::parse (juce::String::fromUTF8 (reply.body.data(), static_cast<int> (reply.body.size())), reply.json);
    return reply;
}

httplib::Headers headersFor (const juce::String& token)
{
    // An empty token sends no Authorization header at all.
    if (token.isEmpty())
        return {};

    return { { "Authorization", ("Bearer " + token).toStdString() } };
}
} // namespace

juce::var jsonObject (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();

    for (const auto& [name, value] : properties)
        object->setProperty (name, value);

    return object.get();
}

LinkServerProcess::LinkServerProcess() : LinkServerProcess (Setup {}) {}

LinkServerProcess::LinkServerProcess (Setup setup)
{
    // A default File means no folder was given: a temporary one is made here and deleted later,
    // while a given folder is kept.
    ownsState = setup.stateFolder == juce::File();
    state = ownsState ? makeUniqueTempFolder ("ekkora-link-server") : setup.stateFolder;

    try
    {
        start (setup);
    }
    catch (...)
    {
        // The destructor doesn't run for a constructor that throws, so the child is killed and
        // reaped here. pid is positive only once the fork succeeded.
        if (pid > 0)
        {
            kill (pid, SIGKILL);
            waitForChild (pid, startLimitMs);
        }

        if (ownsState)
            state.deleteRecursively();

        throw;
    }
}

LinkServerProcess::~LinkServerProcess()
{
    // shutDown clears pid once the child is reaped, and gives -1 when it hasn't ended in 10 s,
    // which leads to SIGKILL. After an earlier shutDown or stopWithSignal, pid is -1 and nothing
    // is sent.
    if (pid > 0 && shutDown() < 0)
    {
        kill (pid, SIGKILL);
        waitForChild (pid, startLimitMs);
    }

    if (ownsState)
        state.deleteRecursively();
}

void LinkServerProcess::start (const Setup& setup)
{
    // Port 0 lets the server pick a free port, which is then learned from the URL it prints.
    juce::StringArray args { "--port", "0", "--state", state.getFullPathName() };

    if (setup.phoneRooms != juce::File())
        args.addArray (juce::StringArray { "--phone-rooms", setup.phoneRooms.getFullPathName() });

    if (setup.community != juce::File())
        args.addArray (juce::StringArray { "--community", setup.community.getFullPathName() });

    args.addArray (setup.extraArguments);

    Pipe output;
    pid = startProgram (args, output.writeEnd, -1);
    // With the parent's copy closed, a child that exits without printing gives end-of-file at once
    // instead of a wait for the whole limit.
    output.closeWriteEnd();

    const auto printed = readUntil (output.readEnd, urlPrefix, startLimitMs);
    const auto url = printed.fromFirstOccurrenceOf (urlPrefix, false, false).upToFirstOccurrenceOf ("\n", false, false);
    serverPort = url.fromLastOccurrenceOf (":", false, false).getIntValue();

    if (! url.startsWith ("http://127.0.0.1:") || serverPort <= 0)
        throw std::runtime_error ("the link server printed no address: " + printed.toStdString());

    // A readiness probe: status 0 means nothing answered.
    if (get ("/control/faults").status != 200)
        throw std::runtime_error ("the link server doesn't answer at " + url.toStdString());
}

juce::String LinkServerProcess::baseUrl() const
{
    return "http://127.0.0.1:" + juce::String (serverPort);
}

LinkServerProcess::Reply LinkServerProcess::get (const juce::String& pathAndQuery, const juce::String& token) const
{
    // Each call makes its own client, which keeps the request methods const. Reads wait up to 10
    // s.
    httplib::Client client ("127.0.0.1", serverPort);
    client.set_read_timeout (10);
    return replyOf (client.Get (pathAndQuery.toStdString(), headersFor (token)));
}

LinkServerProcess::Reply LinkServerProcess::post (const juce::String& path, const std::string& body,
                                                  const juce::String& token) const
{
    httplib::Client client ("127.0.0.1", serverPort);
    client.set_read_timeout (10);
    return replyOf (client.Post (path.toStdString(), headersFor (token), body, "application/octet-stream"));
}

LinkServerProcess::Reply LinkServerProcess::postJson (const juce::String& path, const juce::var& json,
                                                      const juce::String& token) const
{
    httplib::Client client ("127.0.0.1", serverPort);
    client.set_read_timeout (10);
    return replyOf (client.Post (path.toStdString(), headersFor (token), juce::JSON::toString (json, true).toStdString(),
                                 "application/json"));
}

juce::String LinkServerProcess::enterDesktopCode (const juce::String& code) const
{
    return postJson ("/control/phone/enter", jsonObject ({ { "code", code } })).json["token"].toString();
}

juce::String LinkServerProcess::showPhoneCode() const
{
    return post ("/control/phone/code").json["code"].toString();
}

int LinkServerProcess::revoke (const juce::String& token) const
{
    // A reply without the property converts to 0.
    return static_cast<int> (postJson ("/control/phone/revoke", jsonObject ({ { "token", token } })).json["revoked"]);
}

juce::String LinkServerProcess::addPhoneRoom (const juce::MemoryBlock& roomFile) const
{
    // The explicit size keeps zero bytes that the room file holds.
    return post ("/control/phone/rooms", { static_cast<const char*> (roomFile.getData()), roomFile.getSize() })
        .json["id"]
        .toString();
}

int LinkServerProcess::like (const juce::String& postId) const
{
    return static_cast<int> (postJson ("/control/community/like", jsonObject ({ { "post", postId } })).json["likes"]);
}

juce::String LinkServerProcess::share (const juce::String& roomId, const juce::String& city) const
{
    return postJson ("/control/community/share", jsonObject ({ { "room", roomId }, { "city", city } })).json["post"].toString();
}

void LinkServerProcess::expireCodes() const
{
    EXPECT_EQ (post ("/control/codes/expire").status, 200);
}

int LinkServerProcess::plantFault (const juce::var& fault) const
{
    const auto reply = postJson ("/control/faults", fault);
    // EXPECT records a failure but lets the test go on; the id is then 0 when absent.
    EXPECT_EQ (reply.status, 200) << reply.body;
    return static_cast<int> (reply.json["id"]);
}

void LinkServerProcess::clearFaults() const
{
    EXPECT_EQ (post ("/control/faults/clear").status, 200);
}

juce::Array<juce::var> LinkServerProcess::loggedRequests() const
{
    const auto requests = get ("/control/requests").json["requests"];
    // A missing or non-array property gives an empty list.
    return requests.isArray() ? *requests.getArray() : juce::Array<juce::var>();
}

void LinkServerProcess::clearLoggedRequests() const
{
    EXPECT_EQ (post ("/control/requests/clear").status, 200);
}

int LinkServerProcess::shutDown (int waitMs)
{
    // The reply is ignored: exit is judged only by reaping the child.
    post ("/control/shutdown");
    return waitForExit (waitMs);
}

int LinkServerProcess::stopWithSignal (int signal, int waitMs)
{
    kill (pid, signal);
    return waitForExit (waitMs);
}

int LinkServerProcess::waitForExit (int waitMs)
{
    const auto exitCode = waitForChild (pid, waitMs);

    if (exitCode >= 0)
        pid = -1;

    return exitCode;
}

FinishedLinkServerRun runLinkServerToEnd (const juce::StringArray& args)
{
    // No --port or --state is added here: the arguments go to the program as given.
    Pipe output, errors;
    const auto pid = startProgram (args, output.writeEnd, errors.writeEnd);
    output.closeWriteEnd();
    errors.closeWriteEnd();

    FinishedLinkServerRun run;
    // Stdout is read to its end before stderr, each with its own 10 s limit.
    run.output = readUntil (output.readEnd, nullptr, startLimitMs);
    run.errors = readUntil (errors.readEnd, nullptr, startLimitMs);
    run.exitCode = waitForChild (pid, startLimitMs);

    // On timeout the child is killed and reaped, and exitCode stays -1.
    if (run.exitCode < 0)
    {
        kill (pid, SIGKILL);
        waitForChild (pid, startLimitMs);
    }

    return run;
}
