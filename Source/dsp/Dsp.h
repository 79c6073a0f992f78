#pragma once

// The DSP toolkit: transforms, resampling, decibels, minimum phase and tone curves on standard
// vectors of doubles. Nothing here uses the framework, and none of it belongs on the audio thread.
#include "dsp/Decibels.h"
#include "dsp/Fft.h"
#include "dsp/MinimumPhase.h"
#include "dsp/Resample.h"
#include "dsp/ToneCurve.h"
