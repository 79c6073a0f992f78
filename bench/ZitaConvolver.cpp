#include "ZitaConvolver.h"

#include <zita-convolver.h>

#include <sched.h>
#include <stdexcept>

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
}

ZitaConvolver::~ZitaConvolver()
{
    engine->stop_process();

    while (! engine->check_stop())
        sched_yield();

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
