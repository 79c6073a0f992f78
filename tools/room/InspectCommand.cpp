/*
 * Implements the inspect command. inspectRoomFile loads the room, reads its stored analysis and
 * measures a fresh one; the result is then printed either as aligned text or as one JSON object.
 * The text runs through summary, band table, taps and tone, and ends with a count of differences.
 * A value whose key is listed in the inspection's differences gets a * beside its measured side.
 * Keys are rt60_mid, inr_mid, grade, taps, tone and band.key for band values, matching the names
 * compare produces.
 */
#include "InspectCommand.h"

#include "CommandLine.h"
#include "RoomInspection.h"
#include "RoomOutput.h"
#include "TerminalProgress.h"

#include "rooms/RoomMetadataText.h"

namespace
{
juce::String number (double value)
{
    return juce::String (roomfile::formatNumber (value));
}

juce::String column (const juce::String& text, int width)
{
    // Pads on the right to width; longer text stays whole and pushes the later columns over.
    return text.paddedRight (' ', width);
}

juce::String mark (const RoomInspection& in, const juce::String& key)
{
    // A one-character mark either way, so rows line up whether or not a value differs.
    return in.differences.contains (key) ? "*" : " ";
}

juce::String pointsText (const std::vector<std::pair<double, double>>& points, const char* unitFirst, const char* unitSecond)
{
    juce::StringArray parts;

    // Each pair prints as its first value with unitFirst and then its second value with
    // unitSecond; taps print a time in seconds and a ratio with no unit.
    for (const auto& [a, b] : points)
        parts.add (number (a) + unitFirst + " " + number (b) + unitSecond);

    return parts.joinIntoString (", ");
}

double largestToneDifference (const RoomInspection& in)
{
    double largest = 0.0;

    // Compares levels by index over the shorter list only. A list of another length is already
    // flagged by the tone mark.
    for (size_t i = 0; i < juce::jmin (in.stored.tone.size(), in.measured.tone.size()); ++i)
        largest = juce::jmax (largest, std::abs (in.stored.tone[i].second - in.measured.tone[i].second));

    return largest;
}

void printSummary (const RoomInspection& in, const juce::File& file, std::ostream& out)
{
    const auto& room = in.room;
    out << room.name << " (" << file.getFileName() << ")\n"
        << "  " << room.type << ", " << number (room.sampleRate) << " Hz, "
        << (room.audio.getNumChannels() == 2 ? "stereo" : "mono") << ", "
        << number (room.audio.getNumSamples() / room.sampleRate) << " s; creator \"" << room.creator << "\", kind \""
        << room.kind << "\"" << (room.starter ? ", starter" : "") << "\n"
        << "  credit: " << room.credit << "\n\n";

    // Stored and measured columns for rt60_mid, INR and grade. The stored grade comes from the
    // room file, the measured one from the fresh INR.
    out << "  " << column ("", 10) << column ("stored", 12) << "measured\n"
        << "  " << column ("rt60_mid", 10) << column (number (in.stored.rt60Mid) + " s", 12)
        << number (in.measured.rt60Mid) << " s " << mark (in, "rt60_mid") << "\n"
        << "  " << column ("inr_mid", 10) << column (number (in.stored.inrMidDb) + " dB", 12)
        << number (in.measured.inrMidDb) << " dB " << mark (in, "inr_mid") << "\n"
        << "  " << column ("grade", 10) << column (room.grade, 12) << in.measuredGrade << " " << mark (in, "grade")
        << "\n\n";
}

void printBands (const RoomInspection& in, std::ostream& out)
{
    // Columns follow the measured bands, so a stored band whose label was not measured is not
    // shown.
    out << "  " << column ("", 18);

    for (const auto& band : in.measured.bands)
        out << column (band.band, 11);

    out << "\n";

    for (const auto& [key, member] : comparedBandValues())
    {
        out << "  " << column (key, 9) << column ("stored", 9);

        for (const auto& fresh : in.measured.bands)
        {
            juce::String text = "-";

            // Stored values are matched by band label rather than position, and a measured band
            // absent from the stored metadata shows "-".
            for (const auto& kept : in.stored.bands)
                if (kept.band == fresh.band)
                    text = number (kept.*member);

            out << column (text, 11);
        }

        out << "\n  " << column ("", 9) << column ("measured", 9);

        // Trimming drops the blank mark, so a matching value stands alone and a differing one ends
        // in *.
        for (const auto& fresh : in.measured.bands)
            out << column (number (fresh.*member) + mark (in, juce::String (fresh.band) + "." + key).trim(), 11);

        out << "\n";
    }
}

void printText (const RoomInspection& in, const juce::File& file, std::ostream& out)
{
    printSummary (in, file, out);
    printBands (in, out);
    out << "\n  taps  stored    " << pointsText (in.stored.taps, " s", "") << "\n"
        << "        measured  " << pointsText (in.measured.taps, " s", "") << " " << mark (in, "taps") << "\n"
        << "  tone  " << in.stored.tone.size() << " points stored, " << in.measured.tone.size()
        << " measured, largest level difference " << number (largestToneDifference (in)) << " dB "
        << mark (in, "tone") << "\n\n";

    // With no differences, the whole stored metadata agrees with the fresh analysis within the
    // comparison margins.
    if (in.differences.isEmpty())
        out << "The stored metadata matches the audio.\n";
    else
        out << in.differences.size() << (in.differences.size() == 1 ? " difference" : " differences")
            << " (marked *): " << in.differences.joinIntoString (", ") << "\n";
}

void writeAnalysis (roomfile::JsonText& json, const ekkora::RoomAnalysis& analysis, const juce::String& grade)
{
    // Stored and measured objects get the same keys, so a script can compare them key by key. The
    // grade is passed in because the two grades come from different fields.
    json.beginObject().key ("rt60_mid").value (analysis.rt60Mid).key ("inr_mid_db").value (analysis.inrMidDb)
        .key ("grade").value (grade.toStdString()).key ("bands");
    roomfile::writeBands (json, analysis.bands);
    json.key ("taps");
    roomfile::writeTaps (json, analysis.taps);
    json.key ("tone");
    roomfile::writeTone (json, analysis.tone);
    json.endObject();
}

void printJson (const RoomInspection& in, const juce::File& file, std::ostream& out)
{
    roomfile::JsonText json;
    // seconds is the frame count over the sample rate, written as a floating-point number.
    json.beginObject()
        .key ("file").value (file.getFullPathName().toStdString())
        .key ("name").value (in.room.name.toStdString())
        .key ("type").value (in.room.type.toStdString())
        .key ("sample_rate").value (in.room.sampleRate)
        .key ("channels").value (in.room.audio.getNumChannels())
        .key ("seconds").value (in.room.audio.getNumSamples() / in.room.sampleRate)
        .key ("stored");
    writeAnalysis (json, in.stored, in.room.grade);
    json.key ("measured");
    writeAnalysis (json, in.measured, in.measuredGrade);
    // The difference keys are the same strings the text output marks with *.
    json.key ("differences").beginArray();

    for (const auto& difference : in.differences)
        json.value (difference.toStdString());

    json.endArray().endObject();
    out << json.text() << "\n";
}
} // namespace

juce::String inspectUsage()
{
    return "Usage: ekkora-room inspect ROOM.ekkora [--json]\n"
           "Prints the room's stored metadata beside a fresh analysis of its audio (ISO 3382-1 octave bands,\n"
           "rt60_mid, mid-band INR and the grade it gives, taps, tone curve); values that differ beyond the\n"
           "file's rounding are marked with *. --json prints one JSON object instead, with the keys that\n"
           "differ under \"differences\".";
}

int runInspectCommand (const juce::StringArray& args, std::ostream& out, std::ostream& errors)
{
    CommandLine line;
    juce::String error;

    // One file argument and a single switch, --json.
    if (! parseCommandLine (args, { 1, {}, { "--json" } }, line, error))
        return reportFailure (errors, error, exitcode::wrongUsage);

    const auto file = fileArgument (line.files[0]);
    RoomInspection inspection;
    bool inspected = false;
    {
        // The progress display is scoped to the analysis so it ends before the report is printed.
        TerminalProgress progress ("Analysing");
        inspected = inspectRoomFile (file, inspection, error, [&] (double done) { progress.update (done); });
    }

    if (! inspected)
        return reportFailure (errors, error, exitcode::failed);

    if (line.has ("--json"))
        printJson (inspection, file, out);
    else
        printText (inspection, file, out);

    return exitcode::ok;
}
