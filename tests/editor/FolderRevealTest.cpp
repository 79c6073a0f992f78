#include "EditorFixture.h"
#include "common/MessageLoop.h"
#include "common/TempFolder.h"
#include "editor/FolderReveal.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace editortest
{
namespace
{
// This process's children that have ended but were never waited for, read from /proc so that looking
// does not reap them.
int defunctChildren()
{
    int count = 0;

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;

        // "pid (name) state ppid ...": the name may hold spaces, so the fields are read after its ')'.
        // The kernel gives these files no size, so the line is read as a stream, not by its length. A process
        // that ends between the listing and the read fails the read; getline leaves the line empty for it
        // where reading through the stream buffer would throw.
        std::ifstream file (entry.getChildFile ("stat").getFullPathName().toStdString());
        std::string line;
        std::getline (file, line);
        const auto stat = juce::String (line);
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), false);

        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
            ++count;
    }

    return count;
}

// Puts a stand-in for the desktop's opener first on PATH: it writes the folder it was asked to open.
class StandInOpener
{
public:
    StandInOpener()
    {
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.getFullPathName() + ".part'\nmv '"
                                + opened.getFullPathName() + ".part' '" + opened.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~StandInOpener()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        bin.deleteRecursively();
    }

    // The folder the opener was given, once it has run.
    juce::String waitForOpenedFolder()
    {
        runMessageLoopUntil ([this] { return opened.existsAsFile(); }, std::chrono::seconds (10));
        const auto folder = opened.loadFileAsString();
        opened.deleteFile();
        return folder;
    }

private:
    juce::String previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    juce::File bin = makeUniqueTempFolder ("ekkora-opener");
    juce::File opened = bin.getChildFile ("opened");
};

using FolderRevealTest = EditorTest;

// "Show folder" used to leave one defunct process behind per click, for as long as the program ran.
TEST_F (FolderRevealTest, ShowFolderOpensTheLibraryAndLeavesNoDefunctProcess)
{
    StandInOpener opener;
    const auto nested = library().getChildFile ("Nested");
    nested.createDirectory();
    const auto file = libraryRoom ("Nested/room.ekkora");
    openEditor();
    ASSERT_EQ (defunctChildren(), 0);

    const struct
    {
        const char* what;
        std::function<void()> reveal;
        juce::File expected;
    } cases[] = {
        { "the Show folder button", [this] { editor->folderButton.onClick(); }, library() },
        { "a folder", [nested] { revealFolder (nested); }, nested },
        { "a file shows its folder", [file] { revealFolder (file); }, nested },
        { "the button again", [this] { editor->folderButton.onClick(); }, library() },
    };

    for (const auto& c : cases)
    {
        c.reveal();
        EXPECT_EQ (opener.waitForOpenedFolder(), c.expected.getFullPathName()) << c.what;

        // The opener's shell ends right after the stand-in; give it the time to become defunct.
        const bool appeared = runMessageLoopUntil ([] { return defunctChildren() > 0; }, std::chrono::milliseconds (500));
        EXPECT_FALSE (appeared) << c.what;
    }
}
} // namespace
} // namespace editortest
