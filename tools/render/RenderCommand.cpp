/*
 * Runs the render tool from start to finish. It parses the arguments, applies the parameters to a
 * fresh processor, reads the input wave, loads the room, renders offline behind a terminal bar and
 * writes a float wave. Each failing step sends one line through report and returns its code: 2 for
 * bad arguments or parameters, 1 for files and rendering.
 */
#include "RenderCommand.h"

#include "OfflineRender.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterSettings.h"
#include "RenderOptions.h"
#include "StarterRooms.h"
#include "TerminalProgress.h"
#include "WaveFiles.h"

namespace
{
constexpr int rendered = 0, failed = 1, impossible = 2;

int report (std::ostream& errors, const juce::String& message, int exitCode)
{
    // Line breaks inside a message become two spaces, so that every failure stays on one line of
    // errors.
    errors << "ekkora-render: " << message.replaceCharacters ("\r\n", "  ").toStdString() << std::endl;
    return exitCode;
}

// Its result, negated, is passed to loadBytes, so a mode given by --mode or by a --set of the mode
// id is treated differently from a room's own.
bool choosesMode (const RenderOptions& options)
{
    if (options.mode.isNotEmpty())
        return true;

    for (const auto& setting : options.settings)
        if (setting.first == ParameterIds::mode)
            return true;

    return false;
}

// --mode is applied before the --set entries, so a later --set of the mode id overrides it.
bool applyParameters (EkkoraProcessor& processor, const RenderOptions& options, juce::String& error)
{
    if (options.mode.isNotEmpty() && ! setParameterFromText (processor.apvts, ParameterIds::mode, options.mode, error))
        return false;

    for (const auto& [id, value] : options.settings)
        if (! setParameterFromText (processor.apvts, id, value, error))
            return false;

    return true;
}

bool roomBytes (const RenderOptions& options, juce::MemoryBlock& bytes, juce::String& error)
{
    if (options.starter.isNotEmpty())
        return findStarterRoom (options.starter, bytes, error);

    if (! options.roomFile.existsAsFile() || ! options.roomFile.loadFileAsData (bytes))
    {
        error = "Couldn't open " + options.roomFile.getFileName() + ".";
        return false;
    }

    return true;
}
} // namespace

int runRenderCommand (const juce::StringArray& args, std::ostream& errors)
{
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h"))
    {
        errors << renderUsage() << std::endl;
        // No arguments at all is an impossible command (2), while an explicit help request
        // succeeds (0).
        return args.isEmpty() ? impossible : rendered;
    }

    RenderOptions options;
    juce::String error;

    if (! parseRenderOptions (args, options, error))
        return report (errors, error, impossible);

    // Parameters are checked first: a mistyped ID should not cost a file read and a room build.
    auto processor = std::make_unique<EkkoraProcessor>();

    if (! applyParameters (*processor, options, error))
        return report (errors, error, impossible);

    juce::AudioBuffer<float> input;
    OfflineRenderJob job;
    job.blockSize = options.blockSize;
    job.bpm = options.bpm;

    if (! readWaveFile (options.input, input, job.sampleRate, error))
        return report (errors, error, failed);

    juce::MemoryBlock bytes;

    // The short-circuit means the room is loaded only when its bytes were found.
    if (! roomBytes (options, bytes, error) || ! processor->loadBytes (bytes, error, ! choosesMode (options)))
        return report (errors, error, failed);

    juce::AudioBuffer<float> output;
    {
        // The inner scope makes the bar's destructor finish its line before any error is reported
        // or the output is written.
        TerminalProgress progress;

        if (! renderOffline (*processor, input, job, output, error, [&] (double done) { progress.update (done); }))
            return report (errors, error, failed);
    }

    if (! writeFloatWaveFile (options.output, output, job.sampleRate, error))
        return report (errors, error, failed);

    return rendered;
}
