#include "LinkStateFile.h"

#include "rooms/SupportFolder.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
juce::var parsedFile (const juce::File& file)
{
    return file.existsAsFile() ? juce::JSON::parse (file) : juce::var();
}

juce::var stateJson (const LinkState& state, const juce::String& server)
{
    juce::DynamicObject::Ptr root = new juce::DynamicObject();
    juce::DynamicObject::Ptr have = new juce::DynamicObject();

    if (state.token.isNotEmpty())
        root->setProperty ("token", state.token);

    root->setProperty ("phoneRooms", state.phoneRooms);
    root->setProperty ("lastSync", state.lastSync);

    for (const auto& [id, fileName] : state.have)
        have->setProperty (id, fileName);

    root->setProperty ("have", have.get());

    if (server.isNotEmpty())
        root->setProperty ("server", server);

    return root.get();
}

#if ! JUCE_WINDOWS
// Processes that share the folder take turns writing into it: two writers at once would each remove
// the other's temporary file and could move a half-written one into place. The lock is on the folder
// itself, so it leaves no lock file behind, and flock() excludes other descriptors in this process too.
class FolderWriteLock
{
public:
    explicit FolderWriteLock (const juce::File& folder)
        : descriptor (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // A write takes milliseconds; a holder that keeps it far longer is stuck, and then this
        // write is given up rather than waited for. A folder that can't be locked at all (some
        // network file systems) is written without.
        for (int waited = 0; descriptor >= 0; waited += 10)
        {
            if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            {
                held = true;
                return;
            }

            if (waited >= 2000)
                return;

            juce::Thread::sleep (10);
        }
    }

    ~FolderWriteLock()
    {
        if (descriptor >= 0)
            ::close (descriptor); // lets go of the lock
    }

    bool isHeld() const { return held; }

private:
    int descriptor = -1;
    bool held = false;
};

bool writeAll (int descriptor, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (descriptor, bytes, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        bytes += written;
        size -= (size_t) written;
    }

    return true;
}

// The file is made anew, owner-only from its first moment (whatever the umask), and never through
// a link that someone left in its place: the token must not pass through a file others can read.
bool writeOwnerOnly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto path = file.getFullPathName().toStdString();
    ::unlink (path.c_str());
    const int descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);

    if (descriptor < 0)
        return false;

    const bool written = ::fchmod (descriptor, S_IRUSR | S_IWUSR) == 0
                         && writeAll (descriptor, static_cast<const char*> (bytes.getData()), bytes.getSize())
                         && ::fsync (descriptor) == 0;

    if (::close (descriptor) != 0 || ! written)
    {
        ::unlink (path.c_str());
        return false;
    }

    return true;
}

// rename() replaces the target in one step; juce::File::moveFileTo deletes it first, which would let
// another process find no state file for a moment and take itself for unlinked.
bool replaceWith (const juce::File& temporary, const juce::File& target)
{
    return std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
#else
struct FolderWriteLock
{
    explicit FolderWriteLock (const juce::File&) {}
    bool isHeld() const { return true; }
};

bool writeOwnerOnly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

bool replaceWith (const juce::File& temporary, const juce::File& target)
{
    return temporary.moveFileTo (target);
}
#endif
} // namespace

juce::File linkStateFile()
{
    return ekkoraSupportFolder().getChildFile ("link.json");
}

LinkState readLinkState (const juce::File& file)
{
    const auto json = parsedFile (file);
    LinkState state;
    state.token = json["token"].toString();
    state.phoneRooms = static_cast<int> (json["phoneRooms"]);
    state.lastSync = static_cast<juce::int64> (json["lastSync"]);

    if (auto* have = json["have"].getDynamicObject())
        for (const auto& property : have->getProperties())
            state.have[property.name.toString()] = property.value.toString();

    return state;
}

juce::String serverNamedIn (const juce::File& file)
{
    return parsedFile (file)["server"].toString();
}

bool writeLinkState (const juce::File& file, const LinkState& state)
{
    if (file.getParentDirectory().createDirectory().failed())
        return false;

    const FolderWriteLock oneWriter (file.getParentDirectory());

    if (! oneWriter.isHeld())
        return false;

    // The "server" key is read inside the lock: another process may have just written the file.
    const auto text = juce::JSON::toString (stateJson (state, serverNamedIn (file)));
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (! writeOwnerOnly (temporary, bytes))
        return false;

    if (replaceWith (temporary, file))
        return true;

    temporary.deleteFile();
    return false;
}
