#include "LinkTestFolder.h"

#include "common/MessageLoop.h"
#include "link/LinkStateFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
juce::String environment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

void restore (const char* name, const juce::String& value)
{
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}
} // namespace

LinkTestFolder::LinkTestFolder (const juce::String& prefix)
    : root (makeUniqueTempFolder (prefix)),
      previousSupport (environment ("EKKORA_SUPPORT_DIR")),
      previousUrl (environment ("EKKORA_LINK_URL"))
{
    setenv ("EKKORA_SUPPORT_DIR", support.getFullPathName().toRawUTF8(), 1);
}

LinkTestFolder::~LinkTestFolder()
{
    // JUCE keeps an inter-process lock's file in /var/tmp (/tmp without it) and never removes it;
    // each test program's lock of its own would otherwise stay there for good.
    for (const auto* folder : { "/var/tmp", "/tmp" })
        juce::File (folder).getChildFile (testSettings().syncLockName).deleteFile();

    restore ("EKKORA_SUPPORT_DIR", previousSupport);
    restore ("EKKORA_LINK_URL", previousUrl);
    root.deleteRecursively();
}

LinkService::Settings LinkTestFolder::testSettings()
{
    LinkService::Settings settings;
    settings.requestDeadlineMs = testDeadlineMs;
    settings.pollIntervalMs = 150;
    settings.syncLockName = "EkkoraLinkSyncTest" + juce::String (getpid());
    return settings;
}

void LinkTestFolder::useServer (const juce::String& address)
{
    setenv ("EKKORA_LINK_URL", address.toRawUTF8(), 1);
}

juce::String LinkTestFolder::linkToken (const LinkServerProcess& server)
{
    const auto code = server.showPhoneCode();
    return server.post ("/v1/codes/" + code + "/claim").json["token"].toString();
}

void LinkTestFolder::writeLinked (const juce::String& token, const std::map<juce::String, juce::String>& have) const
{
    LinkState linked;
    linked.token = token;
    linked.have = have;
    ASSERT_TRUE (support.createDirectory().wasOk());
    ASSERT_TRUE (writeLinkState (support.getChildFile ("link.json"), linked));
}

std::map<juce::String, juce::MemoryBlock> LinkTestFolder::libraryFiles() const
{
    std::map<juce::String, juce::MemoryBlock> files;

    for (const auto& file : library().findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (library())] = bytes;
    }

    return files;
}

juce::Array<juce::var> LinkTestFolder::requestsOf (const LinkServerProcess& server, const juce::String& kind)
{
    juce::Array<juce::var> found;

    for (const auto& request : server.loggedRequests())
        if (request["kind"].toString() == kind)
            found.add (request);

    return found;
}

bool LinkTestFolder::settle (LinkService& service, std::chrono::milliseconds limit)
{
    // A job runs at the start of a pass; the job it posts runs at the start of the next one, so by
    // then the pass in between, with its poll and sync, is over.
    auto settled = std::make_shared<std::atomic<bool>> (false);
    service.post ([&service, settled] { service.post ([settled] { *settled = true; }); });
    return runMessageLoopUntil ([settled] { return settled->load(); }, limit);
}
