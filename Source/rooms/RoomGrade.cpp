/*
 * Fixed thresholds, inclusive at the lower edge: exactly 45.0 dB gives "B".
 */
#include "RoomGrade.h"

std::string roomGradeForInr (double inrMidDb)
{
    if (inrMidDb >= 60.0)
        return "A";

    if (inrMidDb >= 45.0)
        return "B";

    return "C";
}
