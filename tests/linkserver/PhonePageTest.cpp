/*
 * Tests the phone page's browser forms. Each form posts fields and is answered with a 303 redirect
 * to /phone carrying a note parameter. The submit and upload helpers post a form or a multipart
 * file and return the decoded note, and noteOf checks the redirect. The tests link, upload, share,
 * like and unlink through the forms, claim a code the page shows, and check that a note is escaped
 * in the page.
 */
#include "LinkServerTesting.h"

#include <httplib.h>

namespace
{
class PhonePage : public LinkServerTest
{
protected:
    // The community starts with the kitchen only, so the room shared below is the newest post.
    LinkServerProcess server { ServerSetup().withCommunity (starterFolder ("community", { "kitchen" })) };

    // Posts a form as a browser does and returns the note of the page it is sent back to.
    juce::String submit (const char* action, const httplib::Params& fields) const
    {
        return noteOf (client().Post (action, fields));
    }

    juce::String upload (const std::string& bytes) const
    {
        // The file is sent in a multipart field named room.
        return noteOf (client().Post ("/phone/rooms", httplib::MultipartFormDataItems {
                                                          { "room", bytes, "room.ekkora", "application/octet-stream" } }));
    }

private:
    httplib::Client client() const { return httplib::Client ("127.0.0.1", server.port()); }

    static juce::String noteOf (const httplib::Result& result)
    {
        // A failed request gives an empty location, which the prefix check below then also
        // reports.
        EXPECT_TRUE (result && result->status == 303);
        const auto location = juce::String (result ? result->get_header_value ("Location") : std::string());
        EXPECT_TRUE (location.startsWith ("/phone?note=")) << location;
        // The note is everything after note=, percent-decoded; a Location of
        // /phone?note=Hi%20there gives "Hi there".
        return juce::URL::removeEscapeChars (location.fromFirstOccurrenceOf ("note=", false, false));
    }
};
} // namespace

TEST_F (PhonePage, ItsFormsLinkUnlinkAddShareAndLike)
{
    const auto made = server.post ("/v1/codes").json;
    const auto typed = made["code"].toString().toLowerCase();
    // The code is lower-cased and split four and four with a space, so ABCD2345 is typed as "abcd
    // 2345". The server must accept it as a person would type it.
    submit ("/phone/enter", { { "code", (typed.substring (0, 4) + " " + typed.substring (4)).toStdString() } });

    const auto token = server.get ("/v1/codes/" + made["code"].toString() + "?secret=" + made["secret"].toString())
                           .json["token"]
                           .toString();
    ASSERT_TRUE (token.isNotEmpty()) << "a code typed in lower case with a space still links";

    // The refused upload adds nothing, so the first room listed below is the one uploaded next.
    EXPECT_EQ (upload ("not a room"), "This isn't a Ekkora file.");
    EXPECT_EQ (upload (starterText ("wine-bar")), "Wine Bar is in your rooms.");
    const auto wineBar = server.get ("/v1/rooms", token).json["rooms"][0]["id"].toString();

    submit ("/phone/share", { { "room", wineBar.toStdString() }, { "city", "Lisbon" } });
    const auto newest = server.get ("/v1/community/feed?sort=new&limit=1").json["rooms"][0];
    EXPECT_EQ (newest["id"].toString(), wineBar);
    EXPECT_EQ (newest["city"].toString(), "Lisbon");

    submit ("/phone/like", { { "post", wineBar.toStdString() } });
    EXPECT_EQ (static_cast<int> (server.get ("/v1/community/feed?sort=top&limit=1").json["rooms"][0]["likes"]), 1);

    const auto page = server.get ("/phone").body;
    EXPECT_NE (page.find ("Wine Bar"), std::string::npos);
    // The page shows the linked token, which is the value the unlink form sends.
    EXPECT_NE (page.find (token.toStdString()), std::string::npos) << "the linked desktop can be unlinked";

    submit ("/phone/unlink", { { "token", token.toStdString() } });
    EXPECT_EQ (server.get ("/v1/rooms", token).status, 401);
}

TEST_F (PhonePage, ACodeItShowsCanBeClaimedByTheDesktop)
{
    const auto note = submit ("/phone/code", {});
    // Takes the word after "Type " in the note as the code.
    const auto code = note.fromFirstOccurrenceOf ("Type ", false, false).upToFirstOccurrenceOf (" ", false, false);
    ASSERT_EQ (code.length(), 8) << note;

    EXPECT_EQ (server.post ("/v1/codes/" + code + "/claim").status, 200);
}

TEST_F (PhonePage, ANoteIsShownAsTextNeverAsMarkup)
{
    // The note decodes to a script tag. The page must show it escaped with &lt; and &gt; and never
    // as markup.
    const auto page = server.get ("/phone?note=%3Cscript%3Ealert(1)%3C%2Fscript%3E").body;

    EXPECT_EQ (page.find ("<script>"), std::string::npos);
    EXPECT_NE (page.find ("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}
