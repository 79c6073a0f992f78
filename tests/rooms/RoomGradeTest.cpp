/*
 * Checks that roomGradeForInr gives A from 60 dB up, B from 45 dB to just below 60, and C below 45
 * or for NaN.
 */
#include "rooms/RoomGrade.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (RoomGrade, FollowsTheMidBandInrAtItsTwoThresholds)
{
    const std::pair<double, const char*> cases[] = {
        { 90.0, "A" }, { 60.0, "A" }, { 59.99, "B" }, { 45.0, "B" }, { 44.99, "C" }, { 10.0, "C" }, { -5.0, "C" },
        { std::nan (""), "C" },
    };

    for (const auto& [inr, grade] : cases)
        EXPECT_EQ (roomGradeForInr (inr), grade) << inr << " dB";
}
