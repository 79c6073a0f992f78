#pragma once

// One biquad section in transposed direct form II, in double precision, with its state for two
// channels. The coefficients are normalised (a0 = 1); a fresh section passes the signal unchanged.
struct ShelfFilter
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1[2] = { 0.0, 0.0 };
    double s2[2] = { 0.0, 0.0 };

    // Audio thread. Takes cookbook coefficients as written and divides them by a0; the state is
    // kept so that a new setting continues the signal rather than restarting it.
    void setCoefficients (double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
    {
        b0 = nb0 / na0;
        b1 = nb1 / na0;
        b2 = nb2 / na0;
        a1 = na1 / na0;
        a2 = na2 / na0;
    }

    // Audio thread.
    void resetState() noexcept
    {
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0;
    }

    // Audio thread.
    double process (int channel, double x) noexcept
    {
        const double y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return y;
    }
};
