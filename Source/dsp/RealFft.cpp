#include "dsp/RealFft.h"

#include <fftw3.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace ekkora
{

namespace
{
// FFTW's planner is not reentrant; executing plans is.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

const RealFft& RealFft::ofSize (int size)
{
    if (size < 2 || (size & (size - 1)) != 0)
        throw std::invalid_argument ("transform size must be a power of two");

    // Never destroyed: a static map would delete the transforms at exit while their FFTW plans leak,
    // and an audio thread still running then would find them gone.
    static auto& plans = *new std::map<int, std::unique_ptr<RealFft>>();
    const std::lock_guard<std::mutex> lock (plannerLock());
    auto& plan = plans[size];

    if (plan == nullptr)
        plan.reset (new RealFft (size));

    return *plan;
}

RealFft::RealFft (int size) : length (size)
{
    // Estimated rather than measured plans: measuring takes up to seconds per size and picks a
    // different plan on every run, while the estimate is instant, repeatable and within a few
    // percent at the sizes the convolver uses.
    auto* signal = fftwf_alloc_real ((size_t) size);
    auto* spectrum = fftwf_alloc_complex ((size_t) size / 2 + 1);
    forwardPlan = fftwf_plan_dft_r2c_1d (size, signal, spectrum, FFTW_ESTIMATE);
    inversePlan = fftwf_plan_dft_c2r_1d (size, spectrum, signal, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    fftwf_free (spectrum);
    fftwf_free (signal);

    if (forwardPlan == nullptr || inversePlan == nullptr)
        throw std::runtime_error ("FFTW could not plan a real transform");
}

void RealFft::forward (const float* signal, float* spectrum) const noexcept
{
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (forwardPlan), const_cast<float*> (signal),
                           reinterpret_cast<fftwf_complex*> (spectrum));
}

void RealFft::inverse (float* spectrum, float* signal) const noexcept
{
    fftwf_execute_dft_c2r (static_cast<fftwf_plan> (inversePlan), reinterpret_cast<fftwf_complex*> (spectrum), signal);
}

} // namespace ekkora
