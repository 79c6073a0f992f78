/*
 * Copies the starter rooms that are compiled in as binary resources into the library's "Starter
 * Spaces" folder, but only when that folder did not exist before this call.
 */
#include "StarterRooms.h"

#include "EkkoraStarter.h"

void installStarterRooms (const juce::File& libraryFolder)
{
    libraryFolder.createDirectory();

    const auto starters = libraryFolder.getChildFile ("Starter Spaces");

    // createDirectory also creates the folder that starters.exists() saw missing, so the copy
    // below runs at most once per folder.
    if (starters.exists() || starters.createDirectory().failed())
        return;

    for (int i = 0; i < EkkoraStarter::namedResourceListSize; ++i)
    {
        int size = 0;

        // Missing or empty resources are skipped, each written room keeps its original filename,
        // and the result of replaceWithData is not checked.
        if (const auto* bytes = EkkoraStarter::getNamedResource (EkkoraStarter::namedResourceList[i], size); bytes != nullptr && size > 0)
            starters.getChildFile (EkkoraStarter::originalFilenames[i]).replaceWithData (bytes, static_cast<size_t> (size));
    }
}
