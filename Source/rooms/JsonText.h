#pragma once

#include <string>

namespace roomfile
{

// Compact JSON, appended piece by piece in the order the caller wants the keys. Plain C++.
class JsonText
{
public:
    JsonText& beginObject();
    JsonText& endObject();
    JsonText& beginArray();
    JsonText& endArray();
    JsonText& key (const std::string& name);
    JsonText& value (const std::string& text);
    JsonText& value (const char* text);
    JsonText& value (double number);
    JsonText& value (int number);
    JsonText& value (bool flag);

    const std::string& text() const { return json; }

private:
    void separate();

    std::string json;
    bool needsComma = false;
};

// A number as room files write it: six significant digits in the shortest form (%.6g), no trailing
// zeros, no "-0", an exponent only for very small or large values. JSON has no place for infinities
// or NaN, and the analysis of finite audio never gives one; should one come, it is written as 0 so
// that the file stays readable. Any thread.
std::string formatNumber (double number);

} // namespace roomfile
