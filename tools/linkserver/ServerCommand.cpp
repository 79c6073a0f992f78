/*
 * Turns a command line into a running server and an exit code. Options are parsed, the room
 * folders checked and read, the state built and restored, then the server binds, prints its URL,
 * runs on its own thread and is stopped and joined once waitForStop returns. Each failure before
 * serving writes one line to messages and returns 1; a bad command line returns 2.
 */
#include "ServerCommand.h"

#include "LinkServer.h"
#include "RoomFolders.h"
#include "ServerOptions.h"

#include <csignal>
#include <thread>

namespace
{
constexpr int stoppedCleanly = 0;
constexpr int couldNotStart = 1;
constexpr int wrongCommandLine = 2;

bool checkFolder (const juce::File& folder, const char* option, std::ostream& messages)
{
    // juce::File() means the option was not given, which passes; a path that is missing or names a
    // file fails.
    if (folder == juce::File() || folder.isDirectory())
        return true;

    messages << "ekkora-link-server: " << option << " " << folder.getFullPathName() << " is no folder.\n";
    return false;
}

void reportSkipped (const juce::StringArray& skipped, std::ostream& messages)
{
    for (const auto& line : skipped)
        messages << "ekkora-link-server: left out " << line << "\n";
}

std::unique_ptr<LinkServerState> loadState (const ServerOptions& options, std::ostream& messages)
{
    juce::StringArray skipped;
    // Both readers append to the one skipped list, which is reported before the state is built.
    auto phoneRooms = options.phoneRooms == juce::File() ? std::vector<SharedRoom>()
                                                          : readRoomFolder (options.phoneRooms, skipped);
    auto posts = options.community == juce::File() ? std::vector<CommunityPost>()
                                                    : readCommunityFolder (options.community, skipped);
    reportSkipped (skipped, messages);

    // Seconds become milliseconds: the default 600 gives 600000.
    StateSettings settings { options.codeSeconds * juce::int64 (1000), options.handle, options.stateFolder };
    auto state = std::make_unique<LinkServerState> (settings, std::move (phoneRooms), std::move (posts));
    juce::String error;

    // restore runs only when the state folder, if one was named, could be made; either failure
    // leaves its sentence in error.
    if (options.stateFolder != juce::File() && ! options.stateFolder.createDirectory().wasOk())
        error = "Couldn't make the state folder " + options.stateFolder.getFullPathName() + ".";
    else if (state->restore (error))
        return state;

    messages << "ekkora-link-server: " << error << "\n";
    return nullptr;
}

// SIGINT and SIGTERM are blocked in every thread and taken here, so that no request thread is
// interrupted and the stop follows one path whichever way it is asked for.
void waitForStop (StopSignal& stop)
{
    sigset_t stopSignals;
    sigemptyset (&stopSignals);
    sigaddset (&stopSignals, SIGINT);
    sigaddset (&stopSignals, SIGTERM);
    // 100 ms, so the loop also notices a stop raised by another thread, not only a signal.
    const timespec pollInterval { 0, 100 * 1000 * 1000 };

    while (! stop.isRaised())
        if (sigtimedwait (&stopSignals, nullptr, &pollInterval) > 0)
            stop.raise();
}

int serve (const ServerOptions& options, std::ostream& output, std::ostream& messages)
{
    if (! checkFolder (options.phoneRooms, "--phone-rooms", messages) || ! checkFolder (options.community, "--community", messages))
        return couldNotStart;

    const auto state = loadState (options, messages);

    if (state == nullptr)
        return couldNotStart;

    StopSignal stop;
    LinkServer server (*state, stop);
    // bind returns the port actually bound, which matters when options.port is 0, or a negative
    // value on failure.
    const auto port = server.bind (options.port);

    if (port < 0)
    {
        messages << "ekkora-link-server: couldn't listen on 127.0.0.1:" << options.port << "; is the port taken?\n";
        return couldNotStart;
    }

    const auto url = "http://127.0.0.1:" + juce::String (port);
    // std::endl flushes, so a process reading output sees the URL line at once.
    output << "EKKORA_LINK_URL=" << url << std::endl;
    messages << "ekkora-link-server: the phone page is " << url << "/phone; Ctrl+C stops the server." << std::endl;

    std::thread serving ([&server] { server.run(); });
    waitForStop (stop);
    server.stop();
    serving.join();
    return stoppedCleanly;
}
} // namespace

int runServerCommand (const juce::StringArray& args, std::ostream& output, std::ostream& messages)
{
    ServerOptions options;
    juce::String error;

    if (! parseServerOptions (args, options, error))
    {
        messages << "ekkora-link-server: " << error << " Try --help.\n";
        return wrongCommandLine;
    }

    // Help counts only once the whole line parses, so "--help --bogus" still exits with 2.
    if (options.help)
    {
        output << serverUsage();
        return stoppedCleanly;
    }

    return serve (options, output, messages);
}
