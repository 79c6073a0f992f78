#pragma once

#include "dsp/Biquad.h"

// One shelf section of the tone control with its state for two channels; a fresh one passes the
// signal unchanged.
struct ShelfFilter
{
    ekkora::Biquad section;
    ekkora::Biquad::State state[2];

    // Audio thread. Takes cookbook coefficients as written; the state is kept so that a new setting
    // continues the signal rather than restarting it.
    void setCoefficients (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
    {
        section = ekkora::Biquad::normalised (b0, b1, b2, a0, a1, a2);
    }

    // Audio thread.
    void resetState() noexcept
    {
        state[0] = state[1] = {};
    }

    // Audio thread.
    double process (int channel, double x) noexcept { return section.process (x, state[channel]); }
};
