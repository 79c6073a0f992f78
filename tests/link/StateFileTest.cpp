// "link.json": its keys and their order, owner-only from the first byte, the hand-set server kept,
// and what a broken or missing file means.

#include "LinkServiceTesting.h"

#include <sys/stat.h>

namespace
{
using StateFile = LinkServiceTest;

// lstat reports the path itself rather than a symlink's target. The mask keeps the setuid, setgid
// and sticky bits with the permissions; -1 means the path could not be read.
int permissionsOf (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// Runs `write` with a umask that would leave new files readable and writable by everyone.
template <typename Write>
void underOpenUmask (Write&& write)
{
    // With umask 0 nothing masks creation modes, so a 0600 result below must come from the code
    // under test; the old mask is restored after.
    const auto previous = ::umask (0);
    write();
    ::umask (previous);
}

juce::String textOf (const juce::File& file)
{
    return file.loadFileAsString();
}
} // namespace

TEST_F (StateFile, TheKeysComeInTheirOrderOwnerOnlyAndAHandSetServerIsKept)
{
    const auto file = support.getChildFile ("link.json");
    ASSERT_TRUE (support.createDirectory().wasOk());
    // The file starts with an old token, so the constructed service reads as linked, and with a
    // server carrying a trailing slash.
    ASSERT_TRUE (file.replaceWithText (R"({"server": "https://rooms.example.org/", "token": "old"})"));
    useServer ("http://127.0.0.1:9"); // nothing is sent in this test; the variable only must not reach the file

    LinkService service (testSettings());
    EXPECT_TRUE (service.getStatus().linked);
    // Setting the token rewrites the whole file while the open umask is in force.
    underOpenUmask ([&] { service.setToken ("t0ken-1"); });

    const auto text = textOf (file);
    const juce::StringArray keys { "\"token\"", "\"phoneRooms\"", "\"lastSync\"", "\"have\"", "\"server\"" };

    // Each key is compared with the one before it, so the five must appear in exactly this order
    // in the text.
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_LT (text.indexOf (keys[i - 1]), text.indexOf (keys[i])) << keys[i - 1] << " before " << keys[i] << "\n" << text;

    EXPECT_EQ (stateJson()["token"].toString(), "t0ken-1");
    // Unlike LinkService::server(), the saved value is not trimmed.
    EXPECT_EQ (stateJson()["server"].toString(), "https://rooms.example.org/") << "kept as it stood, slash and all";
    EXPECT_TRUE (stateJson()["have"].isObject());
    EXPECT_TRUE (text.contains ("\r\n")) << "the multi-line form";
    EXPECT_FALSE (text.startsWith ("\xef\xbb\xbf")) << "no byte-order mark";
    EXPECT_EQ (permissionsOf (file), 0600);
    // A save must not leave its temporary file behind.
    EXPECT_FALSE (support.getChildFile ("link.json.tmp").exists());
}

TEST_F (StateFile, AStaleTemporaryFileOrALinkInItsPlaceNeverSeesTheToken)
{
    // The decoy lives in root, outside the support folder, to show a save never writes through
    // whatever sits at the temporary path.
    const auto decoy = root.getChildFile ("decoy.txt");
    ASSERT_TRUE (decoy.replaceWithText ("someone else's file"));
    const auto temporary = support.getChildFile ("link.json.tmp");

    const struct
    {
        const char* name;
        std::function<void()> leaveBehind;
    } cases[] = {
        { "a readable leftover", [&] {
             ASSERT_TRUE (temporary.replaceWithText ("half a file"));
             // 0644 makes the leftover readable by others, so reusing it in place would expose the
             // token.
             ASSERT_EQ (::chmod (temporary.getFullPathName().toRawUTF8(), 0644), 0);
         } },
        { "a symbolic link to another file", [&] { ASSERT_TRUE (decoy.createSymbolicLink (temporary, true)); } },
    };

    ASSERT_TRUE (support.createDirectory().wasOk());
    LinkService service (testSettings());

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        each.leaveBehind();
        // Each save must leave the decoy untouched, remove whatever was at link.json.tmp, and
        // write link.json as 0600 with the token.
        underOpenUmask ([&] { service.setToken ("secret-token"); });

        EXPECT_EQ (textOf (decoy), "someone else's file");
        EXPECT_FALSE (temporary.exists() || temporary.isSymbolicLink());
        EXPECT_EQ (permissionsOf (support.getChildFile ("link.json")), 0600);
        EXPECT_EQ (stateJson()["token"].toString(), "secret-token");
        // Clearing the token between cases makes the next case's save write a new value.
        service.setToken ({});
    }
}

TEST_F (StateFile, UnlinkingWritesNoTokenSetsNoRoomsOnThePhoneAndKeepsWhatCameAndWhen)
{
    const auto server = startServer ({ roomNamed ("Kitchen") });
    const auto token = linkToken (*server);
    writeLinked (token);
    LinkService service (testSettings());
    ChangeCounter changes;
    service.addChangeListener (&changes);
    ASSERT_TRUE (syncNow (service));
    server->revoke (token);
    // After the server revokes the token, the next sync reports unlinkedByPhone, still holding the
    // room and the sync time gathered earlier.
    ASSERT_TRUE (syncNow (service));

    const auto before = state();
    ASSERT_EQ (before.have.size(), 1u);
    ASSERT_EQ (before.phoneRooms, 1);
    ASSERT_GT (before.lastSync, 0);
    ASSERT_EQ (service.getStatus().message, linktext::unlinkedByPhone);

    // The counter is reset so only the change caused by setToken({}) is counted; exactly one is
    // expected.
    changes.count = 0;
    service.setToken ({});
    // The change arrives through the message loop, so the loop runs until it does, for at most two
    // seconds.
    runMessageLoopUntil ([&] { return changes.count > 0; }, 2s);

    const auto after = stateJson();
    EXPECT_FALSE (after.hasProperty ("token"));
    EXPECT_EQ ((int) after["phoneRooms"], 0);
    // Unlinking zeroes phoneRooms but keeps lastSync, "have" and the downloaded Library file.
    EXPECT_EQ ((juce::int64) after["lastSync"], before.lastSync);
    EXPECT_EQ (state().have, before.have);
    EXPECT_EQ (libraryFiles().size(), 1u);

    const auto status = service.getStatus();
    EXPECT_FALSE (status.linked);
    EXPECT_EQ (status.message, "");
    EXPECT_EQ (status.phoneRooms, 0);
    EXPECT_EQ (changes.count, 1);
    service.removeChangeListener (&changes);
}

TEST_F (StateFile, AMissingEmptyOrMalformedFileMeansNotLinkedAndTheNextSaveWritesAFreshOne)
{
    // No file, an empty file, cut-off JSON, an array and a bare string: none of them is an object.
    const char* contents[] = { nullptr, "", "{\"token\": \"abc\", ", "[\"token\", \"abc\"]", "\"abc\"" };

    for (const auto* content : contents)
    {
        SCOPED_TRACE (content == nullptr ? "no file" : content);
        // The folder is deleted each round, so the no-file case has no file and no earlier write
        // carries over.
        support.deleteRecursively();

        if (content != nullptr)
        {
            ASSERT_TRUE (support.createDirectory().wasOk());
            ASSERT_TRUE (support.getChildFile ("link.json").replaceWithText (content));
        }

        LinkService service (testSettings());
        const auto status = service.getStatus();
        EXPECT_FALSE (status.linked);
        EXPECT_EQ (status.phoneRooms, 0);
        EXPECT_EQ (status.lastSync, 0);

        // Whatever was there before, the next save writes a fresh file that reads back with the
        // token and no "have" entries.
        service.setToken ("fresh");
        EXPECT_EQ (state().token, "fresh");
        EXPECT_TRUE (state().have.empty());
    }
}

TEST_F (StateFile, HaveEntriesAndNumbersReadBackAsWritten)
{
    LinkState written;
    written.token = "abc";
    written.phoneRooms = 7;
    // This value needs more than 32 bits, so it reads back exactly only if stored as a whole
    // 64-bit number.
    written.lastSync = 1730000000123;
    written.have = { { "r2", "Kitchen 2.ekkora" }, { "r1", "Room.ekkora" } };
    ASSERT_TRUE (writeLinkState (support.getChildFile ("link.json"), written));

    const auto read = state();
    EXPECT_EQ (read.token, written.token);
    EXPECT_EQ (read.phoneRooms, 7);
    EXPECT_EQ (read.lastSync, 1730000000123);
    EXPECT_EQ (read.have, written.have);
    EXPECT_TRUE (stateJson()["lastSync"].isInt64()) << "a whole number, not a double";
}
