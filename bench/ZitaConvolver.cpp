#include "ZitaConvolver.h"

#include <zita-convolver.h>

#include <sched.h>
#include <chrono>
#include <stdexcept>
#include <thread>

ZitaConvolver::ZitaConvolver (const juce::AudioBuffer<float>& response, int block)
    : engine (std::make_unique<Convproc>()), blockSize (block)
{
    const auto length = (uint32_t) response.getNumSamples();
    const auto quantum = (uint32_t) juce::jmax (block, (int) Convproc::MINQUANT);
    const auto smallest = juce::jmax (quantum, (uint32_t) Convproc::MINPART);

    if (engine->configure (2, 2, length, quantum, smallest, Convproc::MAXPART, 0.0f) != 0)
        throw std::runtime_error ("zita-convolver refused the configuration");

    for (uint32_t c = 0; c < 2; ++c)
    {
        auto* data = const_cast<float*> (response.getReadPointer (juce::jmin ((int) c, response.getNumChannels() - 1)));
        engine->impdata_create (c, c, 1, data, 0, (int32_t) length);
    }

    if (engine->start_process (0, SCHED_OTHER) != 0)
        throw std::runtime_error ("zita-convolver did not start");

    // A partition thread that has not started yet counts as stopped, and would start after a stop
    // and wait forever; let every thread get going before the engine can be stopped.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
}

ZitaConvolver::~ZitaConvolver()
{
    engine->stop_process();

    while (! engine->check_stop())
        sched_yield();

    // A partition thread marks itself idle just before its last semaphore post; freeing the
    // partitions at once can pull that semaphore from under it. Give the threads time to leave.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    engine->cleanup();
}

void ZitaConvolver::process (juce::AudioBuffer<float>& block)
{
    for (int c = 0; c < 2; ++c)
        std::copy_n (block.getReadPointer (c), blockSize, engine->inpdata ((uint32_t) c));

    engine->process (true);

    for (int c = 0; c < 2; ++c)
        std::copy_n (engine->outdata ((uint32_t) c), blockSize, block.getWritePointer (c));
}
