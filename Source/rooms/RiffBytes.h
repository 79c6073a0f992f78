#pragma once

#include <cstdint>

// Little-endian reading of the RIFF container, shared by the chunk walks of the room reader.
namespace riff
{
struct ByteView
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

inline uint32_t littleEndian32 (const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

inline uint32_t fourCC (const char* id)
{
    return littleEndian32 (reinterpret_cast<const uint8_t*> (id));
}
} // namespace riff
