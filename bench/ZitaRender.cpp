// zita-render <input.wav> <response.wav> <output.wav>: convolves a stereo input with a stereo
// response (left with left, right with right) in blocks of 512 through zita-convolver, the tail
// included. The peer of ekkora-render in the memory comparison.
#include "FloatWave.h"

#include <zita-convolver.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <thread>

int main (int argc, char** argv)
{
    constexpr uint32_t block = 512;
    FloatWave input, response;

    if (argc != 4 || ! readFloatWave (argv[1], input) || ! readFloatWave (argv[2], response) || input.channels.size() != 2
        || response.channels.size() != 2)
    {
        std::fprintf (stderr, "usage: zita-render <stereo input.wav> <stereo response.wav> <output.wav>\n");
        return 2;
    }

    const auto length = (uint32_t) response.channels[0].size();
    Convproc engine;

    if (engine.configure (2, 2, length, block, block, Convproc::MAXPART, 0.0f) != 0)
        return 1;

    for (uint32_t c = 0; c < 2; ++c)
        engine.impdata_create (c, c, 1, response.channels[c].data(), 0, (int32_t) length);

    engine.start_process (0, SCHED_OTHER);

    const size_t inputLength = input.channels[0].size();
    const size_t total = inputLength + length;
    FloatWave output;
    output.sampleRate = input.sampleRate;
    output.channels.assign (2, std::vector<float> (total));

    for (size_t position = 0; position < total; position += block)
    {
        const size_t count = std::min<size_t> (block, total - position);

        for (uint32_t c = 0; c < 2; ++c)
        {
            float* in = engine.inpdata (c);
            std::fill (in, in + block, 0.0f);

            if (position < inputLength)
                std::copy_n (input.channels[c].begin() + (long) position, std::min (count, inputLength - position), in);
        }

        engine.process (true);

        for (uint32_t c = 0; c < 2; ++c)
            std::copy_n (engine.outdata (c), count, output.channels[c].begin() + (long) position);
    }

    engine.stop_process();

    while (! engine.check_stop())
        sched_yield();

    // A partition thread marks itself idle just before its last semaphore post; let it leave first.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    engine.cleanup();
    return writeFloatWave (argv[3], output) ? 0 : 1;
}
