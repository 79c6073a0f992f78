#include "dsp/Decorrelate.h"

#include "dsp/Peak.h"

#include <cmath>

namespace ekkora
{
namespace
{
constexpr double allPassGain = 0.55;

// Schroeder all-pass in place. Below about 244 Hz the shortest delay rounds to zero samples; such a
// section has no memory to pass through, so it is left out rather than turned into a broken filter.
void allPass (std::vector<double>& signal, std::size_t delay)
{
    if (delay == 0)
        return;

    std::vector<double> memory (delay, 0.0);
    std::size_t index = 0;

    for (auto& sample : signal)
    {
        const double delayed = memory[index];
        const double w = allPassGain * delayed + sample;
        sample = -allPassGain * w + delayed;
        memory[index] = w;
        index = (index + 1) % delay;
    }
}

double crossfadeWeight (std::size_t i, std::size_t start, std::size_t length)
{
    if (i < start)
        return 0.0;

    if (i - start < length)
        return (double) (i - start) / (double) length;

    return 1.0;
}
} // namespace

std::vector<double> decorrelate (const std::vector<double>& x, double rate)
{
    auto diffused = x;

    for (double seconds : { 0.0041, 0.0067, 0.0093, 0.0131 })
        allPass (diffused, (std::size_t) (seconds * rate));

    const std::size_t fadeStart = ekkora::peakIndex (x.data(), x.size()) + (std::size_t) (0.02 * rate);
    const std::size_t fadeLength = (std::size_t) (0.005 * rate);

    std::vector<double> result (x.size());

    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double g = crossfadeWeight (i, fadeStart, fadeLength);
        result[i] = (1.0 - g) * x[i] + g * diffused[i];
    }

    return result;
}
} // namespace ekkora
