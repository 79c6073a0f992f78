/*
 * Copies room audio frames into double vectors and supplies a second channel, either the room's
 * own or one decorrelated from the first.
 */
#include "build/RoomChannels.h"

#include "dsp/Decorrelate.h"

std::vector<double> roomChannel (const EkkoraData& room, int channel, int start, int length)
{
    // start plus length must lie within the room's audio; nothing here checks it.
    const float* samples = room.audio.getReadPointer (channel, start);
    return std::vector<double> (samples, samples + length);
}

std::vector<double> secondRoomChannel (const EkkoraData& room, int start, int length, const std::vector<double>& left)
{
    if (room.audio.getNumChannels() > 1)
        return roomChannel (room, 1, start, length);

    return ekkora::decorrelate (left, room.sampleRate);
}
