#pragma once

#include "PluginProcessor.h"

// Sets a parameter as a host or the user would: through the parameter, in its own units.
inline void setParameter (EkkoraProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
