/*
 * Holds the planted faults in one vector behind a mutex that every request thread shares. Each
 * request takes the first matching fault through meet(), and clear() bumps a counter that hanging
 * requests poll.
 */
#include "FaultPlan.h"

#include "JsonValues.h"

int FaultPlan::add (Fault fault)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Ids start at 1 and keep rising across clear(), so no id ever names two faults.
    fault.id = nextId++;
    faults.push_back (fault);
    return fault.id;
}

std::optional<Fault> FaultPlan::meet (const juce::String& requestKind, const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (lock);

    for (auto fault = faults.begin(); fault != faults.end(); ++fault)
    {
        if (! fault->matches (requestKind, path))
            continue;

        const auto met = *fault;

        // A count of 1 is the last use and removes the fault; a count of zero or less is never
        // used up.
        if (fault->times == 1)
            faults.erase (fault);
        else if (fault->times > 1)
            --fault->times;

        return met;
    }

    return std::nullopt;
}

void FaultPlan::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    faults.clear();
    ++clearCount;
}

int FaultPlan::clearings() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return clearCount;
}

juce::var FaultPlan::describe() const
{
    const std::lock_guard<std::mutex> guard (lock);
    juce::Array<juce::var> list;

    for (const auto& fault : faults)
        list.add (faultJson (fault));

    return jsonObject ({ { "faults", list } });
}
