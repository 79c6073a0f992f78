#pragma once

#include "FaultPlan.h"

#include <httplib.h>

// The phone page's "Make something go wrong" section: a form that plants one of the faults of
// POST /control/faults, so that a person can see by hand what Ekkora shows when a request fails.
// Request threads.

// The section: the form and the faults still waiting.
juce::String troubleSection (const FaultPlan& faults);

// Plants the fault the form describes and returns the page's note about it.
juce::String plantFaultFromForm (FaultPlan& faults, const httplib::Request& request);
