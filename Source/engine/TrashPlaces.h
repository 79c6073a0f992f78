#pragma once

#include <atomic>
#include <iterator>

// Four places where the audio thread parks objects it has finished with, for the message thread
// to free on its timer: freeing memory is not the audio thread's business. A place goes from null to
// an object only by the audio thread's compare-exchange and back to null only by the message
// thread's exchange, so neither side frees what the other still uses.
template <typename Object>
class TrashPlaces
{
public:
    // Audio thread. False when all four places are taken: the caller must dispose of the object.
    bool park (Object* object) noexcept
    {
        for (auto& place : places)
        {
            Object* expected = nullptr;

            if (place.compare_exchange_strong (expected, object))
                return true;
        }

        return false;
    }

    // Message thread.
    void empty()
    {
        for (auto& place : places)
            delete place.exchange (nullptr);
    }

    std::atomic<Object*>& operator[] (int i) noexcept { return places[i]; }
    auto begin() noexcept { return std::begin (places); }
    auto end() noexcept { return std::end (places); }

private:
    std::atomic<Object*> places[4] { { nullptr }, { nullptr }, { nullptr }, { nullptr } };
};
