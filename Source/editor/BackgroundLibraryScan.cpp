/*
 * Runs library scans one at a time on a one-thread pool and hands each scan's rows to onDone on
 * the message thread. Requests that arrive while a scan runs set again, which chains exactly one
 * further scan of the latest folder.
 */
#include "editor/BackgroundLibraryScan.h"

BackgroundLibraryScan::BackgroundLibraryScan (Done whenDone) : onDone (std::move (whenDone)) {}

BackgroundLibraryScan::~BackgroundLibraryScan()
{
    *alive = false;
    pool.removeAllJobs (false, 10000);
}

void BackgroundLibraryScan::request (const juce::File& library)
{
    folder = library;

    if (running)
        again = true;
    else
        startScan();
}

void BackgroundLibraryScan::startScan()
{
    running = true;
    again = false;

    // The folder is copied so that a later request cannot change a scan under way. The alive flag
    // is copied so that the posted call can tell the object has gone.
    pool.addJob ([this, library = folder, flag = alive] {
        auto rows = scanLibraryFolder (library);

        juce::MessageManager::callAsync ([this, flag, rows = std::move (rows)]() mutable {
            if (! *flag)
                return;

            running = false;
            onDone (std::move (rows));

            if (again)
                startScan();
        });
    });
}
