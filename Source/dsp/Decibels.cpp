#include "dsp/Decibels.h"

#include <cmath>

namespace ekkora
{

double dbPow (double power)
{
    // Written so that NaN fails the test and lands on the floor too.
    if (power > 1e-30)
        return 10.0 * std::log10 (power);

    return -300.0;
}

} // namespace ekkora
