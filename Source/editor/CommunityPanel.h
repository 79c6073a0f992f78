#pragma once

#include "link/LinkService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The overlay in which the user browses rooms that others shared, opens a room's page to hear it,
// and adds rooms to the own library. It dims the whole window and shows an 820 x 500 card with the
// sort buttons "New" and "Top", a search field and a list of up to 50 rooms. Browsing needs no link;
// adding does, and "Link your phone" is offered while there is none.
//
// The host (the editor) adds it as a hidden child, sets onClose (hide it) and onLinkPhone (hide it
// and open the link panel), and opens it by giving it the whole window's bounds, making it visible
// and bringing it to the front; the panel loads the feed by itself.
//
// Message thread only. Answers from the service come back on the message thread and are dropped
// when the panel has been destroyed (alive), closed, or has asked again since.
class CommunityPanel : public juce::Component,
                       public juce::ListBoxModel
{
public:
    explicit CommunityPanel (LinkService& service);
    ~CommunityPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    // Asks for the feed in the current sort with the search text; the answer replaces the list.
    void load();

    // The card, centred in the panel.
    juce::Rectangle<int> cardBounds() const;

    // The texts and colours the panel shows, as pure functions of what they depend on.
    juce::String footerText() const;
    static juce::String metaLineText (const juce::var& room);
    static juce::String typeLabel (const juce::var& room);
    static std::pair<juce::Colour, juce::Colour> swatchColours (const juce::String& roomName);

    // The room's page on the link server. The id comes from the server and goes into a path, so it
    // is percent-encoded: an id can never lead the browser to another page.
    static juce::URL roomPage (const juce::String& postId);

    LinkService& service;
    std::function<void()> onClose;
    std::function<void()> onLinkPhone;

    // How a room's page is opened: the default browser, unless replaced (tests replace it).
    std::function<void (const juce::URL&)> openPage;

    juce::ListBox roomList;
    juce::TextEditor searchBox;
    juce::TextButton newButton { "New" };
    juce::TextButton topButton { "Top" };
    juce::TextButton doneButton { "Done" };
    juce::TextButton linkPhoneButton { "Link your phone" };

    juce::String sort { "new" };
    juce::String message;     // a load error, or the outcome of the last add
    bool isError = false;
    bool loading = false;
    juce::Array<juce::var> rooms; // the feed's room objects as received
    juce::StringArray added;      // post ids added from this panel since it was made

    // True until the destructor runs; every callback handed to the service holds a copy.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

private:
    // Raised by every load and by closing, so that only the answer to the latest load while the
    // panel is open fills the list.
    int loadRequest = 0;
    // Raised by closing: an add answered after the panel closed says nothing any more.
    int closings = 0;

    void wireControls();
    void setUpSearchBox();
    void feedArrived (int request, const juce::Array<juce::var>& feed, const juce::String& error);
    void addRoom (const juce::String& postId);
    void addAnswered (int openedAt, const juce::String& postId, bool ok, const juce::String& text);

    // The dimmed window, the card with its glow and glass, the header and the title change only
    // with the panel's size and the display's scale, and cost more to paint than all the rest: they
    // are painted once into this image and copied.
    juce::Image backgroundCache;
    // Every row's glass card is the same; it is painted once per row size and scale and copied.
    juce::Image rowGlassCache;

    juce::Rectangle<int> onCard (int x, int y, int width, int height) const;
    void paintCachedBackground (juce::Graphics&);
    void paintBackground (juce::Graphics&) const;
    void paintFooter (juce::Graphics&) const;
    void paintRowGlass (juce::Graphics&, int width, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommunityPanel)
};
