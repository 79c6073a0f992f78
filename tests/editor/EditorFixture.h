/*
 * Each test gets a fresh processor over an emptied support folder, and the editor is created on
 * request. RoomSpec describes a room. roomBytes turns it into a JSON header plus a seeded decaying
 * noise burst, and roombytes packs both into file bytes. writeFile puts those bytes either in the
 * library or in the sibling Outside folder. SetUp deletes the whole support folder, so rooms must
 * be written after it runs and before openEditor if the editor is to list them.
 */
#pragma once

// A processor and its editor over a library that holds only the rooms each test writes into it.

#include "EditorSnapshot.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "common/SetParameter.h"
#include "rooms/RoomBytes.h"
#include "rooms/SupportFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editortest
{
// Brace lists such as { "Attic" } or { "Boiler Room", "delay" } fill name, type, grade, creator
// and starter in that order. Anything left out takes the defaults: a non-starter reverb room named
// Kitchen with no grade or creator.
struct RoomSpec
{
    RoomSpec (std::string nameToUse = "Kitchen", std::string typeToUse = "reverb", std::string gradeToUse = {},
              std::string creatorToUse = {}, bool isStarter = false)
        : name (std::move (nameToUse)), type (std::move (typeToUse)), grade (std::move (gradeToUse)),
          creator (std::move (creatorToUse)), starter (isStarter)
    {
    }

    std::string name, type, grade, creator;
    bool starter;
    // Length of the sample burst; the constructor cannot set it.
    int frames = 3200;
};

// Goes through juce::var so the text comes back quoted and escaped as a JSON string. Kitchen
// becomes "Kitchen" with its quotes, and a name holding quotes or backslashes still yields valid
// JSON.
inline std::string jsonText (const std::string& text)
{
    return juce::JSON::toString (juce::var (juce::String (text))).toStdString();
}

inline juce::MemoryBlock roomBytes (const RoomSpec& spec)
{
    // Only name and type vary here; the taps and the tone curve are the same for every room.
    std::string json = R"({"format":"ekkora","version":1,"name":)" + jsonText (spec.name) + R"(,"type":)"
                       + jsonText (spec.type) + R"(,"taps":[{"t":0.011,"g":0.8},{"t":0.023,"g":0.5},{"t":0.04,"g":0.3}])"
                       + R"(,"tone":[[20,-6],[200,3],[2000,-2],[20000,4]])";

    // Empty grade or creator leaves the key out entirely rather than writing an empty string.
    if (! spec.grade.empty())
        json += R"(,"grade":)" + jsonText (spec.grade);

    if (! spec.creator.empty())
        json += R"(,"creator":)" + jsonText (spec.creator);

    // Closes the object, adding the starter key only when it is true.
    json += spec.starter ? R"(,"starter":true})" : "}";

    // A short decaying burst: enough for the room builds, small enough to keep tests quick.
    std::vector<float> samples ((size_t) spec.frames);
    // The fixed seed gives every room the same samples on every run.
    juce::Random random (42);

    // Noise in [-1, 1) scaled by exp(-i/400). At i = 400 the envelope is about 0.37, and at the
    // last frame of 3200 it is about exp(-8) ≈ 0.0003.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 400.0f);

    return roombytes::block (roombytes::canonicalRoom (json, samples));
}

inline juce::File writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Makes the parent first, so nested paths such as "Starter Spaces/hall.ekkora" can be written.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears whatever an earlier test left behind, library included.
        ekkoraSupportFolder().deleteRecursively();
        // An existing starter folder keeps the processor from installing the starters here.
        ekkoraStarterSpacesFolder().createDirectory();
        outside = ekkoraSupportFolder().getChildFile ("Outside");
        outside.createDirectory();
        // The processor is built only after both folders exist, so it sees the starter folder
        // already present.
        processor = std::make_unique<EkkoraProcessor>();
    }

    void TearDown() override
    {
        // The editor is destroyed first because it was built over a reference to the processor.
        editor.reset();
        processor.reset();
    }

    static juce::File library() { return ekkoraLibraryFolder(); }

    juce::File libraryRoom (const juce::String& relativePath, const RoomSpec& spec = {})
    {
        return writeFile (library().getChildFile (relativePath), roomBytes (spec));
    }

    juce::File outsideRoom (const juce::String& fileName, const RoomSpec& spec = {})
    {
        return writeFile (outside.getChildFile (fileName), roomBytes (spec));
    }

    EkkoraEditor& openEditor()
    {
        editor = std::make_unique<EkkoraEditor> (*processor);
        return *editor;
    }

    // Hides the global helper inside the fixture and passes it this test's processor.
    void setParameter (const char* id, float value) { ::setParameter (*processor, id, value); }

    juce::StringArray listedNames() const
    {
        juce::StringArray names;

        // Requires openEditor to have run; the names come back in the editor's list order.
        for (const auto& entry : editor->entries)
            names.add (entry.name);

        return names;
    }

    juce::File outside;
    std::unique_ptr<EkkoraProcessor> processor;
    std::unique_ptr<EkkoraEditor> editor;
};
} // namespace editortest
