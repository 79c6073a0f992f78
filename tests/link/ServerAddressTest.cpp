// Where requests go: server() and its precedence, which addresses may carry the token, which
// redirects are followed, and how values are put into paths and queries.

#include "LinkServiceTesting.h"

#include "link/LinkAddress.h"

namespace
{
using ServerAddress = LinkServiceTest;
} // namespace

// Each case sets the variable with useServer and rewrites link.json before reading
// LinkService::server(). A non-empty variable wins, then a non-empty "server" key, then
// defaultServer, and trailing slashes go from whichever is chosen.
TEST_F (ServerAddress, TheVariableBeatsTheFileWhichBeatsTheBuiltInServerAndTrailingSlashesGo)
{
    // A variable of "/" counts as unset, so the file's server is used. An empty "server" value
    // counts as no key at all.
    const struct
    {
        const char* variable;
        const char* fileServer; // nullptr: no "server" key
        const char* expected;
    } cases[] = {
        { "http://127.0.0.1:8787//", "https://elsewhere.example", "http://127.0.0.1:8787" },
        { "", "https://rooms.example.org///", "https://rooms.example.org" },
        { "", nullptr, LinkService::defaultServer },
        { "", "", LinkService::defaultServer },
        { "/", "https://rooms.example.org", "https://rooms.example.org" },
    };

    // The support folder must exist before link.json can be written; every case overwrites the
    // same file.
    ASSERT_TRUE (support.createDirectory().wasOk());

    for (const auto& each : cases)
    {
        // A null fileServer cannot be concatenated, so the trace shows "no key" instead.
        SCOPED_TRACE (juce::String (each.variable) + " | " + (each.fileServer != nullptr ? each.fileServer : "no key"));
        useServer (each.variable);
        // With no server the file is still written, as an empty object, so the previous case's key
        // cannot leak into this one.
        const auto json = each.fileServer != nullptr ? jsonObject ({ { "server", each.fileServer } }) : jsonObject ({});
        ASSERT_TRUE (support.getChildFile ("link.json").replaceWithText (juce::JSON::toString (json)));
        EXPECT_EQ (LinkService::server(), each.expected);
    }

    // The fallback must be an https address, the kind the token test below lets carry a token.
    EXPECT_TRUE (juce::String (LinkService::defaultServer).startsWith ("https://"));
}

TEST_F (ServerAddress, RequestsGoToTheVariablesAddressWithoutItsTrailingSlashes)
{
    const auto server = startServer();
    useServer (server->baseUrl() + "//");
    ASSERT_TRUE (support.createDirectory().wasOk());
    // The file names port 9 on loopback, where nothing listens, so a reply reaching the test
    // server shows the variable won over the file.
    ASSERT_TRUE (support.getChildFile ("link.json").replaceWithText (R"({"server": "http://127.0.0.1:9"})"));

    LinkService service (testSettings());
    CodeAnswer code;
    service.makeCode (code.callback(), [] (bool, juce::String) {});
    ASSERT_TRUE (waitFor (code));

    EXPECT_EQ (code.get<2>(), "");
    const auto made = requestsOf (*server, "makeCode");
    ASSERT_EQ (made.size(), 1);
    // The base ended in "//", so an exact "/v1/codes" shows the slashes were stripped before the
    // path was joined on.
    EXPECT_EQ (made[0]["path"].toString(), "/v1/codes");
}

// originOf lower-cases scheme and host and fills a missing port with the scheme's default (443,
// 80). It drops userinfo, so the host is what follows "@", and it removes IPv6 brackets. A port of
// 0 or 99999, a scheme other than http or https, or a relative address gives an empty origin with
// port 0.
TEST (LinkAddress, OriginsAreReadAsAServerWouldReadThem)
{
    const struct
    {
        const char* address;
        const char* scheme;
        const char* host;
        int port;
    } cases[] = {
        { "https://link.ekkora.app", "https", "link.ekkora.app", 443 },
        { "HTTP://LocalHost:8787/v1/rooms?x=1", "http", "localhost", 8787 },
        { "http://127.0.0.1@evil.example/v1", "http", "evil.example", 80 },
        { "http://[::1]:99/", "http", "::1", 99 },
        { "https://a.example:0/", "", "", 0 },
        { "https://a.example:99999/", "", "", 0 },
        { "ftp://a.example/", "", "", 0 },
        { "/v1/rooms", "", "", 0 },
    };

    for (const auto& each : cases)
    {
        const auto origin = originOf (each.address);
        EXPECT_EQ (origin.scheme, each.scheme) << each.address;
        EXPECT_EQ (origin.host, each.host) << each.address;
        EXPECT_EQ (origin.port, each.port) << each.address;
    }
}

TEST (LinkAddress, ATokenTravelsOnlyOverHttpsOrToThisMachine)
{
    const struct
    {
        const char* address;
        bool mayCarry;
    } cases[] = {
        { "https://link.ekkora.app/v1/rooms", true },
        { "http://link.ekkora.app/v1/rooms", false },
        { "http://127.0.0.1:8787/v1/rooms", true },
        { "http://127.45.0.9/v1/rooms", true },
        { "http://localhost:8787/v1/rooms", true },
        { "http://[::1]:8787/v1/rooms", true },
        { "http://128.0.0.1/v1/rooms", false },
        { "http://127.0.0.1.evil.example/v1/rooms", false },
        { "http://localhost@evil.example/v1/rooms", false },
        { "http://192.168.1.10:8787/v1/rooms", false },
        { "link.ekkora.app/v1/rooms", false },
    };

    for (const auto& each : cases)
        EXPECT_EQ (mayCarryToken (each.address), each.mayCarry) << each.address;
}

TEST (LinkAddress, RedirectsAreFollowedOnlyWithinTheSameOrigin)
{
    const struct
    {
        const char* from;
        const char* location;
        const char* followedTo; // "" when refused
    } cases[] = {
        { "https://link.ekkora.app/v1/rooms", "/v2/rooms", "https://link.ekkora.app/v2/rooms" },
        { "https://link.ekkora.app/v1/rooms", "https://link.ekkora.app:443/v2/rooms", "https://link.ekkora.app:443/v2/rooms" },
        { "https://link.ekkora.app/v1/rooms", "//link.ekkora.app/v2", "https://link.ekkora.app/v2" },
        { "https://link.ekkora.app/v1/rooms", "http://link.ekkora.app/v1/rooms", "" },
        { "https://link.ekkora.app/v1/rooms", "https://elsewhere.example/v1/rooms", "" },
        { "https://link.ekkora.app/v1/rooms", "https://link.ekkora.app:8443/v1/rooms", "" },
        { "https://link.ekkora.app/v1/rooms", "//elsewhere.example/v1/rooms", "" },
        { "https://link.ekkora.app/v1/rooms", "https://link.ekkora.app@elsewhere.example/", "" },
        { "http://127.0.0.1:8787/v1/rooms", "http://localhost:8787/v1/rooms", "" },
        { "http://127.0.0.1:8787/v1/rooms", "/v1/rooms?page=2", "http://127.0.0.1:8787/v1/rooms?page=2" },
        { "https://link.ekkora.app/v1/rooms", "rooms", "" },
        { "https://link.ekkora.app/v1/rooms", "", "" },
    };

    for (const auto& each : cases)
        EXPECT_EQ (sameOriginRedirect (each.from, each.location), each.followedTo) << each.from << " -> " << each.location;
}

// Both forms encode alike except for dots: "." stays in a query but is always escaped in a path
// segment, so "." or ".." cannot act as a dot segment. UTF-8 bytes become upper-case %XX, and
// "%41" is escaped again to "%2541", not decoded.
TEST (LinkAddress, ValuesArePercentEncodedAsOneSegmentOrOneQueryValue)
{
    const struct
    {
        const char* value;
        const char* inQuery;
        const char* inPath;
    } cases[] = {
        { "K7QX2M9P", "K7QX2M9P", "K7QX2M9P" },
        { "a/b?c&d=e f+g#h@", "a%2Fb%3Fc%26d%3De%20f%2Bg%23h%40", "a%2Fb%3Fc%26d%3De%20f%2Bg%23h%40" },
        { "_-.~()", "_-.~()", "_-%2E~()" },
        { "..", "..", "%2E%2E" },
        { "caf\xc3\xa9", "caf%C3%A9", "caf%C3%A9" },
        { "%41", "%2541", "%2541" },
    };

    for (const auto& each : cases)
    {
        // The text is read as UTF-8, so "caf\xc3\xa9" becomes four characters whose last encodes
        // as %C3%A9.
        const auto value = juce::String (juce::CharPointer_UTF8 (each.value));
        EXPECT_EQ (escapedQueryValue (value), each.inQuery) << each.value;
        EXPECT_EQ (escapedPathSegment (value), each.inPath) << each.value;
    }
}
