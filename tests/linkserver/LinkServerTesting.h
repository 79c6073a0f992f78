#pragma once

#include "common/LinkServerProcess.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>

using ServerSetup = LinkServerProcess::Setup;

// Room folders made of starter rooms, and a temporary root that every test of the area cleans up.
class LinkServerTest : public ::testing::Test
{
protected:
    juce::File root = makeUniqueTempFolder ("ekkora-link-test");

    void TearDown() override { root.deleteRecursively(); }

    static juce::File starterFile (const juce::String& name)
    {
        return juce::File (EKKORA_SOURCE_DIR).getChildFile ("Resources/starters").getChildFile (name + ".ekkora");
    }

    static juce::MemoryBlock starterBytes (const juce::String& name)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (starterFile (name).loadFileAsData (bytes)) << name;
        return bytes;
    }

    static std::string starterText (const juce::String& name)
    {
        const auto bytes = starterBytes (name);
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }

    // A folder under the root holding copies of these starter rooms.
    juce::File starterFolder (const juce::String& folderName, std::initializer_list<const char*> starters) const
    {
        const auto folder = root.getChildFile (folderName);
        EXPECT_TRUE (folder.createDirectory().wasOk());

        for (const auto* name : starters)
            EXPECT_TRUE (starterFile (name).copyFileTo (folder.getChildFile (juce::String (name) + ".ekkora")));

        return folder;
    }

    // A token from the whole desktop-code flow: the desktop makes a code, the phone enters it.
    static juce::String linkDesktop (const LinkServerProcess& server)
    {
        const auto made = server.post ("/v1/codes").json;
        return server.enterDesktopCode (made["code"].toString());
    }

    // The room names of a feed or room list reply, in order.
    static juce::StringArray namesOf (const juce::var& reply)
    {
        juce::StringArray names;

        for (const auto& room : *reply["rooms"].getArray())
            names.add (room["name"].toString());

        return names;
    }
};
