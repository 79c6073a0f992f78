#pragma once

#include "Fault.h"

#include <mutex>
#include <optional>
#include <vector>

// The faults that tests asked for, met in the order they were added. Any thread.
class FaultPlan
{
public:
    int add (Fault fault); // returns the fault's id

    // The first fault that matches the request, counted as met once; nothing when none matches.
    std::optional<Fault> meet (const juce::String& requestKind, const juce::String& path);

    // Removes every fault; hanging requests see it through clearings().
    void clear();
    // How often the faults were cleared, so that a hanging request knows when to let go.
    int clearings() const;

    juce::var describe() const;

private:
    mutable std::mutex lock;
    std::vector<Fault> faults;
    int nextId = 1;
    int clearCount = 0;
};
