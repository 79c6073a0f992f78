/*
 * Serves the phone page: one GET that renders every section from the server state and the fault
 * plan, and POST actions that each change something and redirect back with a note. The note
 * travels in the query string and is escaped when shown, so actions return plain sentences. The
 * helpers build sections as strings, escaping text from the state, while form fields and buttons
 * go in as ready markup.
 */
#include "PhonePage.h"

#include "HtmlPages.h"
#include "HttpReplies.h"
#include "PhoneTrouble.h"

namespace
{
juce::String form (const juce::String& action, const juce::String& fields, const juce::String& button)
{
    // Every action posts under /phone/; fields and button are inserted as markup, so callers
    // escape what they put in.
    return "<form class=\"inline\" method=\"post\" action=\"/phone/" + action + "\">" + fields
           + "<button type=\"submit\">" + button + "</button></form>";
}

juce::String hiddenField (const juce::String& name, const juce::String& value)
{
    // Only the value is escaped; the names are fixed strings from the callers.
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + escapedForHtml (value) + "\">";
}

juce::String minutesUntil (juce::int64 expires)
{
    // Adding 59 999 before dividing rounds up: 90 000 ms left gives 2 minutes, and exactly 60 000
    // gives 1, the only count shown in the singular.
    const auto minutes = (expires - juce::Time::currentTimeMillis() + 59999) / 60000;
    return juce::String (minutes) + (minutes == 1 ? " minute" : " minutes");
}

juce::String linkSection()
{
    // maxlength 8 matches the 8 characters that issue() asks randomText for.
    return "<section><h2>Link a desktop</h2>\n<p>Type the code that Ekkora shows on the desktop.</p>\n"
           + form ("enter", "<input name=\"code\" maxlength=\"8\" autocapitalize=\"characters\" required> ", "Link")
           + "\n<p>Or let the desktop type a code that this phone shows.</p>\n" + form ("code", {}, "Show a code")
           + "\n<p>Codes last a while; to see what Ekkora does when one runs out, end them all now.</p>\n"
           + form ("expire", {}, "Expire the codes") + "</section>";
}

juce::String tokensSection (const std::vector<LinkToken>& tokens)
{
    juce::String items;

    // Revoked tokens stay in the list but aren't shown; each line shows only the first six
    // characters, while the hidden field carries the whole token for unlink.
    for (const auto& token : tokens)
        if (! token.revoked)
            items += "<li>Desktop " + escapedForHtml (token.token.substring (0, 6)) + "&hellip; "
                     + form ("unlink", hiddenField ("token", token.token), "Unlink") + "</li>\n";

    return "<section><h2>Linked desktops</h2>\n"
           + (items.isEmpty() ? juce::String ("<p>None yet.</p>") : "<ul>\n" + items + "</ul>") + "</section>";
}

juce::String roomsSection (const std::vector<SharedRoom>& rooms)
{
    juce::String items;

    for (const auto& room : rooms)
        items += "<li>" + escapedForHtml (room->name) + " "
                 + form ("share", hiddenField ("room", room->id) + "<input name=\"city\" placeholder=\"City\"> ", "Share")
                 + "</li>\n";

    // The upload form posts multipart data with the file under "room", the field that addRoom
    // reads.
    return "<section><h2>Your rooms</h2>\n" + (items.isEmpty() ? juce::String ("<p>No rooms yet.</p>") : "<ul>\n" + items + "</ul>")
           + "\n<form method=\"post\" action=\"/phone/rooms\" enctype=\"multipart/form-data\">"
             "<input type=\"file\" name=\"room\" accept=\".ekkora\" required> <button type=\"submit\">Add room</button></form>"
             "</section>";
}

juce::String communitySection (const std::vector<CommunityPost>& posts)
{
    juce::String items;

    // Each Like button sends the room's id as the post, since posts are found by room id.
    for (const auto& post : posts)
        items += "<li><a href=\"/r/" + post.room->id + "\">" + escapedForHtml (post.room->name) + "</a> @"
                 + escapedForHtml (post.creator) + (post.city.isNotEmpty() ? ", " + escapedForHtml (post.city) : juce::String())
                 + " &#9829; " + juce::String (post.likes) + " " + form ("like", hiddenField ("post", post.room->id), "Like")
                 + "</li>\n";

    return "<section><h2>Community</h2>\n"
           + (items.isEmpty() ? juce::String ("<p>Nothing shared yet.</p>") : "<ul>\n" + items + "</ul>") + "</section>";
}
} // namespace

PhonePage::PhonePage (LinkServerState& stateToShow, FaultPlan& faultPlan) : state (stateToShow), faults (faultPlan) {}

void PhonePage::install (httplib::Server& server)
{
    server.Get ("/phone", [this] (const httplib::Request& request, httplib::Response& response) {
        // An absent note parameter comes back empty, so no note paragraph appears.
        sendHtml (response, 200, render (parameterOf (request, "note")));
    });

    // Every action answers with a redirect, so that reloading the page never repeats it.
    const auto action = [this] (juce::String (PhonePage::*act) (const httplib::Request&)) {
        // Wraps a member that returns a note into a handler; the 303 makes the browser follow with
        // a GET, and the note is escaped as a query parameter.
        return [this, act] (const httplib::Request& request, httplib::Response& response) {
            const auto note = (this->*act) (request);
            response.set_redirect ("/phone?note=" + juce::URL::addEscapeChars (note, true).toStdString(), 303);
        };
    };

    server.Post ("/phone/enter", action (&PhonePage::enterCode));
    server.Post ("/phone/code", action (&PhonePage::showCode));
    server.Post ("/phone/unlink", action (&PhonePage::unlink));
    server.Post ("/phone/rooms", action (&PhonePage::addRoom));
    server.Post ("/phone/like", action (&PhonePage::like));
    server.Post ("/phone/share", action (&PhonePage::share));
    server.Post ("/phone/expire", action (&PhonePage::expireCodes));
    server.Post ("/phone/faults", action (&PhonePage::plantFault));
    server.Post ("/phone/faults/clear", action (&PhonePage::clearFaults));
}

juce::String PhonePage::render (const juce::String& note)
{
    const auto noteHtml = note.isNotEmpty() ? "<p class=\"note\">" + escapedForHtml (note) + "</p>\n" : juce::String();

    return htmlPage ("Ekkora on your phone",
                     "<h1>Ekkora on your phone</h1>\n<p>Signed in as @" + escapedForHtml (state.handle()) + ".</p>\n"
                         + noteHtml + linkSection() + tokensSection (state.tokens()) + roomsSection (state.accountRooms())
                         + communitySection (state.feed (FeedOrder::newest, {}, 100)) + troubleSection (faults));
}

juce::String PhonePage::enterCode (const httplib::Request& request)
{
    // Letters are upper-cased and anything outside the code alphabet is dropped, so "abcd-2345"
    // becomes "ABCD2345"; characters the alphabet lacks, such as O or 1, are dropped too.
    const auto code = parameterOf (request, "code").toUpperCase().retainCharacters (LinkCodes::alphabet);
    const auto use = state.phoneEntersDesktopCode (code);
    // A token is issued only when the code was open, so an empty one means the standing explains
    // the failure.
    return use.token.isNotEmpty() ? "Linked. The desktop gets its rooms in a moment." : describeUnusableCode (use.standing);
}

juce::String PhonePage::showCode (const httplib::Request&)
{
    const auto issued = state.makePhoneCode();
    return "Type " + issued.code + " into Ekkora on the desktop within " + minutesUntil (issued.expires) + ".";
}

juce::String PhonePage::unlink (const httplib::Request& request)
{
    // An empty token would revoke every desktop at once.
    if (parameterOf (request, "token").isEmpty())
        return "Choose a desktop to unlink.";

    // A count of zero means the token was already revoked or unknown.
    return state.revoke (parameterOf (request, "token")) > 0 ? "Unlinked. That desktop can't reach your rooms any more."
                                                             : "That desktop was already unlinked.";
}

juce::String PhonePage::addRoom (const httplib::Request& request)
{
    if (! request.has_file ("room"))
        return "Choose a room file first.";

    const auto upload = request.get_file_value ("room");
    juce::String error;
    // The upload's bytes are copied into a MemoryBlock for the room reader.
    const auto room = state.addRoomFile ({ upload.content.data(), upload.content.size() }, error);
    return room != nullptr ? room->name + " is in your rooms." : error;
}

juce::String PhonePage::like (const httplib::Request& request)
{
    // A negative count means no post has that id.
    return state.like (parameterOf (request, "post")) >= 0 ? "Liked." : "That room isn't shared any more.";
}

juce::String PhonePage::share (const httplib::Request& request)
{
    const auto post = state.share (parameterOf (request, "room"), parameterOf (request, "city"));
    return post ? post->room->name + " is shared with everyone." : "That room isn't in your rooms.";
}

juce::String PhonePage::expireCodes (const httplib::Request&)
{
    state.expireCodes();
    return "Every code not yet taken has run out.";
}

juce::String PhonePage::plantFault (const httplib::Request& request)
{
    return plantFaultFromForm (faults, request);
}

juce::String PhonePage::clearFaults (const httplib::Request&)
{
    // Hanging requests poll the clear count every 50 ms, so they end within about that after this
    // call.
    faults.clear();
    return "No faults are planted now; requests that hung are let go.";
}
