/*
 * Converts faults between the JSON a test posts or reads and the Fault struct, and decides whether
 * a fault applies to a request. parseFault fills in defaults for missing fields, then checks the
 * combination. faultJson writes every field back, whatever the kind.
 */
#include "Fault.h"

#include "JsonValues.h"
#include "RequestKinds.h"

#include <array>
#include <utility>

namespace
{
// One table serves both directions; a new FaultKind needs an entry and a larger size here, or it
// can be neither parsed nor named.
const std::array<std::pair<FaultKind, const char*>, 8> kindNames { {
    { FaultKind::status, "status" },
    { FaultKind::malformed, "malformed" },
    { FaultKind::huge, "huge" },
    { FaultKind::hang, "hang" },
    { FaultKind::trickle, "trickle" },
    { FaultKind::cutOff, "cutOff" },
    { FaultKind::redirect, "redirect" },
    { FaultKind::revoked, "revoked" },
} };

bool kindNamed (const juce::String& name, FaultKind& kind)
{
    for (const auto& [candidate, candidateName] : kindNames)
        if (name == candidateName)
        {
            kind = candidate;
            return true;
        }

    return false;
}

juce::String nameOf (FaultKind kind)
{
    for (const auto& [candidate, name] : kindNames)
        if (candidate == kind)
            return name;

    // Reached only for a kind missing from the table, which then shows as an empty name.
    return {};
}

bool fail (juce::String& error, const juce::String& sentence)
{
    error = sentence;
    return false;
}

bool checkValues (const Fault& fault, juce::String& error)
{
    // An empty request kind means any request, so only non-empty names are checked.
    if (fault.request.isNotEmpty() && ! isRequestKind (fault.request))
        return fail (error, "\"" + fault.request + "\" is no request kind.");

    if (fault.times < 0)
        return fail (error, "\"times\" can't be negative.");

    // Only the kinds that use status are range-checked, so a hang with status 42 still passes.
    if (fault.kind == FaultKind::status && (fault.status < 100 || fault.status > 599))
        return fail (error, "\"status\" must be between 100 and 599.");

    if (fault.kind == FaultKind::redirect && (fault.status < 300 || fault.status > 399))
        return fail (error, "A redirect's \"status\" must be between 300 and 399.");

    if (fault.kind == FaultKind::redirect && fault.location.isEmpty())
        return fail (error, "A redirect needs a \"location\".");

    if (fault.kind == FaultKind::huge && fault.bytes <= 0)
        return fail (error, "\"bytes\" must be above 0.");

    if (fault.kind == FaultKind::trickle && fault.bytesPerSecond <= 0)
        return fail (error, "\"bytesPerSecond\" must be above 0.");

    return true;
}
} // namespace

bool Fault::matches (const juce::String& requestKind, const juce::String& path) const
{
    // Both filters are optional: request "downloadRoom" with an empty prefix meets every download,
    // whatever its path.
    return (request.isEmpty() || request == requestKind) && (pathPrefix.isEmpty() || path.startsWith (pathPrefix));
}

bool parseFault (const juce::var& json, Fault& fault, juce::String& error)
{
    if (! json.isObject())
        return fail (error, "Send the fault as a JSON object.");

    if (! kindNamed (json["fault"].toString(), fault.kind))
        return fail (error, "\"fault\" must name a fault, such as \"status\" or \"hang\".");

    fault.request = json["request"].toString();
    fault.pathPrefix = json["path"].toString();
    // A missing times gives 1; a value that converts to 0 means every matching request until
    // cleared.
    fault.times = json.hasProperty ("times") ? static_cast<int> (json["times"]) : 1;
    fault.status = json.hasProperty ("status") ? static_cast<int> (json["status"])
                                               : (fault.kind == FaultKind::redirect ? 302 : 500);
    fault.error = json["error"].toString();
    // When absent, bytes and bytesPerSecond keep what fault already holds; for a fresh Fault that
    // is 300 MiB and 4 bytes a second.
    fault.bytes = json.hasProperty ("bytes") ? static_cast<juce::int64> (json["bytes"]) : fault.bytes;
    fault.bytesPerSecond = json.hasProperty ("bytesPerSecond") ? static_cast<int> (json["bytesPerSecond"])
                                                               : fault.bytesPerSecond;
    fault.location = json["location"].toString();
    return checkValues (fault, error);
}

juce::var faultJson (const Fault& fault)
{
    return jsonObject ({ { "id", fault.id },
                         { "request", fault.request },
                         { "path", fault.pathPrefix },
                         { "fault", nameOf (fault.kind) },
                         { "times", fault.times },
                         { "status", fault.status },
                         { "error", fault.error },
                         { "bytes", fault.bytes },
                         { "bytesPerSecond", fault.bytesPerSecond },
                         { "location", fault.location } });
}
