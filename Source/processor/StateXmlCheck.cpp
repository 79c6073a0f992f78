/*
 * Decides whether a state's text has the narrow XML shape the processor writes, scanning forward
 * once with a single cursor. isStateXmlShape runs a Scanner's document, which skips an optional
 * declaration, calls elements for the root and everything inside it, then allows only white space
 * after. elements keeps the names of open elements on a vector instead of recursing, and
 * attributes, attributeValue and entity advance the shared cursor, each returning false at the
 * first byte that does not fit.
 */
#include "StateXmlCheck.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// A state is EKKORA_STATE > PARAMS > PARAM: a little room to grow, nothing a reader must recurse into.
constexpr size_t maxDepth = 8;

// Only ASCII letters, '_' and ':' can start a name, so a name beginning with any byte above 127
// fails.
bool isNameStart (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar (char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scanner
{
public:
    explicit Scanner (std::string_view textToScan) : text (textToScan) {}

    bool document()
    {
        skipSpace();

        // The declaration's content is not examined: everything up to the first "?>" is skipped,
        // and a declaration with no "?>" refuses the text.
        if (startsWith ("<?xml"))
        {
            const auto end = text.find ("?>", at);

            if (end == std::string_view::npos)
                return false;

            at = end + 2;
            skipSpace();
        }

        if (! elements())
            return false;

        skipSpace();
        return at == text.size();
    }

private:
    std::string_view text;
    size_t at = 0;

    bool startsWith (std::string_view prefix) const { return text.substr (at, prefix.size()) == prefix; }
    bool atEnd() const { return at >= text.size(); }
    char next() const { return atEnd() ? '\0' : text[at]; }

    void skipSpace()
    {
        while (! atEnd() && isSpace (text[at]))
            ++at;
    }

    bool name (std::string_view& read)
    {
        const auto start = at;

        if (! isNameStart (next()))
            return false;

        while (isNameChar (next()))
            ++at;

        read = text.substr (start, at - start);
        return true;
    }

    bool entity()
    {
        const auto end = text.find (';', at);

        // at points at the '&'; the ';' must lie within 10 bytes of it, so the body checked below
        // is at most 9 characters, and an '&' with no ';' anywhere after it fails.
        if (end == std::string_view::npos || end - at > 10)
            return false;

        const auto body = text.substr (at + 1, end - at - 1);
        at = end + 1;

        if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos")
            return true;

        // For example, "#x1F" is hex with digits "1F" and "#65" is decimal with digits "65"; "#x"
        // alone counts as decimal with the digit 'x' and fails, as does "#" with no digits.
        const bool hex = body.size() > 2 && body[0] == '#' && body[1] == 'x';
        const auto digits = body.substr (hex ? 2 : 1);

        if (body.empty() || body[0] != '#' || digits.empty())
            return false;

        for (char c : digits)
            if (! ((c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))))
                return false;

        return true;
    }

    bool attributeValue()
    {
        const char quote = next();

        if (quote != '"' && quote != '\'')
            return false;

        ++at;

        while (! atEnd() && text[at] != quote)
        {
            if (text[at] == '<')
                return false;

            if (text[at] != '&')
                ++at;
            else if (! entity())
                return false;
        }

        if (atEnd())
            return false;

        ++at;
        return true;
    }

    // After the element's name: its attributes, then whether it closed itself.
    bool attributes (bool& closedItself)
    {
        std::set<std::string_view> seen;

        for (;;)
        {
            // An attribute must follow white space, so <a b="1"c="2"> fails at c.
            const bool spaced = isSpace (next());
            skipSpace();

            if (startsWith ("/>") || next() == '>')
            {
                closedItself = next() == '/';
                at += closedItself ? 2 : 1;
                return true;
            }

            std::string_view attribute;

            if (! spaced || ! name (attribute) || ! seen.insert (attribute).second)
                return false;

            skipSpace();

            if (next() != '=')
                return false;

            ++at;
            skipSpace();

            if (! attributeValue())
                return false;
        }
    }

    // The root element and everything inside it, with the open elements on a stack of their own.
    bool elements()
    {
        std::vector<std::string_view> open;

        // Runs until the root closes. <A x="1"/> closes itself on the first pass and is never
        // pushed, so the loop ends at once with open empty.
        do
        {
            skipSpace();

            if (next() != '<')
                return false;

            ++at;

            if (next() == '/')
            {
                ++at;
                std::string_view closing;

                if (open.empty() || ! name (closing) || closing != open.back())
                    return false;

                skipSpace();

                if (next() != '>')
                    return false;

                ++at;
                open.pop_back();
                continue;
            }

            std::string_view element;
            bool closedItself = false;

            if (! name (element) || ! attributes (closedItself))
                return false;

            if (! closedItself)
            {
                // At most maxDepth elements may be open at once; a self-closing element one level
                // deeper is still accepted, since it is never pushed.
                if (open.size() == maxDepth)
                    return false;

                open.push_back (element);
            }
        } while (! open.empty());

        return true;
    }
};
} // namespace

bool isStateXmlShape (std::string_view text)
{
    return Scanner (text).document();
}
