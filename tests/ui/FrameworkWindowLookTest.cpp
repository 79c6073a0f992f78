/*
 * Checks FrameworkWindowLook, the look used for windows and dialogs that the framework builds. Its
 * colour pairs must keep text readable and backgrounds dark. Its button pill must stay readable on
 * a light notice bar, where the editor's look is shown to fail. Requests for the default face must
 * give the house type. contrast computes the ratio of relative luminance between two colours,
 * which every readability check uses.
 */
#include "Rendering.h"
#include "ui/FrameworkWindowLook.h"
#include "ui/Style.h"

namespace
{
// WCAG's contrast ratio of two opaque colours: 4.5 is the least that body text needs.
double contrast (juce::Colour a, juce::Colour b)
{
    // Each channel is converted from sRGB to linear light and then weighted; white on black gives
    // (1 + 0.05) / (0 + 0.05) = 21.
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const auto s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

TEST (FrameworkWindowLook, DialogsSitOnTheWindowsInkWithReadableText)
{
    FrameworkWindowLook look;
    const auto window = look.findColour (juce::ResizableWindow::backgroundColourId);
    EXPECT_EQ (window, ek::ink);

    // Text over what it is drawn on; a transparent background shows the dialog's own.
    const struct
    {
        const char* what;
        int text, background;
        // Only the menu item under the mouse may stand on a light background; every other pair
        // must stay dark.
        bool dark = true;
    } pairs[] = {
        { "alert", juce::AlertWindow::textColourId, juce::AlertWindow::backgroundColourId },
        { "menu", juce::PopupMenu::textColourId, juce::PopupMenu::backgroundColourId },
        { "menu item under the mouse", juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::highlightedBackgroundColourId, false },
        { "combo box", juce::ComboBox::textColourId, juce::ComboBox::backgroundColourId },
        { "text field", juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId },
        { "label", juce::Label::textColourId, juce::ResizableWindow::backgroundColourId },
        { "switch", juce::ToggleButton::textColourId, juce::ResizableWindow::backgroundColourId },
        { "list", juce::ListBox::textColourId, juce::ListBox::backgroundColourId },
    };

    for (const auto& p : pairs)
    {
        // Each background is laid over the window colour, so a transparent one counts as the
        // window's ink, and the text is laid over the result.
        const auto background = window.overlaidWith (look.findColour (p.background));
        const auto text = background.overlaidWith (look.findColour (p.text));
        EXPECT_GE (contrast (text, background), 4.5) << p.what;
        if (p.dark)
            EXPECT_LT (background.getPerceivedBrightness(), 0.25f) << p.what << " stays dark, as the window does";
    }
}

TEST (FrameworkWindowLook, ButtonsStayReadableOnTheWrappersLightNoticeBar)
{
    const auto notice = juce::Colours::lightgoldenrodyellow;
    juce::TextButton button ("Settings...");
    button.setSize (70, 20);

    const auto drawOn = [&] (juce::LookAndFeel& look, juce::Colour background)
    {
        // The button is drawn with a default colour argument, so only the look decides the pill's
        // colour.
        return uitest::render (70, 20, background, [&] (juce::Graphics& g)
                               { look.drawButtonBackground (g, button, {}, false, false); });
    };

    // Left of the text, inside the pill: what the button's light text stands on.
    FrameworkWindowLook framework;
    for (const auto background : { notice, ek::ink })
        EXPECT_GE (contrast (ek::fg, drawOn (framework, background).getPixelAt (8, 10)), 4.5) << background.toDisplayString (true);

    // The editor's glass pill is see-through: on the notice bar its text would vanish.
    EkkoraLookAndFeel editor;
    // The editor's look on the same bar falls below 1.5, which is why dialogs use the framework
    // look instead.
    EXPECT_LT (contrast (ek::fg, drawOn (editor, notice).getPixelAt (8, 10)), 1.5);
}

TEST (FrameworkWindowLook, TextInTheDefaultFaceComesOutInTheHouseType)
{
    FrameworkWindowLook look;

    for (const auto bold : { false, true })
    {
        // A font with no face name, plain or bold, must map to the same typeface name and style
        // that ek::text gives at that weight.
        const auto face = look.getTypefaceForFont (juce::Font (14.0f, bold ? juce::Font::bold : juce::Font::plain));
        const auto house = ek::text (14.0f, bold).getTypefacePtr();
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), house->getName()) << (bold ? "bold" : "plain");
        EXPECT_EQ (face->getStyle(), house->getStyle()) << (bold ? "bold" : "plain");
    }

    // A face asked for by name is that face.
    const juce::Font named ("DejaVu Sans", 14.0f, juce::Font::plain);
    // An explicitly named face must be passed through, not replaced with the house type.
    EXPECT_NE (look.getTypefaceForFont (named)->getName(), ek::text (14.0f, false).getTypefacePtr()->getName());
}
} // namespace
