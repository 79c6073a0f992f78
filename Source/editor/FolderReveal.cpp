#include "FolderReveal.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>

extern char** environ;

namespace
{
// The framework's own command for a folder: the desktop's opener, then the browsers it knows of.
std::string openerCommand (const juce::File& folder)
{
    const auto quoted = folder.getFullPathName().trim().quoted();
    juce::StringArray commands;

    for (const auto* opener : { "xdg-open", "/etc/alternatives/x-www-browser", "firefox", "mozilla", "google-chrome",
                                "chromium-browser", "opera", "konqueror" })
        commands.add (juce::String (opener) + " " + quoted);

    return commands.joinIntoString (" || ").toStdString();
}

void startDetached (const std::string& command)
{
    // Everything the child needs is made before fork: after it, in a program with threads, the child
    // may only make calls that are safe there (setsid, fork, execve, _exit).
    const char* const argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
    const pid_t child = fork();

    if (child == 0)
    {
        setsid();

        if (fork() == 0)
        {
            execve (argv[0], const_cast<char**> (argv), environ);
            _exit (127);
        }

        _exit (0);
    }

    if (child > 0)
        while (waitpid (child, nullptr, 0) < 0 && errno == EINTR) {}
}
} // namespace

void revealFolder (const juce::File& folder)
{
    const auto target = folder.isDirectory() ? folder : folder.getParentDirectory();

    if (target.isDirectory())
        startDetached (openerCommand (target));
}
#else
void revealFolder (const juce::File& folder)
{
    folder.revealToUser();
}
#endif
