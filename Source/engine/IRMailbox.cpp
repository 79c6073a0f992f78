/*
 * Posting swaps a record into the slot and frees the one it displaced; the destructor frees a
 * record still waiting, then whatever is parked.
 */
#include "IRMailbox.h"

IRMailbox::~IRMailbox()
{
    delete slot.exchange (nullptr);
    emptyTrash();
}

void IRMailbox::post (PendingIR* record)
{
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
    if (! trash.park (record))
        delete record;
}

void IRMailbox::emptyTrash()
{
    trash.empty();
}
