#pragma once

namespace ekkora
{
// One second-order section in transposed direct form II, in double precision, with normalised
// coefficients (a0 = 1). A default section passes the signal unchanged. Its state lives apart, so one
// section can run several channels. Any thread; process allocates nothing.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    struct State
    {
        double s1 = 0.0, s2 = 0.0;
    };

    // Coefficients as filter cookbooks write them, divided by a0.
    static Biquad normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    double process (double x, State& state) const noexcept
    {
        const double y = b0 * x + state.s1;
        state.s1 = b1 * x - a1 * y + state.s2;
        state.s2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace ekkora
