#pragma once

// Room builds, resampling beside libsoxr, and a whole room load.
void registerBuildBenchmarks();
void releaseBuildBenchmarks();
