// The community panel against the local link server: loading, search and sort, adding with and
// without a link, a room's page, and what opening it again resets.

#include "PanelTesting.h"

namespace
{
using CommunityPanelFlow = PanelTest;

// The rooms are shared 30, 10 and 20 minutes ago, so newest first is wine-bar, school-gym,
// kitchen. Their fourth values, 12, 7 and 3, put them in the same order by likes.
const std::initializer_list<CommunityRoom> community = {
    { "kitchen", "marta", "Lisbon", 3, sharedMinutesAgo (30) },
    { "wine-bar", "marco", "Porto", 12, sharedMinutesAgo (10) },
    { "school-gym", "coach_k", "", 7, sharedMinutesAgo (20) },
};

// The list's text is the "name" property of each room, as the panel shows it ("Wine Bar" for
// wine-bar), in list order.
juce::StringArray namesOf (const CommunityPanel& panel)
{
    juce::StringArray names;

    for (const auto& room : panel.rooms)
        names.add (room["name"].toString());

    return names;
}

// Loading ends once the panel clears its loading flag, whether the load brought rooms, nothing or
// an error.
bool loaded (const CommunityPanel& panel)
{
    return ! panel.loading;
}

// A click on a row, at x in the row's own coordinates.
void clickRow (CommunityPanel& panel, int row, int x)
{
    // A y of 20 lands inside the row. Only x decides between the add area and the rest of the row.
    panel.listBoxItemClicked (row, mouseEventAt (panel.roomList, { x, 20 }));
}

int addAreaX (const CommunityPanel& panel)
{
    // The add area is taken to be the row's last 129 pixels, and this is its left edge. The tests
    // click at this x to add and one pixel left of it to open a page.
    return panel.roomList.getWidth() - 129;
}
} // namespace

TEST_F (CommunityPanelFlow, OpeningLoadsTheNewestSharedRoomsIntoTheList)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);

    // open() starts the load without waiting, so the loading state and its footer show before any
    // answer arrives.
    EXPECT_TRUE (panel.loading);
    EXPECT_EQ (panel.footerText(), juce::String (juce::CharPointer_UTF8 ("Loading\xe2\x80\xa6")));
    EXPECT_TRUE (panel.newButton.getToggleState());
    EXPECT_FALSE (panel.topButton.getToggleState());
    EXPECT_TRUE (panel.linkPhoneButton.isVisible()) << "not linked";
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

    EXPECT_EQ (namesOf (panel), juce::StringArray ({ "Wine Bar", "School Gym", "Kitchen" }));
    EXPECT_EQ (panel.getNumRows(), 3);
    EXPECT_EQ (panel.roomList.getNumRowsOnScreen() > 0, true);
    EXPECT_EQ (panel.footerText(), "Click a room to hear it on its page. Add puts it in your library and on your phone.");
    EXPECT_TRUE (panel.message.isEmpty());

    const auto feeds = requestsOf (*server, "feed");
    ASSERT_EQ (feeds.size(), 1);
    // The first load asks for 50 rooms with sort=new and no search.
    EXPECT_EQ (feeds[0]["path"].toString(), "/v1/community/feed?limit=50&sort=new");
    // The panel isn't linked, so the feed request carries no authorization.
    EXPECT_FALSE ((bool) feeds[0]["authorization"]);

    const auto& wineBar = panel.rooms.getReference (0);
    // Wine Bar's data has no type, so its meta line shows the default type between the city and
    // the likes.
    EXPECT_EQ (CommunityPanel::metaLineText (wineBar),
               juce::String (juce::CharPointer_UTF8 ("@marco  \xc2\xb7  Porto  \xc2\xb7  Reverb  \xc2\xb7  \xe2\x99\xa5 12")));
}

TEST_F (CommunityPanelFlow, SearchAndSortReloadWithBoth)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

    const struct
    {
        const char* name;
        std::function<void()> act;
        const char* path;
        juce::StringArray names;
    } cases[] = {
        { "Top", [&] { panel.topButton.onClick(); }, "/v1/community/feed?limit=50&sort=top",
          { "Wine Bar", "School Gym", "Kitchen" } },
        { "a search and return", [&] { panel.searchBox.setText (" kit ", false); panel.searchBox.onReturnKey(); },
          "/v1/community/feed?limit=50&sort=top&q=kit", { "Kitchen" } },
        { "New keeps the search", [&] { panel.newButton.onClick(); }, "/v1/community/feed?limit=50&sort=new&q=kit",
          { "Kitchen" } },
        { "a handle", [&] { panel.searchBox.setText ("@mar", false); panel.searchBox.onReturnKey(); },
          "/v1/community/feed?limit=50&sort=new&q=%40mar", { "Wine Bar", "Kitchen" } },
        { "spaces only", [&] { panel.searchBox.setText ("   ", false); panel.searchBox.onReturnKey(); },
          "/v1/community/feed?limit=50&sort=new", { "Wine Bar", "School Gym", "Kitchen" } },
        { "nothing found", [&] { panel.searchBox.setText ("no such room", false); panel.searchBox.onReturnKey(); },
          "/v1/community/feed?limit=50&sort=new&q=no%20such%20room", {} },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        // Clearing the log makes each case's feed request the only one counted.
        server->clearLoggedRequests();
        // Each case builds on the previous one: the sort and the search carry over unless a case
        // changes them.
        each.act();
        EXPECT_TRUE (panel.loading);
        ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

        EXPECT_EQ (namesOf (panel), each.names);
        // Exactly one of the two sort buttons is toggled on, the one matching the panel's current
        // sort.
        EXPECT_EQ (panel.newButton.getToggleState(), panel.sort == "new");
        EXPECT_EQ (panel.topButton.getToggleState(), panel.sort == "top");
        const auto feeds = requestsOf (*server, "feed");
        ASSERT_EQ (feeds.size(), 1);
        EXPECT_EQ (feeds[0]["path"].toString(), each.path);
    }

    // The last case found no rooms, so the footer falls back to saying nothing is there.
    EXPECT_EQ (panel.footerText(), "Nothing here yet.");
}

TEST_F (CommunityPanelFlow, AddingWhileLinkedMarksTheRoomAddedOnceAndTheSyncBringsItIn)
{
    const auto server = startServer ({}, community);
    // Writing a link token before the service is built starts it linked, so adds go to the server.
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));
    // settle waits for the service's queued work, here the sync that comes with being linked, so
    // no stray request remains.
    ASSERT_TRUE (settle (service));
    EXPECT_FALSE (panel.linkPhoneButton.isVisible()) << "linked";
    // Row 1 in newest order is School Gym; its id is what the import must send.
    const auto id = panel.rooms[1]["id"].toString();

    clickRow (panel, 1, addAreaX (panel));
    ASSERT_TRUE (waitUntil ([&] { return panel.message.isNotEmpty(); }));

    EXPECT_EQ (panel.message, "Added. It'll be in your rooms in a moment.");
    EXPECT_FALSE (panel.isError);
    EXPECT_EQ (panel.added, juce::StringArray (id));
    const auto imports = requestsOf (*server, "importRoom");
    ASSERT_EQ (imports.size(), 1);
    // The add sends the room's id as "post" in a JSON body, and nothing else.
    EXPECT_EQ (imports[0]["body"].toString(), "{\"post\":\"" + id + "\"}");

    // The room comes into the library through the sync that follows the add, not through the add's
    // own answer.
    ASSERT_TRUE (waitUntil ([&] { return libraryFiles().size() == 1; })) << "the sync after an add brings the room";

    // "Added ✓" sends nothing more.
    clickRow (panel, 1, addAreaX (panel));
    // One pixel from the right edge is still inside the add area, so this click also targets the
    // already added room.
    clickRow (panel, 1, panel.roomList.getWidth() - 1);
    ASSERT_TRUE (settle (service));
    // Both clicks on the added room send nothing, so the import count stays at one.
    EXPECT_EQ (requestsOf (*server, "importRoom").size(), 1);
}

TEST_F (CommunityPanelFlow, AddingWhileNotLinkedAsksToLinkFirstAndSendsNothing)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    int linkPhone = 0;
    panel.onLinkPhone = [&] { ++linkPhone; };
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

    clickRow (panel, 0, addAreaX (panel));
    ASSERT_TRUE (waitUntil ([&] { return panel.message.isNotEmpty(); }));

    EXPECT_EQ (panel.message, "Link your phone first: rooms you add go to your library.");
    // Being unlinked is shown as an error, and the link button is offered in its place.
    EXPECT_TRUE (panel.isError);
    EXPECT_TRUE (panel.added.isEmpty());
    EXPECT_TRUE (panel.linkPhoneButton.isVisible());
    ASSERT_TRUE (settle (service));
    // The service has settled, so a late import request would show up in this count.
    EXPECT_EQ (requestsOf (*server, "importRoom").size(), 0);

    panel.linkPhoneButton.onClick();
    EXPECT_EQ (linkPhone, 1);
}

TEST_F (CommunityPanelFlow, AClickOutsideTheAddAreaOpensTheRoomsPageAndChangesNothing)
{
    const auto server = startServer ({}, community);
    writeLinked (linkToken (*server));
    LinkService service (testSettings());
    CommunityPanel panel (service);
    juce::Array<juce::URL> opened;
    panel.openPage = [&] (const juce::URL& page) { opened.add (page); };
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));
    // The load's own requests are dropped from the log, so any request counted below could only
    // come from the clicks.
    server->clearLoggedRequests();

    // Three points left of the add area, from the left edge up to the pixel just before it, each
    // open row 2's page.
    for (const int x : { 0, 200, addAreaX (panel) - 1 })
        clickRow (panel, 2, x);

    // Rows outside the list, past the end or at -1, must do nothing: no page, no request.
    clickRow (panel, 3, 10);  // past the last row
    clickRow (panel, -1, 10);

    ASSERT_TRUE (settle (service));
    EXPECT_TRUE (server->loggedRequests().isEmpty());
    EXPECT_TRUE (panel.message.isEmpty());
    EXPECT_TRUE (panel.added.isEmpty());

    // Only the three clicks inside row 2 opened a page.
    ASSERT_EQ (opened.size(), 3);
    const auto id = panel.rooms[2]["id"].toString();

    for (const auto& page : opened)
        EXPECT_EQ (page.toString (true), server->baseUrl() + "/r/" + id);

    EXPECT_EQ (server->get ("/r/" + id).status, 200) << "the server has that page";
}

TEST_F (CommunityPanelFlow, OpeningAgainClearsTheMessageKeepsTheSortAndLoadsAfresh)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));
    panel.topButton.onClick();
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));
    clickRow (panel, 0, addAreaX (panel));
    ASSERT_TRUE (waitUntil ([&] { return panel.message.isNotEmpty(); }));

    // Hiding and then showing the panel counts as opening it again. The log is cleared between the
    // two, so only the reload's request is counted.
    panel.setVisible (false);
    server->clearLoggedRequests();
    panel.setVisible (true);

    // The add's "link first" message, left from before, is cleared when the panel reopens.
    EXPECT_TRUE (panel.message.isEmpty());
    EXPECT_TRUE (panel.loading);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));
    const auto feeds = requestsOf (*server, "feed");
    ASSERT_EQ (feeds.size(), 1);
    // The reload keeps the Top sort chosen before the panel was hidden.
    EXPECT_EQ (feeds[0]["path"].toString(), "/v1/community/feed?limit=50&sort=top");
    EXPECT_TRUE (panel.topButton.getToggleState());
}

TEST_F (CommunityPanelFlow, AnEmptyCommunitySaysNothingIsThereYet)
{
    // A server started with no community rooms returns an empty feed.
    const auto server = startServer();
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

    EXPECT_EQ (panel.getNumRows(), 0);
    EXPECT_TRUE (panel.message.isEmpty());
    EXPECT_EQ (panel.footerText(), "Nothing here yet.");
}

TEST_F (CommunityPanelFlow, OnlyTheLatestLoadFillsTheList)
{
    const auto server = startServer ({}, community);
    LinkService service (testSettings());
    CommunityPanel panel (service);
    open (panel);
    ASSERT_TRUE (waitUntil ([&] { return loaded (panel); }));

    // Both answers come back, in order; the first one must not show its rooms or end the loading.
    holdServiceThread (service, 300ms);
    panel.searchBox.setText ("kit", false);
    panel.searchBox.onReturnKey();
    panel.searchBox.setText ("wine", false);
    panel.searchBox.onReturnKey();

    bool showedTheEarlierAnswer = false;
    ASSERT_TRUE (waitUntil ([&] {
        // The list is sampled on every poll, so the check notices even a brief display of the
        // first search's rooms.
        showedTheEarlierAnswer = showedTheEarlierAnswer || namesOf (panel) == juce::StringArray ("Kitchen");
        return loaded (panel);
    }));

    EXPECT_FALSE (showedTheEarlierAnswer);
    EXPECT_EQ (namesOf (panel), juce::StringArray ("Wine Bar"));
    // Three feed requests were sent: the one from opening and one for each search. The earlier
    // answer arrived and was ignored, not skipped.
    EXPECT_EQ (requestsOf (*server, "feed").size(), 3);
}
