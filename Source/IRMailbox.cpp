/*
 * Passes records through one atomic slot by pointer exchange, and parks spent records in four
 * atomic places until emptyTrash frees them.
 */
#include "IRMailbox.h"

IRMailbox::~IRMailbox()
{
    delete slot.exchange (nullptr);
    emptyTrash();
}

void IRMailbox::post (PendingIR* record)
{
    // The record is prepared before it is published, so the taker never sees an unready record.
    if (record != nullptr && prepare)
        prepare (*record);

    delete slot.exchange (record);
}

PendingIR* IRMailbox::take() noexcept
{
    return slot.exchange (nullptr);
}

void IRMailbox::retire (PendingIR* record) noexcept
{
    for (auto& place : trash)
    {
        PendingIR* expected = nullptr;

        if (place.compare_exchange_strong (expected, record))
            return;
    }

    delete record;
}

void IRMailbox::emptyTrash()
{
    for (auto& place : trash)
        delete place.exchange (nullptr);
}
