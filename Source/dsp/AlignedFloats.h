#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ekkora
{

// A fixed run of zeroed floats on a 64-byte boundary, the alignment the transforms are planned for
// and the widest vector loads want. Sized once; never reallocates.
class AlignedFloats
{
public:
    AlignedFloats() = default;

    explicit AlignedFloats (std::size_t count) : floats (allocate (count)), length (count) {}

    float* data() noexcept { return floats.get(); }
    const float* data() const noexcept { return floats.get(); }
    std::size_t size() const noexcept { return length; }
    float& operator[] (std::size_t i) noexcept { return floats.get()[i]; }
    float operator[] (std::size_t i) const noexcept { return floats.get()[i]; }

    // Any thread, the audio thread included.
    void clear() noexcept
    {
        if (length > 0)
            std::memset (floats.get(), 0, length * sizeof (float));
    }

private:
    struct Free
    {
        void operator() (float* p) const noexcept { std::free (p); }
    };

    static float* allocate (std::size_t count)
    {
        if (count == 0)
            return nullptr;

        const std::size_t bytes = (count * sizeof (float) + 63) / 64 * 64;
        auto* p = static_cast<float*> (std::aligned_alloc (64, bytes));

        if (p == nullptr)
            throw std::bad_alloc();

        std::memset (p, 0, bytes);
        return p;
    }

    std::unique_ptr<float, Free> floats;
    std::size_t length = 0;
};

} // namespace ekkora
