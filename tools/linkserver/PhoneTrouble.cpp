/*
 * Builds the phone page's fault form and turns each of its posts into a planted fault. The two
 * Choice tables feed both the form's options and the labels used when faults are listed or noted,
 * so a choice reads the same in the form, the list and the note. The form's fields are packed into
 * the JSON that parseFault checks before FaultPlan::add, so the form plants only what parseFault
 * accepts.
 */
#include "PhoneTrouble.h"

#include "HtmlPages.h"
#include "HttpReplies.h"
#include "JsonValues.h"
#include "RequestKinds.h"

namespace
{
// One form option: value is what the form posts, label is what a person reads.
struct Choice
{
    const char* value;
    const char* label;
};

// What Ekkora sends, as a person knows it from the window.
const Choice requests[] = {
    { requestKind::makeCode, "Ekkora makes a code to show" },
    { requestKind::pollCode, "Ekkora asks whether its code was taken" },
    { requestKind::claimCode, "Ekkora claims a code typed into it" },
    { requestKind::listRooms, "Ekkora lists the phone's rooms" },
    { requestKind::downloadRoom, "Ekkora downloads a room" },
    { requestKind::feed, "Ekkora loads the community" },
    { requestKind::importRoom, "Ekkora adds a community room" },
    { "", "any request" },
};

// The values are the fault kinds that plantFaultFromForm hands to parseFault; the labels only
// describe them.
const Choice faultKinds[] = {
    { "status", "an error status, with the sentence below when there is one" },
    { "malformed", "JSON that stops half-way" },
    { "huge", "a body far too large" },
    { "hang", "no answer at all, until the faults are cleared" },
    { "trickle", "the answer, four bytes a second" },
    { "cutOff", "half the answer, then the connection closes" },
    { "redirect", "a redirect to another server" },
    { "revoked", "\"your phone unlinked this plugin\"" },
};

// count is deduced from the array, so adding an entry to either table adds an option with no other
// change.
template <size_t count>
juce::String select (const char* name, const Choice (&choices)[count])
{
    juce::String html = "<select name=\"" + juce::String (name) + "\">";

    for (const auto& choice : choices)
        html << "<option value=\"" << choice.value << "\">" << escapedForHtml (choice.label) << "</option>";

    return html + "</select>";
}

// Falls back to the raw value when nothing matches: a fault on roomPage, which has no entry in
// requests, is listed as "roomPage".
template <size_t count>
juce::String labelOf (const Choice (&choices)[count], const juce::String& value)
{
    for (const auto& choice : choices)
        if (value == choice.value)
            return choice.label;

    return value;
}

juce::String waitingList (const FaultPlan& faults)
{
    juce::String items;
    const auto described = faults.describe();

    // A description without a "faults" array leaves items empty, which gives the "Nothing is
    // planted." paragraph.
    if (const auto* list = described["faults"].getArray())
        for (const auto& fault : *list)
        {
            // 0 means until cleared, so 0 reads "every time", 1 "1 time" and 3 "3 times".
            const int times = fault["times"];
            items << "<li>" << escapedForHtml (labelOf (requests, fault["request"].toString())) << ": "
                  << escapedForHtml (labelOf (faultKinds, fault["fault"].toString())) << ", "
                  << (times == 0 ? juce::String ("every time") : juce::String (times) + (times == 1 ? " time" : " times"))
                  << "</li>\n";
        }

    return items.isEmpty() ? juce::String ("<p>Nothing is planted.</p>") : "<ul>\n" + items + "</ul>";
}
} // namespace

juce::String troubleSection (const FaultPlan& faults)
{
    // The number field's minimum 0 and default 1 match the meaning of 0 as until cleared.
    return "<section><h2>Make something go wrong</h2>\n"
           "<p>The next time</p>\n<form method=\"post\" action=\"/phone/faults\">"
           + select ("request", requests) + "<br>gets " + select ("fault", faultKinds)
           + "<br><input name=\"error\" value=\"Back in a minute.\" placeholder=\"no sentence\"> "
             "<input name=\"times\" type=\"number\" min=\"0\" value=\"1\" style=\"width:4em\"> times (0: until cleared) "
             "<button type=\"submit\">Plant</button></form>\n"
           + waitingList (faults)
           + "<form class=\"inline\" method=\"post\" action=\"/phone/faults/clear\">"
             "<button type=\"submit\">Clear the faults</button></form></section>";
}

juce::String plantFaultFromForm (FaultPlan& faults, const httplib::Request& request)
{
    const auto kind = parameterOf (request, "fault");
    auto* json = new juce::DynamicObject();
    json->setProperty ("request", parameterOf (request, "request"));
    json->setProperty ("fault", kind);
    // getIntValue turns an empty or non-numeric field into 0, the form's "until cleared".
    json->setProperty ("times", parameterOf (request, "times").getIntValue());

    // Only a status fault carries the sentence, trimmed; one typed with any other kind is dropped.
    if (kind == "status")
        json->setProperty ("error", parameterOf (request, "error").trim());

    // Somewhere the installation never follows to: it keeps its requests on their own server.
    if (kind == "redirect")
        json->setProperty ("location", "https://elsewhere.example/");

    Fault fault;
    juce::String error;

    // On failure parseFault's sentence becomes the page's note and the plan is left as it was.
    if (! parseFault (juce::var (json), fault, error))
        return error;

    faults.add (fault);
    return "Planted: " + labelOf (requests, fault.request) + " gets " + labelOf (faultKinds, kind) + ".";
}
