/*
 * Saves a KeptState into a folder and reads it back: "link-server.json" holds the tokens, the ids
 * of added rooms, the shared posts and the likes, while each room's bytes go to a file of their
 * own under "rooms". writeKeptState writes every room file before the JSON, so a saved JSON names
 * only rooms whose files were written. readKeptState goes the other way and loads each room the
 * JSON names through makeRoomRecord. A room that is both added and shared is written once but read
 * once for each time it is named.
 */
#include "StateFolder.h"

#include "JsonValues.h"

namespace
{
juce::File stateFileIn (const juce::File& folder)
{
    return folder.getChildFile ("link-server.json");
}

juce::File roomFileIn (const juce::File& folder, const juce::String& id)
{
    return folder.getChildFile ("rooms").getChildFile (id + ".ekkora");
}

// A room whose file already exists counts as kept and is not rewritten, so the bytes first written
// under an id stay on disk.
bool keepRoomFile (const juce::File& folder, const SharedRoom& room)
{
    const auto file = roomFileIn (folder, room->id);

    if (file.existsAsFile())
        return true;

    // createDirectory also succeeds when "rooms" already exists, so this runs for every new room
    // file.
    return file.getParentDirectory().createDirectory().wasOk()
           && file.replaceWithData (room->bytes.getData(), room->bytes.getSize());
}

juce::var tokensJson (const std::vector<LinkToken>& tokens)
{
    juce::Array<juce::var> list;

    for (const auto& token : tokens)
        list.add (jsonObject ({ { "token", token.token }, { "revoked", token.revoked } }));

    return list;
}

juce::var postsJson (const std::vector<CommunityPost>& posts)
{
    juce::Array<juce::var> list;

    for (const auto& post : posts)
        list.add (jsonObject ({ { "id", post.room->id },
                                { "creator", post.creator },
                                { "city", post.city },
                                { "shared", post.sharedAt } }));

    return list;
}

SharedRoom readRoomFile (const juce::File& folder, const juce::String& id, juce::String& error)
{
    juce::MemoryBlock bytes;

    if (! roomFileIn (folder, id).loadFileAsData (bytes))
    {
        error = "The kept room " + roomFileIn (folder, id).getFullPathName() + " is missing.";
        return nullptr;
    }

    return makeRoomRecord (bytes, error);
}
} // namespace

bool writeKeptState (const juce::File& folder, const KeptState& state)
{
    juce::Array<juce::var> roomIds;
    juce::DynamicObject::Ptr likes = new juce::DynamicObject();

    // A failed room file returns before the JSON is touched, so the previous "link-server.json"
    // stays as it was.
    for (const auto& room : state.addedRooms)
    {
        if (! keepRoomFile (folder, room))
            return false;

        roomIds.add (room->id);
    }

    for (const auto& post : state.sharedPosts)
        if (! keepRoomFile (folder, post.room))
            return false;

    for (const auto& [id, count] : state.likes)
        likes->setProperty (id, count);

    const auto root = jsonObject ({ { "tokens", tokensJson (state.tokens) },
                                    { "rooms", roomIds },
                                    { "shared", postsJson (state.sharedPosts) },
                                    { "likes", likes.get() } });

    // replaceWithText writes beside the file and renames, so a crash never leaves half a state.
    return stateFileIn (folder).replaceWithText (juce::JSON::toString (root));
}

bool readKeptState (const juce::File& folder, KeptState& state, juce::String& error)
{
    // No state file, as on a first run, is not an error: state is left untouched.
    if (! stateFileIn (folder).existsAsFile())
        return true;

    // A file that doesn't parse gives a void var, which fails the isObject check below.
    const auto root = juce::JSON::parse (stateFileIn (folder));

    if (! root.isObject())
    {
        error = stateFileIn (folder).getFullPathName() + " isn't a state this server wrote.";
        return false;
    }

    // A token without "revoked" reads as not revoked, because a void var converts to false.
    for (const auto& token : elementsOf (root["tokens"]))
        state.tokens.push_back ({ token["token"].toString(), static_cast<bool> (token["revoked"]) });

    // The first room that can't be read stops the read with false, and state keeps whatever was
    // already pushed into it.
    for (const auto& id : elementsOf (root["rooms"]))
        if (auto room = readRoomFile (folder, id.toString(), error))
            state.addedRooms.push_back (room);
        else
            return false;

    for (const auto& shared : elementsOf (root["shared"]))
    {
        auto room = readRoomFile (folder, shared["id"].toString(), error);

        if (room == nullptr)
            return false;

        // The fourth field is given 0 because the file doesn't hold it.
        state.sharedPosts.push_back ({ room, shared["creator"].toString(), shared["city"].toString(), 0,
                                       static_cast<juce::int64> (shared["shared"]) });
    }

    // A missing or non-object "likes" is skipped, which leaves the map as it was.
    if (auto* likes = root["likes"].getDynamicObject())
        for (const auto& property : likes->getProperties())
            state.likes[property.name.toString()] = static_cast<int> (property.value);

    return true;
}
