#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

// The built LV2 bundle's description, read as hosts read it: it must hold to the LV2 schemas, and the
// choices it offers a host must be the values that select those choices in the plug-in.

namespace
{
const juce::File bundle (EKKORA_LV2_BUNDLE);

juce::String run (const juce::StringArray& command, int& exitCode)
{
    juce::ChildProcess child;

    if (! child.start (command))
    {
        exitCode = -1;
        return "cannot start " + command[0];
    }

    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    exitCode = (int) child.getExitCode();
    return output;
}

// The Turtle files of the LV2 standard's vocabularies installed beside the plug-ins: every bundle that
// holds no plug-in (its manifest names no plug-in and no binary).
juce::StringArray schemaFiles()
{
    juce::StringArray files;

    for (const auto& folder : juce::File (LV2_SCHEMAS).findChildFiles (juce::File::findDirectories, false, "*.lv2"))
    {
        const auto manifest = folder.getChildFile ("manifest.ttl").loadFileAsString();

        if (! manifest.contains ("lv2:Plugin") && ! manifest.contains ("lv2:binary"))
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.ttl"))
                files.add (file.getFullPathName());
    }

    return files;
}

struct Triple
{
    juce::String subject, predicate, object;
};

// The statements of one of the bundle's files, read through sordi's N-Triples: one "subject predicate
// object ." a line, addresses resolved against the file's own, blank nodes as _:name.
std::vector<Triple> triplesOf (const juce::String& fileName)
{
    int exitCode = 0;
    const auto text = run ({ SORDI, "-o", "ntriples", bundle.getChildFile (fileName).getFullPathName() }, exitCode);
    EXPECT_EQ (exitCode, 0) << text;
    std::vector<Triple> triples;

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto rest = line.fromFirstOccurrenceOf (" ", false, false);

        if (rest.isNotEmpty())
            triples.push_back ({ line.upToFirstOccurrenceOf (" ", false, false), rest.upToFirstOccurrenceOf (" ", false, false),
                                 rest.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" .", false, false) });
    }

    return triples;
}

// A literal's text: "Reverb", "2"^^<...#integer>, "0.5"^^<...#decimal>.
juce::String literal (const juce::String& object)
{
    return object.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false);
}

struct ScalePoint
{
    juce::String label;
    double value = 0.0;
};

// Every subject's scale points in dsp.ttl, in the order of their values.
std::map<juce::String, std::vector<ScalePoint>> scalePointsBySubject()
{
    std::map<juce::String, juce::StringArray> nodesOf;
    std::map<juce::String, ScalePoint> points;

    for (const auto& [subject, predicate, object] : triplesOf ("dsp.ttl"))
    {
        if (predicate == "<http://lv2plug.in/ns/lv2core#scalePoint>")
            nodesOf[subject].add (object);
        else if (predicate == "<http://www.w3.org/2000/01/rdf-schema#label>")
            points[subject].label = literal (object);
        else if (predicate == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>")
            points[subject].value = literal (object).getDoubleValue();
    }

    std::map<juce::String, std::vector<ScalePoint>> result;

    for (const auto& [subject, nodes] : nodesOf)
    {
        for (const auto& node : nodes)
            result[subject].push_back (points[node]);

        std::sort (result[subject].begin(), result[subject].end(),
                   [] (const auto& a, const auto& b) { return a.value < b.value; });
    }

    return result;
}

// A choice is the value of its index; a switch is 0 when off and 1 when on.
juce::StringArray namesOfValues (juce::RangedAudioParameter& parameter)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        return choice->choices;

    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return { parameter.getText (0.0f, 100), parameter.getText (1.0f, 100) };

    return {};
}
} // namespace

TEST (Lv2Bundle, HoldsToTheLv2Schemas)
{
    auto command = juce::StringArray { SORD_VALIDATE };
    command.addArray (schemaFiles());
    ASSERT_TRUE (command.contains (juce::File (LV2_SCHEMAS).getChildFile ("core.lv2/lv2core.ttl").getFullPathName()));

    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
        command.add (bundle.getChildFile (name).getFullPathName());

    int exitCode = 0;
    const auto report = run (command, exitCode);
    EXPECT_EQ (exitCode, 0) << report;
    EXPECT_TRUE (report.contains ("Found 0 errors")) << report;
}

// An empty address in the description reads back as the address of the file it is in, which validates
// but tells a host nonsense (an empty company e-mail did that). Only the binary and the bundle's other
// files are files.
TEST (Lv2Bundle, PointsAtNoFileButItsOwn)
{
    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
        for (const auto& [subject, predicate, object] : triplesOf (name))
            if (object.startsWith ("<file:"))
                EXPECT_TRUE (predicate == "<http://lv2plug.in/ns/lv2core#binary>"
                             || predicate == "<http://www.w3.org/2000/01/rdf-schema#seeAlso>")
                    << name << ": " << subject << " " << predicate << " " << object;
}

// A host offers a choice parameter's scale points as its choices and sends the chosen point's value.
// Each must be the value that selects that very choice: the parameter's own value, not a fraction.
TEST (Lv2Bundle, ScalePointsOfEveryChoiceAreItsOwnValuesWithItsNames)
{
    EkkoraProcessor processor;
    const auto pointsBySubject = scalePointsBySubject();
    int choiceParameters = 0;

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto names = namesOfValues (*ranged);
        const auto found = pointsBySubject.find ("<" JucePlugin_LV2URI ":" + ranged->paramID + ">");
        SCOPED_TRACE (ranged->paramID.toStdString());

        if (names.isEmpty())
        {
            EXPECT_EQ (found, pointsBySubject.end()) << "scale points on a continuous parameter";
            continue;
        }

        ++choiceParameters;
        ASSERT_NE (found, pointsBySubject.end()) << "no scale points";
        juce::StringArray labels;
        std::vector<double> values, ownValues;

        for (const auto& point : found->second)
        {
            labels.add (point.label);
            values.push_back (point.value);
            ownValues.push_back ((double) ownValues.size());
            EXPECT_EQ (ranged->getText (ranged->convertTo0to1 ((float) point.value), 100), point.label)
                << "the value " << point.value << " selects another choice";
        }

        EXPECT_EQ (labels, names);
        EXPECT_EQ (values, ownValues);
    }

    EXPECT_EQ (choiceParameters, 5) << "mode, division, sync, eqLinear and eqSmooth";
}
