/*
 * Decides whether metadata text may reach juce::JSON::parse. JsonObjectCheck scans the text once,
 * using a position and an explicit stack of open containers instead of recursion. Only text that
 * is one object followed by white space is then parsed by JUCE, and every failure returns a void
 * var.
 */
#include "MetadataJson.h"

#include "WellFormedUtf8.h"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// JUCE's JSON parser recurses once per nesting level and looks members up linearly, and it ignores
// whatever follows the top-level value. This strict, iterative check runs first, so that only text
// that is one JSON object of bounded shape followed by white space reaches it.
class JsonObjectCheck
{
public:
    // Counts containers open at once, the outermost included; opening a 129th fails.
    static constexpr size_t maxDepth = 128;
    // Members are counted per object as each name is read, so an object may hold 10000 members and
    // the 10001st fails.
    static constexpr size_t maxMembersPerObject = 10000;

    explicit JsonObjectCheck (std::string_view textToCheck) : text (textToCheck) {}

    // Only an object may start the text; after it closes, anything but white space fails.
    bool isBoundedObject()
    {
        skipWhitespace();

        if (! at ('{') || ! value())
            return false;

        skipWhitespace();
        return position == text.size();
    }

private:
    struct Container
    {
        bool isObject;
        size_t members;
    };

    // done means the outermost container has closed.
    enum class Next { value, done, fail };

    std::string_view text;
    size_t position = 0;
    std::vector<Container> open;

    bool at (char c) const { return position < text.size() && text[position] == c; }
    bool atDigit() const { return position < text.size() && text[position] >= '0' && text[position] <= '9'; }

    void skipWhitespace()
    {
        while (at (' ') || at ('\t') || at ('\n') || at ('\r'))
            ++position;
    }

    // Loops instead of recursing: each pass reads one value, either opening a container or reading
    // a scalar and then closing whatever containers follow it.
    bool value()
    {
        for (;;)
        {
            skipWhitespace();
            auto next = Next::fail;

            if (at ('{') || at ('['))
                next = openContainer();
            else if (scalar())
                next = afterValue();

            if (next != Next::value)
                return next == Next::done;
        }
    }

    Next openContainer()
    {
        if (open.size() >= maxDepth)
            return Next::fail;

        const bool isObject = text[position++] == '{';
        open.push_back ({ isObject, 0 });
        skipWhitespace();

        // An empty container closes at once and counts as a finished value of its parent.
        if (at (isObject ? '}' : ']'))
        {
            ++position;
            open.pop_back();
            return afterValue();
        }

        // An object's first member needs its name and colon before the loop reads the value.
        return isObject && ! memberName() ? Next::fail : Next::value;
    }

    // Closes as many containers as the following brackets end; for "[[1]]", after the 1 it pops
    // both and returns done.
    Next afterValue()
    {
        while (! open.empty())
        {
            skipWhitespace();
            const bool isObject = open.back().isObject;

            if (at (','))
            {
                ++position;
                return isObject && ! memberName() ? Next::fail : Next::value;
            }

            // A closing bracket of the wrong kind, as in "[1}", fails here.
            if (! at (isObject ? '}' : ']'))
                return Next::fail;

            ++position;
            open.pop_back();
        }

        return Next::done;
    }

    bool memberName()
    {
        if (++open.back().members > maxMembersPerObject)
            return false;

        skipWhitespace();

        if (! string())
            return false;

        skipWhitespace();

        if (! at (':'))
            return false;

        ++position;
        return true;
    }

    bool scalar()
    {
        if (at ('"'))
            return string();

        if (at ('-') || atDigit())
            return number();

        // Literals must match exactly, so "True" fails.
        return literal ("true") || literal ("false") || literal ("null");
    }

    bool literal (std::string_view word)
    {
        if (text.substr (position, word.size()) != word)
            return false;

        position += word.size();
        return true;
    }

    bool string()
    {
        if (! at ('"'))
            return false;

        for (++position; position < text.size(); ++position)
        {
            const auto c = (unsigned char) text[position];

            if (c == '"')
            {
                ++position;
                return true;
            }

            if (c < 0x20 || (c == '\\' && ! escape()))
                return false;
        }

        return false;
    }

    // Leaves the position on the escape letter or the last hex digit; the loop in string() steps
    // past it.
    bool escape()
    {
        if (++position >= text.size())
            return false;

        if (std::string_view ("\"\\/bfnrt").find (text[position]) != std::string_view::npos)
            return true;

        if (text[position] != 'u')
            return false;

        for (int i = 0; i < 4; ++i)
            if (++position >= text.size() || ! std::isxdigit ((unsigned char) text[position]))
                return false;

        return true;
    }

    bool digits()
    {
        if (! atDigit())
            return false;

        while (atDigit())
            ++position;

        return true;
    }

    bool number()
    {
        if (at ('-'))
            ++position;

        // A leading zero ends the integer part, so in "[01]" the 1 is left unread and fails as
        // neither comma nor bracket.
        if (at ('0'))
            ++position;
        else if (! digits())
            return false;

        if (at ('.'))
        {
            ++position;

            if (! digits())
                return false;
        }

        if (at ('e') || at ('E'))
        {
            ++position;

            if (at ('+') || at ('-'))
                ++position;

            if (! digits())
                return false;
        }

        return true;
    }
};
} // namespace

juce::var parseMetadataObject (const uint8_t* bytes, uint64_t length)
{
    const auto text = wellFormedUtf8 (bytes, length);

    // The int cap matches the length argument that String::fromUTF8 takes below.
    if (text.size() > (size_t) std::numeric_limits<int>::max() || ! JsonObjectCheck (text).isBoundedObject())
        return {};

    juce::var parsed;

    if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), parsed).failed()
        || ! parsed.isObject())
        return {};

    return parsed;
}
