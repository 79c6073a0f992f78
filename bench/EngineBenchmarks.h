#pragma once

// processBlock in each mode beside zita-convolver on the same responses.
void registerEngineBenchmarks();
// Frees the processors they keep; before the framework shuts down.
void releaseEngineBenchmarks();
