/*
 * Puts the link and community overlay panels into named states filled with sample content, then
 * paints them offscreen. State names map to enum values by their position in the two name arrays.
 * The show functions first reset the panel's fields, then set those of the chosen state. The
 * render functions make and size a new panel, put it into the state and paint it through
 * snapshotPanel.
 */
#include "PanelSnapshot.h"

#include "editor/QRCode.h"
#include "link/LinkTexts.h"
#include "ui/EkkoraLookAndFeel.h"

namespace
{
// Position i names the enum value i, so each array must list its names in the enum's order.
const char* const linkStateNames[] = { "making-code", "code-shown", "code-failed", "claiming", "linked",
                                       "linked-sync-message" };
const char* const communityStateNames[] = { "loading", "loaded", "empty", "error", "added", "not-linked" };

// Exact, case-sensitive linear search that returns nullopt for an unknown or empty name. For
// example, "claiming" sits at index 3 and gives LinkPanelState::claiming.
template <typename State, size_t count>
std::optional<State> stateNamed (const char* const (&names)[count], const juce::String& name)
{
    for (size_t i = 0; i < count; ++i)
        if (name == names[i])
            return static_cast<State> (i);

    return std::nullopt;
}

template <size_t count>
juce::StringArray namesOf (const char* const (&names)[count])
{
    return juce::StringArray (names, (int) count);
}

// A code as the server hands them out, and one that the phone shows.
constexpr const char* sampleCode = "K7PX2MQ9";
constexpr const char* samplePhoneCode = "HT4WR8NB";

// Only the two linked states report linked, with 12 phone rooms and a last sync 300000 ms (five
// minutes) before now. Only the sync-message state also carries a message.
LinkService::Status sampleStatus (LinkPanelState state)
{
    LinkService::Status status;
    status.linked = state == LinkPanelState::linked || state == LinkPanelState::linkedWithSyncMessage;

    if (status.linked)
    {
        status.phoneRooms = 12;
        status.lastSync = juce::Time::currentTimeMillis() - 5 * 60 * 1000;
    }

    if (state == LinkPanelState::linkedWithSyncMessage)
        status.message = linktext::unlinkedByPhone;

    return status;
}

// The code expires 9 min 42 s from now, and the QR image encodes the link URI prefix followed by
// the code.
void showCode (LinkPanel& panel)
{
    panel.pluginCode = sampleCode;
    panel.codeExpires = juce::Time::getCurrentTime() + juce::RelativeTime::seconds (9 * 60 + 42);
    panel.qr = makeQRImage (LinkPanel::linkUriPrefix + panel.pluginCode);
}

juce::var sampleRoom (const char* id, const char* name, const char* creator, const char* city, const char* type, int likes)
{
    // The var holds the DynamicObject through its reference count, so the object needs no delete.
    auto* room = new juce::DynamicObject();
    room->setProperty ("id", id);
    room->setProperty ("name", name);
    room->setProperty ("creator", creator);
    room->setProperty ("city", city);
    room->setProperty ("type", type);
    room->setProperty ("likes", likes);
    return juce::var (room);
}

// Six rooms covering the reverb, delay and eq types, one of them with an empty city. They are
// shown in the loaded, added and not-linked states.
juce::Array<juce::var> sampleFeed()
{
    return { sampleRoom ("k1tchen", "Grandma's Kitchen", "marta", "Lisbon", "reverb", 41),
             sampleRoom ("st41rwell", "Concrete Stairwell", "jonas", "Berlin", "reverb", 37),
             sampleRoom ("tr41n", "Red Line Train", "ana.b", "Chicago", "delay", 22),
             sampleRoom ("b4ckseat", "Back Seat", "theo", "", "eq", 9),
             sampleRoom ("w1nebar", "Wine Bar", "lu", "Porto", "reverb", 5),
             sampleRoom ("gym01", "School Gym", "coach_k", "Leeds", "reverb", 2) };
}
} // namespace

juce::StringArray linkPanelStateNames()
{
    return namesOf (linkStateNames);
}

juce::StringArray communityPanelStateNames()
{
    return namesOf (communityStateNames);
}

std::optional<LinkPanelState> linkPanelStateNamed (const juce::String& name)
{
    return stateNamed<LinkPanelState> (linkStateNames, name);
}

std::optional<CommunityPanelState> communityPanelStateNamed (const juce::String& name)
{
    return stateNamed<CommunityPanelState> (communityStateNames, name);
}

juce::Image snapshotPanel (juce::Component& panel)
{
    // Inside the window the panel inherits the editor's look-and-feel; on its own it borrows one.
    EkkoraLookAndFeel lookAndFeel;
    // Only a panel that lacks an EkkoraLookAndFeel borrows the local one. It is detached again
    // before the local one is destroyed at return, so the panel keeps no pointer to it.
    const bool borrows = dynamic_cast<EkkoraLookAndFeel*> (&panel.getLookAndFeel()) == nullptr;

    if (borrows)
        panel.setLookAndFeel (&lookAndFeel);

    auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

    if (borrows)
        panel.setLookAndFeel (nullptr);

    return image;
}

void showLinkPanelState (LinkPanel& panel, LinkPanelState state)
{
    // The lambda captures the sample status by value and returns a copy of it on every call.
    panel.readStatus = [status = sampleStatus (state)] { return status; };
    // Clearing every field first lets the same panel move between states without carrying over
    // text, code, QR image or busy flag.
    panel.pluginCode.clear();
    panel.codeError.clear();
    panel.qr = {};
    panel.status.clear();
    panel.statusIsError = false;
    panel.busy = false;

    switch (state)
    {
        case LinkPanelState::makingCode: break;
        case LinkPanelState::codeShown: showCode (panel); break;
        case LinkPanelState::codeFailed: panel.codeError = linktext::makeCodeFailed; break;
        case LinkPanelState::claiming:
            showCode (panel);
            panel.codeEditor.setText (samplePhoneCode, false);
            panel.busy = true;
            panel.status = juce::String (juce::CharPointer_UTF8 ("Linking\xe2\x80\xa6"));
            break;
        case LinkPanelState::linked: panel.status = linktext::linked; break;
        // Nothing is set here for this state: its message arrives through the status that
        // readStatus returns.
        case LinkPanelState::linkedWithSyncMessage: break;
    }

    panel.refresh();
}

void showCommunityPanelState (CommunityPanel& panel, CommunityPanelState state)
{
    const bool linked = state != CommunityPanelState::notLinked;
    panel.linkPhoneButton.setVisible (! linked);
    panel.newButton.setToggleState (true, juce::dontSendNotification);
    panel.topButton.setToggleState (false, juce::dontSendNotification);
    panel.loading = state == CommunityPanelState::loading;
    // The loading, empty and error states show no rooms. The loaded, added and not-linked states
    // show the sample feed.
    panel.rooms = state == CommunityPanelState::loading || state == CommunityPanelState::empty
                          || state == CommunityPanelState::error
                      ? juce::Array<juce::var>()
                      : sampleFeed();
    panel.added.clear();
    panel.message.clear();
    panel.isError = false;

    switch (state)
    {
        case CommunityPanelState::loading:
        case CommunityPanelState::loaded:
        case CommunityPanelState::empty: break;
        case CommunityPanelState::error:
            panel.message = linktext::cantReach;
            panel.isError = true;
            break;
        case CommunityPanelState::added:
            // Marks the feed's second room (index 1) as added by its id. This works because every
            // state that reaches here has the six-room sample feed.
            panel.added.add (panel.rooms[1]["id"].toString());
            panel.message = linktext::added;
            break;
        case CommunityPanelState::notLinked:
            panel.message = linktext::linkFirst;
            panel.isError = true;
            break;
    }

    // The list is told its content changed before the repaint, so its rows reflect the new rooms.
    panel.roomList.updateContent();
    panel.repaint();
}

juce::Image renderLinkPanel (LinkService& service, LinkPanelState state, int width, int height)
{
    LinkPanel panel (service);
    panel.setSize (width, height);
    showLinkPanelState (panel, state);
    return snapshotPanel (panel);
}

juce::Image renderCommunityPanel (LinkService& service, CommunityPanelState state, int width, int height)
{
    CommunityPanel panel (service);
    panel.setSize (width, height);
    showCommunityPanelState (panel, state);
    return snapshotPanel (panel);
}
