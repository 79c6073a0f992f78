/*
 * Drives the panel for linking this plugin to a phone, drawn as a 780 by 470 card centred over the
 * editor. Unlinked, it shows a field for the phone's code, claimed through the service, and beside
 * it a code of its own from the service with a QR image and countdown; linked, it shows the room
 * count and sync state. Service answers come through callbacks that check a shared alive flag and
 * a request counter, so answers after destruction are dropped and stale ones ignored. Opening
 * starts a one-second repaint timer; closing stops it, cancels the pending code and bumps both
 * counters. The background is cached as an image.
 */
#include "LinkPanel.h"

#include "QRCode.h"
#include "link/LinkTexts.h"
#include "ui/Style.h"

namespace
{
// Every position passed to onCard is an offset inside this card.
constexpr int cardWidth = 780;
constexpr int cardHeight = 470;

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

const juce::String linking = utf8 ("Linking\xe2\x80\xa6");
const juce::String makingCode = utf8 ("Making a code\xe2\x80\xa6");
const juce::String syncingNow = utf8 ("Syncing\xe2\x80\xa6");
const juce::String header = utf8 ("YOUR IPHONE \xe2\x86\x92 THIS PLUGIN");
const juce::String howToType = utf8 ("On your iPhone, open Ekkora \xe2\x86\x92 Profile \xe2\x86\x92 Link my plugin, "
                                     "and type the code it shows.");
const juce::String aboutSync = "Every room you save on your phone shows up in the library here, on any network. "
                               "Rooms you remove here stay removed, and songs that use a room keep it.";

void drawLine (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
               juce::Rectangle<int> box, juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

void drawFitted (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
                 juce::Rectangle<int> box, int maxLines, juce::Justification justification = juce::Justification::topLeft)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (text, box, justification, maxLines);
}
} // namespace

// Input is upper-cased and reduced to alphabet, then cut to the room left: a full code with two
// characters selected still takes two new ones, since the selection is replaced.
juce::String CodeFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    const auto filtered = newInput.toUpperCase().retainCharacters (alphabet);
    // The inserted text replaces the selection, so the selected characters count as room too.
    const int room = codeLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
    return room > 0 ? filtered.substring (0, room) : juce::String();
}

// readStatus asks the service afresh on each call, so refresh and paint always see its current
// status.
LinkPanel::LinkPanel (LinkService& serviceToUse)
    : service (serviceToUse), readStatus ([this] { return service.getStatus(); })
{
    setUpCodeEditor();
    wireButtons();
    service.addChangeListener (this);
    refresh();
}

// The flag is cleared first so callbacks still queued for this panel drop their answers; the
// pending code is then cancelled so no phone can use it.
LinkPanel::~LinkPanel()
{
    *alive = false;
    service.removeChangeListener (this);
    service.cancelCode();
}

void LinkPanel::setUpCodeEditor()
{
    codeEditor.setFont (ek::display (38.0f).withExtraKerningFactor (0.18f));
    codeEditor.setJustification (juce::Justification::centred);
    // The editor owns the filter (true), so it is not deleted here.
    codeEditor.setInputFilter (new CodeFilter(), true);
    codeEditor.setTextToShowWhenEmpty ("ABCD 2345", ek::dim.withAlpha ((juce::uint8) 0x59));
    codeEditor.setColour (juce::TextEditor::backgroundColourId, ek::ink);
    codeEditor.setColour (juce::TextEditor::textColourId, ek::fg);
    codeEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x2E));
    codeEditor.setColour (juce::TextEditor::focusedOutlineColourId, ek::accent);
    codeEditor.setColour (juce::CaretComponent::caretColourId, ek::accent);
    codeEditor.onReturnKey = [this] { link(); };
    // The eighth character submits the code: no need to reach for the button.
    codeEditor.onTextChange = [this] {
        // The busy check keeps a second claim from starting while one is under way.
        if (codeEditor.getTotalNumChars() == CodeFilter::codeLength && ! busy)
            link();
    };
    addChildComponent (codeEditor);
}

void LinkPanel::wireButtons()
{
    claimButton.setToggleState (true, juce::dontSendNotification);
    claimButton.onClick = [this] { link(); };
    doneButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    syncNowButton.onClick = [this] {
        service.syncRequested = true;
        service.notify();
    };
    unlinkButton.onClick = [this] { unlink(); };
    newCodeButton.onClick = [this] { newPluginCode(); };

    addAndMakeVisible (doneButton);

    // These start hidden; refresh shows either the unlinked pair or the linked pair.
    for (auto* button : { &claimButton, &syncNowButton, &unlinkButton, &newCodeButton })
        addChildComponent (button);
}

juce::Rectangle<int> LinkPanel::cardBounds() const
{
    // A panel smaller than the card gives negative offsets and the card overhangs evenly on both
    // sides.
    return { (getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight };
}

juce::Rectangle<int> LinkPanel::onCard (int x, int y, int width, int height) const
{
    return juce::Rectangle<int> (x, y, width, height) + cardBounds().getPosition();
}

void LinkPanel::resized()
{
    doneButton.setBounds (onCard (638, 26, 110, 38));
    syncNowButton.setBounds (onCard (36, 390, 150, 44));
    unlinkButton.setBounds (onCard (198, 390, 138, 44));
    codeEditor.setBounds (onCard (36, 196, 340, 64));
    claimButton.setBounds (onCard (36, 274, 340, 44));
    newCodeButton.setBounds (onCard (554, 250, 120, 38));
}

void LinkPanel::mouseUp (const juce::MouseEvent& event)
{
    // Only a click on the panel outside the card closes it; clicks on the card's buttons go to
    // those buttons.
    if (! cardBounds().contains (event.getPosition()) && onClose)
        onClose();
}

void LinkPanel::visibilityChanged()
{
    if (isVisible())
        opened();
    else
        closed();
}

void LinkPanel::opened()
{
    // Refreshing first makes linked current before deciding whether a code is needed; focus is
    // grabbed only when the panel is on screen.
    refresh();

    if (! linked)
    {
        newPluginCode();

        if (isShowing())
            codeEditor.grabKeyboardFocus();
    }

    startTimer (1000);
}

void LinkPanel::closed()
{
    stopTimer();
    // A phone that enters the code after the panel closed must not link this installation.
    service.cancelCode();
    pluginCode.clear();
    status.clear();
    busy = false;
    // Answers to requests made before closing become stale: codeArrived cancels any code they
    // bring, and codeFinished and claimAnswered ignore them.
    ++codeRequest;
    ++claimRequest;
}

void LinkPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

void LinkPanel::timerCallback()
{
    // The countdown and the time since the last sync move on.
    repaint();
}

void LinkPanel::refresh()
{
    linked = readStatus().linked;
    codeEditor.setVisible (! linked);
    claimButton.setVisible (! linked);
    syncNowButton.setVisible (linked);
    unlinkButton.setVisible (linked);
    // The retry button shows only after a failed request: unlinked, no code held and an error
    // present.
    newCodeButton.setVisible (! linked && pluginCode.isEmpty() && codeError.isNotEmpty());

    if (linked && ! codeEditor.isEmpty())
        codeEditor.clear();

    resized();
    repaint();
}

void LinkPanel::newPluginCode()
{
    pluginCode.clear();
    codeError.clear();
    // With the image cleared, paintCodeArea shows the waiting text until a code arrives.
    qr = {};
    newCodeButton.setVisible (false);
    repaint();

    // Example: request 3 still pending when another is made gives 4, and the answer to 3 is then
    // treated as stale.
    const int request = ++codeRequest;
    service.makeCode (
        [this, alive = alive, request] (juce::String code, juce::Time expires, juce::String error) {
            if (*alive)
                codeArrived (request, code, expires, error);
        },
        [this, alive = alive, request] (bool ok, juce::String message) {
            if (*alive)
                codeFinished (request, ok, message);
        });
}

void LinkPanel::codeArrived (int request, const juce::String& code, juce::Time expires, const juce::String& error)
{
    if (request != codeRequest)
    {
        // A code nobody will see. A panel that closed (or linked) since must not leave it pending;
        // one that asked again lets the newer code replace it in the service.
        if (code.isNotEmpty() && (! isVisible() || linked))
            service.cancelCode();

        return;
    }

    pluginCode = code;
    codeExpires = expires;
    codeError = error;
    // The QR encodes linkUriPrefix followed by the code, for the phone's camera.
    qr = code.isNotEmpty() ? makeQRImage (linkUriPrefix + code) : juce::Image();
    newCodeButton.setVisible (code.isEmpty());
    resized();
    repaint();
}

void LinkPanel::codeFinished (int request, bool ok, const juce::String& message)
{
    if (request != codeRequest)
        return;

    status = message;
    statusIsError = ! ok;

    // An expired or failed code is replaced without asking.
    if (! ok && isVisible())
        newPluginCode();

    // refresh also updates the buttons after a new request has cleared the old code.
    refresh();
}

void LinkPanel::link()
{
    if (busy)
        return;

    busy = true;
    status = linking;
    statusIsError = false;
    repaint();

    const int request = ++claimRequest;
    // The claim uses the field's text at the moment of the call; later typing does not change it.
    service.claimCode (codeEditor.getText(), [this, alive = alive, request] (bool ok, juce::String message) {
        if (*alive)
            claimAnswered (request, ok, message);
    });
}

void LinkPanel::claimAnswered (int request, bool ok, const juce::String& message)
{
    // Linked now, whether or not the panel still waits: the code shown here is no longer needed.
    if (ok)
        service.cancelCode();

    if (request != claimRequest)
        return;

    busy = false;
    status = message;
    statusIsError = ! ok;
    refresh();
}

void LinkPanel::unlink()
{
    service.cancelCode();
    service.setToken ({});
    status = linktext::unlinkedHere;
    statusIsError = false;
    // refresh turns linked off here, so the test below sees the new state.
    refresh();

    // Both ways of linking again are offered at once, the code shown here included.
    if (isVisible() && ! linked)
        newPluginCode();
}

// Syncing wins, then a service message, then a never-synced lastSync of 0. Otherwise: 30 s gives
// "just now", 200 s gives 3 min (3.33 rounded), 5400 s gives 2 h (1.5 rounded up), and from a day
// on the month and day are shown.
juce::String LinkPanel::syncLineText (const LinkService::Status& status, juce::int64 nowMs)
{
    if (status.syncing)
        return syncingNow;

    if (status.message.isNotEmpty())
        return status.message;

    if (status.lastSync == 0)
        return "Synced not yet";

    const double seconds = (double) (nowMs - status.lastSync) / 1000.0;

    if (seconds < 45.0)
        return "Synced just now";

    if (seconds < 3600.0)
        return "Synced " + juce::String (juce::roundToInt (seconds / 60.0)) + " min ago";

    if (seconds < 86400.0)
        return "Synced " + juce::String (juce::roundToInt (seconds / 3600.0)) + " h ago";

    return "Synced " + juce::Time (status.lastSync).formatted ("%b %d");
}

juce::String LinkPanel::countdownText (juce::Time expires, juce::Time now)
{
    // Example: 125 s left gives "good for 2:05"; a code past its expiry shows 0:00.
    const auto seconds = juce::jmax ((juce::int64) 0, (expires - now).inMilliseconds() / 1000);
    return "good for " + juce::String (seconds / 60) + ":" + juce::String (seconds % 60).paddedLeft ('0', 2) + ek::dot
           + "or type it on the phone";
}

juce::String LinkPanel::shownCode (const juce::String& code)
{
    // A code of the full length is split after four characters, "ABCD2345" becoming "ABCD 2345";
    // any other length is shown as it is.
    if (code.length() != CodeFilter::codeLength)
        return code;

    return code.substring (0, 4) + " " + code.substring (4);
}

juce::String LinkPanel::roomsFromPhoneText (int phoneRooms)
{
    return phoneRooms == 1 ? "room from your phone" : "rooms from your phone";
}

void LinkPanel::paint (juce::Graphics& g)
{
    paintCachedBackground (g);

    if (linked)
        paintLinked (g);
    else
        paintNotLinked (g);
}

void LinkPanel::paintCachedBackground (juce::Graphics& g)
{
    // The cache is built in physical pixels so it stays sharp: at scale 2 an 800 by 600 panel
    // gives a 1600 by 1200 image, drawn back at half size.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) getWidth() * scale);
    const int height = juce::roundToInt ((float) getHeight() * scale);

    if (width <= 0 || height <= 0)
        return;

    // The title drawn in the background depends on linked, so a change of state rebuilds the cache
    // as a change of size does.
    if (backgroundCache.getWidth() != width || backgroundCache.getHeight() != height || backgroundShowsLinked != linked)
    {
        backgroundCache = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (backgroundCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (cacheGraphics);
        backgroundShowsLinked = linked;
    }

    g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale (1.0f / scale));
}

void LinkPanel::paintBackground (juce::Graphics& g) const
{
    g.fillAll (ek::night.withAlpha ((juce::uint8) 0xD1));

    const auto card = cardBounds().toFloat();
    g.setColour (juce::Colour (0xEB141022));
    g.fillRoundedRectangle (card, 24.0f);

    // A violet glow from the top-right corner that is gone by the card's centre.
    g.setGradientFill (juce::ColourGradient (ek::violet.withAlpha ((juce::uint8) 0x38), card.getTopRight(),
                                             ek::violet.withAlpha ((juce::uint8) 0), card.getCentre(), true));
    g.fillRoundedRectangle (card, 24.0f);
    ek::glassPanel (g, card, 24.0f, 1.2f);

    drawLine (g, header, ek::dim, ek::text (11.0f, true).withExtraKerningFactor (0.15f), onCard (36, 26, 400, 14));
    drawLine (g, linked ? "Phone linked" : "Link your phone", ek::fg,
              ek::display (34.0f).withExtraKerningFactor (0.03f), onCard (36, 42, 500, 40));
}

void LinkPanel::paintLinked (juce::Graphics& g) const
{
    // Status is read once so every line of this paint shows the same moment.
    const auto now = readStatus();

    drawLine (g, juce::String (now.phoneRooms), ek::good, ek::display (64.0f), onCard (36, 108, 708, 66));
    drawLine (g, roomsFromPhoneText (now.phoneRooms), ek::fg, ek::display (22.0f).withExtraKerningFactor (0.03f),
              onCard (36, 174, 708, 28));
    drawFitted (g, aboutSync, ek::dim, ek::text (15.0f, false), onCard (36, 216, 708, 44), 2);
    drawLine (g, syncLineText (now, juce::Time::currentTimeMillis()), now.message.isNotEmpty() ? ek::warn : ek::fg,
              ek::text (14.0f, true), onCard (36, 270, 708, 22));
    paintStatus (g, onCard (36, 298, 708, 34));
}

void LinkPanel::paintNotLinked (juce::Graphics& g) const
{
    const auto smallCaps = ek::text (11.0f, true).withExtraKerningFactor (0.15f);

    drawLine (g, "TYPE YOUR PHONE'S CODE", ek::accent, smallCaps, onCard (36, 104, 340, 18));
    drawFitted (g, howToType, ek::fg, ek::text (15.0f, false), onCard (36, 126, 340, 68), 3);
    // The status sits 14 px below the claim button, which starts at 274 and is 44 high.
    paintStatus (g, onCard (36, 274 + 44 + 14, 340, 40));

    g.setColour (ek::edge);
    g.fillRect (onCard (410, 110, 1, 324));
    g.setColour (juce::Colour (0xFF17122A));
    // The dark patch behind "OR" breaks the divider line drawn just above.
    g.fillRect (onCard (394, 223, 32, 24));
    drawLine (g, "OR", ek::dim, ek::display (15.0f), onCard (394, 223, 32, 24), juce::Justification::centred);

    drawLine (g, "SCAN WITH YOUR IPHONE CAMERA", ek::accent, smallCaps, onCard (444, 104, 300, 18));
    paintCodeArea (g);
}

void LinkPanel::paintCodeArea (juce::Graphics& g) const
{
    // Without an image the box is filled dark and carries either the error or the waiting text.
    g.setColour (qr.isValid() ? ek::fg : ek::night);
    g.fillRoundedRectangle (onCard (444, 132, 220, 220).toFloat(), 12.0f);

    if (qr.isValid())
    {
        // Nearest-neighbour scaling keeps every module's edge sharp for the phone's camera.
        const juce::Graphics::ScopedSaveState keep (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (qr, onCard (450, 138, 208, 208).toFloat(), juce::RectanglePlacement::centred);
    }
    else
    {
        drawFitted (g, codeError.isNotEmpty() ? codeError : makingCode, codeError.isNotEmpty() ? ek::warn : ek::dim,
                    ek::text (14.0f, true), onCard (462, 150, 184, 184), 4, juce::Justification::centred);
    }

    // The code text and countdown appear only once a code exists.
    if (pluginCode.isEmpty())
        return;

    drawLine (g, shownCode (pluginCode), ek::fg, ek::display (24.0f).withExtraKerningFactor (0.16f),
              onCard (444, 364, 220, 28), juce::Justification::centred);
    // The countdown reads the clock at each paint; the one-second timer keeps it moving.
    drawLine (g, countdownText (codeExpires, juce::Time::getCurrentTime()), ek::dim, ek::text (12.5f, false),
              onCard (444, 392, 260, 20));
}

void LinkPanel::paintStatus (juce::Graphics& g, juce::Rectangle<int> box) const
{
    if (status.isNotEmpty())
        drawFitted (g, status, statusIsError ? ek::warn : ek::good, ek::text (14.0f, true), box, 2);
}
