/*
 * Reads the .ekkora files directly inside a folder through makeRoomRecord, either as bare records
 * or each paired with an optional same-named .json sidecar as a community post. Both readers share
 * readRoomFiles, so a file is left out the same way for both, its full path and a sentence
 * appended to skipped.
 */
#include "RoomFolders.h"

namespace
{
struct FolderRoom
{
    juce::File file;
    SharedRoom room;
};

std::vector<FolderRoom> readRoomFiles (const juce::File& folder, juce::StringArray& skipped)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.ekkora");
    // Sorting by name makes the order independent of how the file system lists the folder.
    std::sort (files.begin(), files.end(),
               [] (const auto& a, const auto& b) { return a.getFileName() < b.getFileName(); });

    std::vector<FolderRoom> rooms;

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        // Kept when the bytes can't be loaded; makeRoomRecord replaces it with the reader's
        // sentence when they load but are no room.
        juce::String error = "The file couldn't be read.";

        if (file.loadFileAsData (bytes))
            if (auto room = makeRoomRecord (bytes, error))
            {
                rooms.push_back ({ file, room });
                continue;
            }

        skipped.add (file.getFullPathName() + ": " + error);
    }

    return rooms;
}

// A string is read as ISO 8601; a number counts as milliseconds as it stands, so 1000 gives 1000;
// otherwise the file's modification time is used.
juce::int64 sharedTimeOf (const juce::var& sidecar, const juce::File& file)
{
    const auto shared = sidecar["shared"];

    if (shared.isString())
        return juce::Time::fromISO8601 (shared.toString()).toMilliseconds();

    if (shared.isInt() || shared.isInt64() || shared.isDouble())
        return static_cast<juce::int64> (shared);

    return file.getLastModificationTime().toMilliseconds();
}

CommunityPost postFor (const FolderRoom& folderRoom)
{
    const auto sidecarFile = folderRoom.file.getSiblingFile (folderRoom.file.getFileNameWithoutExtension() + ".json");
    // A missing sidecar becomes a void var, so the city reads as empty and the likes as 0.
    const auto sidecar = sidecarFile.existsAsFile() ? juce::JSON::parse (sidecarFile) : juce::var();

    CommunityPost post;
    post.room = folderRoom.room;
    // hasProperty decides, so "creator": "" gives an empty creator, not the room's.
    post.creator = sidecar.hasProperty ("creator") ? sidecar["creator"].toString() : folderRoom.room->creator;
    post.city = sidecar["city"].toString();
    post.likes = static_cast<int> (sidecar["likes"]);
    post.sharedAt = sharedTimeOf (sidecar, folderRoom.file);
    return post;
}
} // namespace

std::vector<SharedRoom> readRoomFolder (const juce::File& folder, juce::StringArray& skipped)
{
    std::vector<SharedRoom> rooms;

    for (const auto& folderRoom : readRoomFiles (folder, skipped))
        rooms.push_back (folderRoom.room);

    return rooms;
}

std::vector<CommunityPost> readCommunityFolder (const juce::File& folder, juce::StringArray& skipped)
{
    std::vector<CommunityPost> posts;

    for (const auto& folderRoom : readRoomFiles (folder, skipped))
        posts.push_back (postFor (folderRoom));

    return posts;
}
