/*
 * Builds the HTML for the phone page: an escaper and a page shell with inline styles.
 */
#include "HtmlPages.h"

juce::String escapedForHtml (const juce::String& text)
{
    // The ampersand goes first; replacing it later would turn each &lt; into &amp;lt;.
    return text.replace ("&", "&amp;")
        .replace ("<", "&lt;")
        .replace (">", "&gt;")
        .replace ("\"", "&quot;")
        .replace ("'", "&#39;");
}

juce::String htmlPage (const juce::String& title, const juce::String& body)
{
    // Only the title is escaped; the body goes in as given, so callers escape their own text.
    return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + escapedForHtml (title) + "</title>"
           "<style>body{font-family:sans-serif;max-width:36em;margin:1em auto;padding:0 1em;line-height:1.4}"
           "section{border-top:1px solid #ccc;padding:.5em 0}.note{background:#eef;padding:.5em}"
           "form.inline{display:inline}code{font-size:1.4em}</style>"
           "</head><body>\n" + body + "\n</body></html>\n";
}
