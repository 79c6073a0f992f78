#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The reference the FFT convolver is held to: direct convolution in double precision, sharing no code
// with it.
namespace oracle
{
// The first outputLength samples of input convolved with response. Silent input samples are skipped,
// so a sparse input against a long response stays cheap.
inline std::vector<double> directConvolution (const std::vector<float>& input, const std::vector<float>& response,
                                              std::size_t outputLength)
{
    std::vector<double> output (outputLength, 0.0);

    for (std::size_t n = 0; n < input.size() && n < outputLength; ++n)
    {
        if (input[n] == 0.0f)
            continue;

        const double x = input[n];
        const auto reach = std::min (response.size(), outputLength - n);

        for (std::size_t k = 0; k < reach; ++k)
            output[n + k] += x * static_cast<double> (response[k]);
    }

    return output;
}
} // namespace oracle
