/*
 * Builds compact JSON by appending to one string in call order. Every opening and every value
 * first calls separate(), which writes a comma only when the previous item finished a value or
 * container, and finishing one sets the flag again. Begin and end calls must pair up, and keys and
 * values must alternate inside objects.
 */
#include "rooms/JsonText.h"

#include <cmath>
#include <cstdio>

namespace roomfile
{

std::string formatNumber (double number)
{
    if (! std::isfinite (number))
        return "0";

    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%.6g", number);
    const std::string text (buffer);
    // Negative zero prints as "-0" and is written as "0".
    return text == "-0" ? "0" : text;
}

void JsonText::separate()
{
    if (needsComma)
        json += ',';

    needsComma = false;
}

JsonText& JsonText::beginObject()
{
    separate();
    json += '{';
    return *this;
}

JsonText& JsonText::endObject()
{
    json += '}';
    needsComma = true;
    return *this;
}

JsonText& JsonText::beginArray()
{
    separate();
    json += '[';
    return *this;
}

JsonText& JsonText::endArray()
{
    json += ']';
    needsComma = true;
    return *this;
}

JsonText& JsonText::key (const std::string& name)
{
    value (name);
    json += ':';
    // value() left the flag set; clearing it keeps a comma from following the colon, so
    // key("a").value(1) gives "a":1.
    needsComma = false;
    return *this;
}

JsonText& JsonText::value (const std::string& text)
{
    separate();
    json += '"';

    for (char c : text)
    {
        if (c == '"' || c == '\\')
            json += '\\';

        if (static_cast<unsigned char> (c) < 0x20)
        {
            char escaped[8];
            std::snprintf (escaped, sizeof (escaped), "\\u%04x", c);
            json += escaped;
            continue;
        }

        json += c;
    }

    json += '"';
    needsComma = true;
    return *this;
}

JsonText& JsonText::value (const char* text)
{
    return value (std::string (text));
}

JsonText& JsonText::value (double number)
{
    separate();
    json += formatNumber (number);
    needsComma = true;
    return *this;
}

JsonText& JsonText::value (int number)
{
    separate();
    json += std::to_string (number);
    needsComma = true;
    return *this;
}

JsonText& JsonText::value (bool flag)
{
    separate();
    json += flag ? "true" : "false";
    needsComma = true;
    return *this;
}

} // namespace roomfile
