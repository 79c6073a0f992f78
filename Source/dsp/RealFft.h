#pragma once

namespace ekkora
{

// A real transform of one power-of-two size, planned once per process with FFTW. Signals are size
// floats; spectra are size / 2 + 1 interleaved (re, im) pairs. Every array handed in must be
// 64-byte aligned, and input and output must not overlap: the plan is made for exactly that shape,
// which keeps FFTW from reaching for scratch memory while it runs.
class RealFft
{
public:
    // Any thread but the audio thread: the first call for a size plans it (a few milliseconds) under
    // a lock; the plan then lives as long as the process. size must be a power of two, at least 2.
    static const RealFft& ofSize (int size);

    int size() const noexcept { return length; }

    // Any thread, the audio thread included: no allocation, no lock. Unscaled.
    void forward (const float* signal, float* spectrum) const noexcept;

    // Any thread, the audio thread included. Unscaled (a round trip multiplies by size); spectrum is
    // overwritten.
    void inverse (float* spectrum, float* signal) const noexcept;

    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

private:
    explicit RealFft (int size);

    int length;
    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;
};

} // namespace ekkora
