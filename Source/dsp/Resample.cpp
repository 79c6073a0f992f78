#include "dsp/Resample.h"

#include "dsp/Constants.h"
#include "dsp/FunctionClones.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

// The result is defined by a plain sum over a Hann-windowed sinc at each output position
// p = i × step. Evaluating that sum naively costs a sine and a cosine per tap, which made room
// builds slow, so two faster evaluations of the same sum are used; both agree with the plain
// formula to about 1e-14 of the signal's level:
//
// - When the step is a ratio a / b of small integers (every sample-rate pair we meet and every
//   whole-percent size), the fractional position repeats with period b, so the kernel is
//   tabulated once per phase. Because i × step in floating point drifts slightly from the exact
//   i × a / b, each output adds the kernel's slope times that drift (a first-order correction;
//   the drift stays below 1e-8 samples, so the second-order term is far below rounding).
// - Otherwise each tap's sine and cosine come from one pair per output and tables over the whole
//   tap offsets, by the angle-addition formulas; only a tap within a hair of the output position,
//   where sin(x) / x needs the sine to full relative precision, is evaluated as written.
namespace ekkora
{
namespace
{

// A table of more entries than this costs more memory than the job deserves.
constexpr std::size_t maxTableEntries = std::size_t { 1 } << 18;

// The largest drift of i × step from the exact rational position that the first-order
// correction may be asked to cover.
constexpr double maxPositionDrift = 1.0e-8;

struct Kernel
{
    double cutoff;
    double halfWidth;

    double sinc (double u) const
    {
        if (std::abs (u) < 1e-12)
            return 1.0;

        return std::sin (pi * u) / (pi * u);
    }

    double value (double distance) const
    {
        const double window = 0.5 * (1.0 + std::cos (pi * distance / halfWidth));
        return cutoff * sinc (cutoff * distance) * window;
    }

    // d/d(distance) of value().
    double slope (double distance) const
    {
        const double u = cutoff * distance;
        const double window = 0.5 * (1.0 + std::cos (pi * distance / halfWidth));
        const double windowSlope = -0.5 * pi / halfWidth * std::sin (pi * distance / halfWidth);
        const double sincSlope = std::abs (u) < 1e-12 ? 0.0 : cutoff * (std::cos (pi * u) - sinc (u)) / u;

        return cutoff * (sincSlope * window + sinc (u) * windowSlope);
    }
};

std::size_t outputLength (std::size_t inputLength, double step)
{
    const double count = std::floor (static_cast<double> (inputLength - 1) / step) + 1.0;

    // A tiny step asks for more samples than memory can hold; the double would not even fit the
    // size type, so fail the way any other oversized allocation fails.
    if (count >= static_cast<double> (std::vector<double>().max_size()))
        throw std::bad_alloc();

    return static_cast<std::size_t> (count);
}

// The input samples j that reach position p: g − H + 1 ≤ j ≤ g + H (g = floor(p)), inside the
// input, and strictly less than H away. Empty when last < first.
struct TapRange
{
    std::size_t first = 0;
    std::size_t last = 0;

    bool empty() const { return last < first; }
};

TapRange tapsReaching (double p, double halfWidth, std::size_t inputLength)
{
    const double g = std::floor (p);
    TapRange range;
    range.first = static_cast<std::size_t> (std::max (g - halfWidth + 1.0, 0.0));
    range.last = static_cast<std::size_t> (std::min (g + halfWidth, static_cast<double> (inputLength - 1)));

    // Only the outermost taps can sit exactly H away, after rounding of p − j.
    while (range.first <= range.last && std::abs (p - static_cast<double> (range.first)) >= halfWidth)
        ++range.first;

    while (range.last >= range.first && std::abs (p - static_cast<double> (range.last)) >= halfWidth)
    {
        if (range.last == 0)
            return { 1, 0 };

        --range.last;
    }

    return range;
}

// step ≈ numerator / denominator.
struct Ratio
{
    std::uint64_t numerator;
    std::uint64_t denominator;
};

std::optional<Ratio> smallRatioFor (double step, std::size_t outputs, double halfWidth)
{
    if (halfWidth > 4096.0 || step > 1.0e6)
        return std::nullopt;

    const auto entriesPerPhase = static_cast<std::size_t> (2.0 * halfWidth) + 1;
    // The table must cost clearly less than the outputs it serves.
    const std::size_t maxDenominator = std::min (maxTableEntries / entriesPerPhase, outputs / 4);

    for (std::uint64_t b = 1; b <= maxDenominator; ++b)
    {
        const double a = std::round (step * static_cast<double> (b));

        if (a < 1.0)
            continue;

        const double residual = std::abs (std::fma (step, static_cast<double> (b), -a)) / static_cast<double> (b);

        if (residual * static_cast<double> (outputs) <= maxPositionDrift)
            return Ratio { static_cast<std::uint64_t> (a), b };
    }

    return std::nullopt;
}

// Kernel values and slopes for every phase r / b, tap distances r / b + H − e for e = 0 … 2H, so
// that e runs with the input index. Entries H or more away stay zero: the window is zero there, and
// a tap that the drift brings just inside the kernel still gets a window of exactly zero, since
// cos(π − x) rounds to −1 for any x below 1e-7.
class PhaseTable
{
public:
    PhaseTable (const Kernel& kernel, std::uint64_t phases)
        : width (static_cast<std::size_t> (2.0 * kernel.halfWidth) + 1),
          values (width * phases, 0.0),
          slopes (width * phases, 0.0)
    {
        for (std::uint64_t r = 0; r < phases; ++r)
        {
            const double fraction = static_cast<double> (r) / static_cast<double> (phases);

            for (std::size_t e = 0; e < width; ++e)
            {
                const double distance = fraction + kernel.halfWidth - static_cast<double> (e);

                if (std::abs (distance) >= kernel.halfWidth)
                    continue;

                values[r * width + e] = kernel.value (distance);
                slopes[r * width + e] = kernel.slope (distance);
            }
        }
    }

    const double* valuesFor (std::uint64_t phase) const { return values.data() + phase * width; }
    const double* slopesFor (std::uint64_t phase) const { return slopes.data() + phase * width; }

private:
    std::size_t width;
    std::vector<double> values, slopes;
};

// Σ x[t]·a[t] (and Σ x[t]·b[t]) over count taps: the bulk of the cost of an output. Written
// with explicit four-double vectors and independent accumulators, because the compiler will
// neither reorder a floating-point sum nor vectorise the plain loop well; on x86 a second copy for
// AVX2 is chosen when the processor has it.
// GCC and clang both build the vector type.
using Quad = double __attribute__ ((vector_size (32)));

// Vectors pass by reference only: by value they would change calling conventions between the two
// copies of the callers.
inline void load (Quad& v, const double* p)
{
    std::memcpy (&v, p, sizeof v);
}

inline double lanesAdded (const Quad& v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

EKKORA_CLONES_FOR_AVX2
double dotProduct (const double* x, const double* a, std::size_t count)
{
    std::size_t t = 0;
    Quad x0, x1, a0 {}, a1 {}, w0, w1;

    for (; t + 8 <= count; t += 8)
    {
        load (x0, x + t), load (x1, x + t + 4), load (w0, a + t), load (w1, a + t + 4);
        a0 += x0 * w0;
        a1 += x1 * w1;
    }

    a0 += a1;
    double sum = lanesAdded (a0);

    for (; t < count; ++t)
        sum += x[t] * a[t];

    return sum;
}

EKKORA_CLONES_FOR_AVX2
void twoDotProducts (const double* x, const double* a, const double* b, std::size_t count, double& sumA, double& sumB)
{
    Quad x0, x1, a0 {}, a1 {}, b0 {}, b1 {}, w0, w1, v0, v1;
    std::size_t t = 0;

    for (; t + 8 <= count; t += 8)
    {
        load (x0, x + t), load (x1, x + t + 4);
        load (w0, a + t), load (w1, a + t + 4), load (v0, b + t), load (v1, b + t + 4);
        a0 += x0 * w0;
        a1 += x1 * w1;
        b0 += x0 * v0;
        b1 += x1 * v1;
    }

    a0 += a1;
    b0 += b1;
    sumA = lanesAdded (a0);
    sumB = lanesAdded (b0);

    for (; t < count; ++t)
    {
        sumA += x[t] * a[t];
        sumB += x[t] * b[t];
    }
}

void resampleByPhaseTable (const std::vector<double>& x, double step, const Kernel& kernel, Ratio ratio, std::vector<double>& y)
{
    const PhaseTable table (kernel, ratio.denominator);
    const auto halfWidth = static_cast<std::int64_t> (kernel.halfWidth);
    const auto lastInput = static_cast<std::int64_t> (x.size()) - 1;
    const auto wholeStep = static_cast<std::int64_t> (ratio.numerator / ratio.denominator);
    const std::uint64_t phaseStep = ratio.numerator % ratio.denominator;
    const double phases = static_cast<double> (ratio.denominator);
    std::int64_t whole = 0; // exact position i × a / b = whole + phase / b
    std::uint64_t phase = 0;

    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const double p = static_cast<double> (i) * step;
        const double drift = (p - static_cast<double> (whole)) - static_cast<double> (phase) / phases;

        // The taps less than H from the exact position. Where the drift moves p across a whole
        // sample, the formula's own reach differs by a tap exactly H away, whose weight is zero.
        const std::int64_t first = std::max<std::int64_t> (whole - halfWidth + 1, 0);
        const std::int64_t last = std::min (whole + halfWidth, lastInput);

        if (first <= last)
        {
            // Entry e of a phase row is input index whole − H + e.
            const auto offset = static_cast<std::size_t> (first - (whole - halfWidth));
            double sum = 0.0, slopeSum = 0.0;
            twoDotProducts (x.data() + first, table.valuesFor (phase) + offset, table.slopesFor (phase) + offset,
                            static_cast<std::size_t> (last - first + 1), sum, slopeSum);
            y[i] = sum + drift * slopeSum;
        }

        whole += wholeStep;
        phase += phaseStep;

        if (phase >= ratio.denominator)
        {
            phase -= ratio.denominator;
            ++whole;
        }
    }
}

// For any step: with f = p − floor(p) and k = floor(p) − j, the sinc's and the window's angles are
// angle(f) + angle(k), so one sine-cosine pair per output and tables over k give every tap by the
// angle-addition formulas, each to full precision (no error builds up from tap to tap).
class AngleTables
{
public:
    AngleTables (const Kernel& kernel, std::size_t inputLength)
        // k never exceeds the input's length either, which bounds the tables for huge steps.
        : reach (static_cast<std::size_t> (std::min (kernel.halfWidth, static_cast<double> (inputLength)))),
          sincSin (2 * reach + 1), sincCos (2 * reach + 1), windowSin (2 * reach + 1), windowCos (2 * reach + 1)
    {
        for (std::size_t e = 0; e < sincSin.size(); ++e)
        {
            const double k = static_cast<double> (reach) - static_cast<double> (e);
            sincSin[e] = std::sin (pi * kernel.cutoff * k);
            sincCos[e] = std::cos (pi * kernel.cutoff * k);
            windowSin[e] = std::sin (pi * k / kernel.halfWidth);
            windowCos[e] = std::cos (pi * k / kernel.halfWidth);
        }
    }

    // Entry e holds k = reach − e, so a run of taps reads forwards.
    std::size_t reach;
    std::vector<double> sincSin, sincCos, windowSin, windowCos;
};

// Kernel weights of the taps first … last for the output at p, into weights[0 …]; the loop is
// vectorised, the wider the better.
EKKORA_CLONES_FOR_AVX2
void weightsByAngleAddition (double p, const Kernel& kernel, const AngleTables& tables, TapRange taps, double* weights)
{
    const double g = std::floor (p), f = p - g;
    const double sinF = std::sin (pi * kernel.cutoff * f), cosF = std::cos (pi * kernel.cutoff * f);
    const double sinW = std::sin (pi * f / kernel.halfWidth), cosW = std::cos (pi * f / kernel.halfWidth);
    // A 32-bit tap counter converts to double in vector registers; no kernel is that wide.
    const auto count = static_cast<int> (taps.last - taps.first + 1);
    // k = g − j falls by one per tap.
    const double firstK = g - static_cast<double> (taps.first);
    const auto offset = static_cast<std::ptrdiff_t> (tables.reach) - static_cast<std::ptrdiff_t> (firstK);
    const double* sincSin = tables.sincSin.data() + offset;
    const double* sincCos = tables.sincCos.data() + offset;
    const double* windowSin = tables.windowSin.data() + offset;
    const double* windowCos = tables.windowCos.data() + offset;

    for (int t = 0; t < count; ++t)
    {
        const double distance = f + (firstK - static_cast<double> (t));
        const double sine = sinF * sincCos[t] + cosF * sincSin[t];
        const double window = 0.5 * (1.0 + (cosW * windowCos[t] - sinW * windowSin[t]));
        weights[t] = sine / (pi * distance) * window;
    }

    // Next to the centre sin(x) / x needs the sine to full relative precision, which the sum of
    // two products cannot give; there (at most a tap or two) the kernel is evaluated as written.
    const double nearCentre = 1e-3 / kernel.cutoff;
    const double from = std::max (std::ceil (p - nearCentre), static_cast<double> (taps.first));
    const double to = std::min (std::floor (p + nearCentre), static_cast<double> (taps.last));

    for (double j = from; j <= to; j += 1.0)
        weights[static_cast<std::size_t> (j) - taps.first] = kernel.value (p - j);
}

void resampleByAngleAddition (const std::vector<double>& x, double step, const Kernel& kernel, std::vector<double>& y)
{
    const AngleTables tables (kernel, x.size());
    std::vector<double> weights (2 * tables.reach + 1);

    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const double p = static_cast<double> (i) * step;
        const auto taps = tapsReaching (p, kernel.halfWidth, x.size());

        if (taps.empty())
            continue;

        weightsByAngleAddition (p, kernel, tables, taps, weights.data());
        y[i] = dotProduct (x.data() + taps.first, weights.data(), taps.last - taps.first + 1);
    }
}
} // namespace

std::vector<double> resample (const std::vector<double>& x, double step)
{
    // An infinite step would put the first output at 0 × ∞ and leave a kernel of no width.
    if (! (step > 0.0) || ! std::isfinite (step) || x.empty())
        return {};

    const double cutoff = std::min (1.0 / step, 1.0);
    const Kernel kernel { cutoff, std::ceil (32.0 / cutoff) };
    std::vector<double> y (outputLength (x.size(), step));

    if (const auto ratio = smallRatioFor (step, y.size(), kernel.halfWidth))
        resampleByPhaseTable (x, step, kernel, *ratio, y);
    else
        resampleByAngleAddition (x, step, kernel, y);

    return y;
}

} // namespace ekkora
