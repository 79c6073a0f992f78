/*
 * Shows the community overlay, laying out its controls in card coordinates offset to the centred
 * card. Feed loads and adds go to the LinkService, and their answers come back through callbacks
 * that first check the shared alive flag. Each load is tagged with loadRequest, so only the newest
 * answer fills rooms. Each add is tagged with closings, so an answer after closing only updates
 * added. Painting copies a background image cached per size and scale and a cached row glass, then
 * draws each row's swatch, texts and add pill.
 */
#include "CommunityPanel.h"

#include "ui/Style.h"

namespace
{
constexpr int cardWidth = 820;
constexpr int cardHeight = 500;
constexpr int addAreaWidth = 130; // the right end of a row, where a click adds the room

// juce::String built from a plain char pointer expects ASCII, so literals with multi-byte
// characters go through CharPointer_UTF8.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

const juce::String loadingText = utf8 ("Loading\xe2\x80\xa6");
const juce::String addedText = utf8 ("Added \xe2\x9c\x93");
const juce::String heart = utf8 ("\xe2\x99\xa5 ");
const juce::String howToUse = "Click a room to hear it on its page. Add puts it in your library and on your phone.";

void drawLine (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
               juce::Rectangle<int> box, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

void paintSwatch (juce::Graphics& g, juce::Rectangle<float> s, std::pair<juce::Colour, juce::Colour> colours)
{
    g.setColour (ek::ink);
    g.fillRoundedRectangle (s, 10.0f);

    // The gradient is inset 2 px over the ink fill, which leaves an ink rim, and its radius is 1
    // px smaller to follow the inset. Alpha 0xE6 is about 90 %.
    g.setGradientFill (juce::ColourGradient (colours.first.withAlpha ((juce::uint8) 0xE6), s.getTopLeft(),
                                             colours.second.withAlpha ((juce::uint8) 0xE6), s.getBottomRight(), false));
    g.fillRoundedRectangle (s.reduced (2.0f), 9.0f);

    // Three rings, like sound spreading in a room.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    // In the 38 px swatch, these insets give rings about 10, 20 and 30 px across.
    for (const float inset : { 14.0f, 9.0f, 4.0f })
        g.drawEllipse (s.reduced (inset), 0.8f);
}

void paintAddPill (juce::Graphics& g, juce::Rectangle<float> p, bool alreadyAdded)
{
    const auto font = ek::text (13.0f, true);

    // An added room shows only a tick label with no pill, and listBoxItemClicked ignores further
    // clicks on it.
    if (alreadyAdded)
    {
        drawLine (g, addedText, ek::good, font, p.toNearestInt(), juce::Justification::centred);
        return;
    }

    // The stops are laid over the pill's full 96 px even where a narrow row squeezes the pill.
    g.setGradientFill (ek::accentGradient ({ p.getX(), p.getY() + 16.0f }, { p.getX() + 96.0f, p.getY() + 16.0f }));
    g.fillRoundedRectangle (p, 16.0f);
    drawLine (g, "Add", juce::Colours::white, font, p.toNearestInt(), juce::Justification::centred);
}
} // namespace

CommunityPanel::CommunityPanel (LinkService& serviceToUse)
    : service (serviceToUse), openPage ([] (const juce::URL& page) { page.launchInDefaultBrowser(); })
{
    roomList.setRowHeight (62);
    roomList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    roomList.setModel (this);
    setUpSearchBox();
    wireControls();

    for (auto* child : std::initializer_list<juce::Component*> { &roomList, &searchBox, &newButton, &topButton,
                                                                 &doneButton, &linkPhoneButton })
        addAndMakeVisible (child);
}

CommunityPanel::~CommunityPanel()
{
    *alive = false;
    // The list is a member and is destroyed after this body runs, so it must hold no pointer to
    // this model by then.
    roomList.setModel (nullptr);
}

void CommunityPanel::setUpSearchBox()
{
    searchBox.setFont (ek::text (15.0f, false));
    searchBox.setTextToShowWhenEmpty ("Search rooms or @names", ek::dim.withAlpha ((juce::uint8) 0xB2));
    searchBox.setColour (juce::TextEditor::backgroundColourId, ek::ink);
    searchBox.setColour (juce::TextEditor::textColourId, ek::fg);
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x29));
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, ek::accent);
    searchBox.setIndents (14, 9);
}

void CommunityPanel::wireControls()
{
    searchBox.onReturnKey = [this] { load(); };
    newButton.onClick = [this] {
        sort = "new";
        load();
    };
    topButton.onClick = [this] {
        sort = "top";
        load();
    };
    doneButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    linkPhoneButton.setToggleState (true, juce::dontSendNotification);
    linkPhoneButton.onClick = [this] {
        if (onLinkPhone)
            onLinkPhone();
    };
}

juce::Rectangle<int> CommunityPanel::cardBounds() const
{
    // Integer division centres the card: a 1000 x 700 panel puts it at (90, 100). A panel smaller
    // than the card gives a negative origin, and the card is cut on both sides.
    return { (getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight };
}

// Converts card-space coordinates to panel coordinates. With the card at (90, 100), the Done
// button's (678, 24) lands at (768, 124).
juce::Rectangle<int> CommunityPanel::onCard (int x, int y, int width, int height) const
{
    return juce::Rectangle<int> (x, y, width, height) + cardBounds().getPosition();
}

void CommunityPanel::resized()
{
    doneButton.setBounds (onCard (678, 24, 110, 38));
    newButton.setBounds (onCard (32, 82, 90, 38));
    topButton.setBounds (onCard (130, 82, 90, 38));
    searchBox.setBounds (onCard (236, 82, 552, 38));
    // 776 px at x 22 leaves 22 px margins on both sides. At 62 px a row, a little under five rows
    // show at once.
    roomList.setBounds (onCard (22, 134, 776, 304));
    linkPhoneButton.setBounds (onCard (598, 450, 190, 36));
}

void CommunityPanel::mouseUp (const juce::MouseEvent& event)
{
    // Only clicks that reach the panel itself arrive here. One on the dimmed area closes it, while
    // one on the card's bare background does nothing.
    if (! cardBounds().contains (event.getPosition()) && onClose)
        onClose();
}

void CommunityPanel::visibilityChanged()
{
    if (isVisible())
    {
        // Each opening starts without the last opening's message and fetches the feed afresh.
        message.clear();
        load();
        return;
    }

    // Whatever is still on its way belongs to this opening, not to the next.
    ++loadRequest;
    ++closings;
    loading = false;
}

void CommunityPanel::load()
{
    // Loading is set before asking, so the footer shows the loading text until the answer comes.
    // The link button's visibility follows the link status at each load.
    loading = true;
    newButton.setToggleState (sort == "new", juce::dontSendNotification);
    topButton.setToggleState (sort == "top", juce::dontSendNotification);
    linkPhoneButton.setVisible (! service.getStatus().linked);
    repaint();

    // Every return key, sort click and opening raises the counter. An earlier load answered later
    // then fails the check in feedArrived.
    const int request = ++loadRequest;
    service.browseCommunity (sort, searchBox.getText(),
                             [this, alive = alive, request] (juce::Array<juce::var> feed, juce::String error) {
                                 if (*alive)
                                     feedArrived (request, feed, error);
                             });
}

void CommunityPanel::feedArrived (int request, const juce::Array<juce::var>& feed, const juce::String& error)
{
    // Drops answers to superseded loads and answers after closing, since closing also raised
    // loadRequest.
    if (request != loadRequest)
        return;

    loading = false;
    // The feed replaces the list even when an error came with it. A successful load leaves message
    // as it was.
    rooms = feed;

    if (error.isNotEmpty())
    {
        message = error;
        isError = true;
    }

    roomList.updateContent();
    repaint();
}

int CommunityPanel::getNumRows()
{
    return rooms.size();
}

void CommunityPanel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // Guards against clicks whose row index lies outside the current feed.
    if (! juce::isPositiveAndBelow (row, rooms.size()))
        return;

    const auto id = rooms.getReference (row)["id"].toString();

    // A click in the list's right 130 px counts as Add. For a room already added it does nothing,
    // so no second request is sent.
    if (event.x > roomList.getWidth() - addAreaWidth)
    {
        if (! added.contains (id))
            addRoom (id);

        return;
    }

    if (openPage)
        openPage (roomPage (id));
}

void CommunityPanel::addRoom (const juce::String& postId)
{
    // openedAt records the closing count at the click, so an answer after the panel closed no
    // longer sets the footer.
    service.addFromCommunity (postId, [this, alive = alive, openedAt = closings, postId] (bool ok, juce::String text) {
        if (*alive)
            addAnswered (openedAt, postId, ok, text);
    });
}

void CommunityPanel::addAnswered (int openedAt, const juce::String& postId, bool ok, const juce::String& text)
{
    // The room is in the library now even if the panel closed meanwhile; remembering that keeps a
    // later click from adding it again.
    if (ok)
        added.addIfNotAlreadyThere (postId);

    if (openedAt != closings)
        return;

    message = text;
    isError = ! ok;
    roomList.repaint();
    repaint();
}

juce::URL CommunityPanel::roomPage (const juce::String& postId)
{
    return juce::URL (LinkService::server() + "/r/" + juce::URL::addEscapeChars (postId, true));
}

juce::String CommunityPanel::typeLabel (const juce::var& room)
{
    auto type = room["type"].toString();

    // A missing or empty type reads as "reverb", and "eq" becomes "EQ". Any other type gets a
    // capital first letter: "reverb" gives "Reverb".
    if (type.isEmpty())
        type = "reverb";

    if (type == "eq")
        return "EQ";

    return type.substring (0, 1).toUpperCase() + type.substring (1);
}

juce::String CommunityPanel::metaLineText (const juce::var& room)
{
    // The result reads "@creator", then the city if there is one, then the type label and the
    // heart with the likes. Each part is joined by ek::dot, and the city and its dot are left out
    // when the city is empty.
    auto line = "@" + room["creator"].toString();

    if (const auto city = room["city"].toString(); city.isNotEmpty())
        line << ek::dot << city;

    // Missing likes count as 0 instead of reading a void var.
    const auto likes = room.hasProperty ("likes") ? (juce::int64) room["likes"] : (juce::int64) 0;
    return line + ek::dot + typeLabel (room) + ek::dot + heart + juce::String (likes);
}

std::pair<juce::Colour, juce::Colour> CommunityPanel::swatchColours (const juce::String& roomName)
{
    static const juce::Colour palette[] = { ek::violet, ek::magenta, ek::orange, juce::Colour (0xFF5A8CFF),
                                            juce::Colour (0xFF33D9D9) };
    // Seeded by the name, so a room keeps its colours from load to load and run to run.
    juce::Random random (roomName.hashCode64());
    // The two draws are independent, so both can pick the same colour and give the swatch a flat
    // fill.
    const auto first = palette[random.nextInt (5)];
    const auto second = palette[random.nextInt (5)];
    return { first, second };
}

juce::String CommunityPanel::footerText() const
{
    // Loading wins over any message, and a message wins over the empty-list or how-to text.
    if (loading)
        return loadingText;

    if (message.isNotEmpty())
        return message;

    return rooms.isEmpty() ? "Nothing here yet." : howToUse;
}

void CommunityPanel::paint (juce::Graphics& g)
{
    paintCachedBackground (g);
    paintFooter (g);
}

void CommunityPanel::paintCachedBackground (juce::Graphics& g)
{
    // The cache is sized in physical pixels so it stays sharp on dense displays: a 1000 x 700
    // panel at scale 2 gets a 2000 x 1400 image.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) getWidth() * scale);
    const int height = juce::roundToInt ((float) getHeight() * scale);

    if (width <= 0 || height <= 0)
        return;

    // The image is rebuilt only when its physical size changes. Anything else paintBackground
    // draws must therefore stay fixed for a given size.
    if (backgroundCache.getWidth() != width || backgroundCache.getHeight() != height)
    {
        backgroundCache = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (backgroundCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (cacheGraphics);
    }

    // Scaling by 1 / scale maps one image pixel onto one physical pixel.
    g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale (1.0f / scale));
}

void CommunityPanel::paintBackground (juce::Graphics& g) const
{
    // 0xD1 is about 82 % opaque, which dims the window behind the card.
    g.fillAll (ek::night.withAlpha ((juce::uint8) 0xD1));

    const auto card = cardBounds().toFloat();
    g.setColour (juce::Colour (0xF0141022));
    g.fillRoundedRectangle (card, 24.0f);

    // A magenta glow from the top-left corner that is gone by the card's centre.
    g.setGradientFill (juce::ColourGradient (ek::magenta.withAlpha ((juce::uint8) 0x33), card.getTopLeft(),
                                             ek::magenta.withAlpha ((juce::uint8) 0), card.getCentre(), true));
    g.fillRoundedRectangle (card, 24.0f);
    ek::glassPanel (g, card, 24.0f, 1.2f);

    drawLine (g, "ROOMS CAPTURED BY EVERYONE", ek::dim, ek::text (11.0f, true).withExtraKerningFactor (0.18f),
              onCard (32, 22, 400, 14), juce::Justification::centredLeft);
    drawLine (g, "Community", ek::fg, ek::display (34.0f), onCard (32, 36, 400, 40), juce::Justification::centredLeft);
}

void CommunityPanel::paintFooter (juce::Graphics& g) const
{
    const bool hasMessage = message.isNotEmpty();

    // Errors show in warn and add successes in good. The loading and hint texts show in dim, and
    // only messages are bold.
    g.setColour (hasMessage ? (isError ? ek::warn : ek::good) : ek::dim);
    g.setFont (ek::text (13.0f, hasMessage));
    // Up to two lines fit in 556 px, which ends before the link button at x 598.
    g.drawFittedText (footerText(), onCard (32, 448, 556, 40), juce::Justification::centredLeft, 2);
}

void CommunityPanel::paintRowGlass (juce::Graphics& g, int width, int height)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int cacheWidth = juce::roundToInt ((float) width * scale);
    const int cacheHeight = juce::roundToInt ((float) height * scale);

    if (cacheWidth <= 0 || cacheHeight <= 0)
        return;

    // All rows share one size, so one image serves them all. It is rebuilt when that size changes,
    // as when the list's width changes.
    if (rowGlassCache.getWidth() != cacheWidth || rowGlassCache.getHeight() != cacheHeight)
    {
        rowGlassCache = juce::Image (juce::Image::ARGB, cacheWidth, cacheHeight, true, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (rowGlassCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        // The rectangle must match the card rectangle in paintListBoxItem, or the glass and the
        // row's contents drift apart.
        ek::glassPanel (cacheGraphics, { 6.0f, 4.0f, (float) juce::jmax (0, width - 12), (float) juce::jmax (0, height - 8) },
                        14.0f, 1.0f);
    }

    g.drawImageTransformed (rowGlassCache, juce::AffineTransform::scale (1.0f / scale));
}

void CommunityPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, rooms.size()))
        return;

    const auto& room = rooms.getReference (row);
    const auto id = room["id"].toString();
    const auto name = room["name"].toString();

    const juce::Rectangle<float> card (6.0f, 4.0f, (float) juce::jmax (0, width - 12), (float) juce::jmax (0, height - 8));
    paintRowGlass (g, width, height);
    const float cw = card.getWidth(), ch = card.getHeight();

    // a is the swatch's slot, 52 px unless the card is narrower. The 38 px swatch is centred in
    // it: with 62 px rows, ch is 54 and the swatch sits at (21, 12).
    const float a = juce::jmin (cw, 52.0f);
    paintSwatch (g, { 14.0f + (a - 38.0f) / 2.0f, 4.0f + (ch - 38.0f) / 2.0f, 38.0f, 38.0f }, swatchColours (name));

    // Text to the right of the swatch; its right 190 px belong to the add pill.
    const int tx = juce::roundToInt (a) + 20;
    // For a 776 px row, cw is 764, so tx is 72, tw is 684 and the name width nw is 494. The last
    // 190 px of the text area stay free for the pill.
    const int tw = juce::jmax (0, juce::roundToInt (cw - a - 28.0f));
    const int nw = tw - juce::jmin (tw, 190);
    // m splits the row at half its height. For a 62 px row, m is 31: the name sits bottom-aligned
    // in the box from y 8 to 35, and the meta line starts at 37 with a height of 21.
    const int m = juce::jmin ((int) ch, height / 2);

    drawLine (g, name, ek::fg, ek::text (15.5f, true), { tx, 8, nw, juce::jmax (0, m - 4) },
              juce::Justification::bottomLeft);
    drawLine (g, metaLineText (room), ek::dim, ek::text (12.0f, false), { tx, m + 6, nw, juce::jmax (0, (int) ch - m - 2) },
              juce::Justification::topLeft);

    // When tw is at least 96, the pill's right edge meets the text area's right edge: for a 776 px
    // row it spans 660 to 756, inside the click area past 646. When tw is smaller, the full 96 px
    // pill is centred on the text area instead; tw 60 puts it at tx - 18.
    const float w96 = juce::jmin ((float) tw, 96.0f);
    const juce::Rectangle<float> pill ((float) tx + (float) tw - (w96 + (96.0f - w96) / 2.0f), (ch - 32.0f) / 2.0f + 4.0f,
                                       96.0f, 32.0f);
    paintAddPill (g, pill, added.contains (id));
}
