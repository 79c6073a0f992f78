#pragma once

#include "link/LinkService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Keeps what is typed into the link panel's code field to what a link code can be: upper case,
// letters and digits without the look-alikes I, O, 0 and 1, and never more than eight of them.
class CodeFilter : public juce::TextEditor::InputFilter
{
public:
    static constexpr const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr int codeLength = 8;

    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;
};

// The overlay through which the user links this installation to the phone, watches the room sync
// and unlinks. It dims the whole window and shows a 780 x 470 card: while not linked, a field for
// the code the phone shows beside this installation's own code as a QR symbol and as text with its
// remaining time; once linked, the phone's room count, the last sync and "Sync now" / "Unlink".
//
// The host (the editor) adds it as a hidden child, sets onClose to hide it, and opens it by giving
// it the whole window's bounds, making it visible and bringing it to the front. The panel makes,
// cancels and replaces its codes by itself as it is shown and hidden.
//
// Message thread only. Answers from the service come back on the message thread and are dropped
// when the panel has been destroyed (alive), closed, or has asked again since.
class LinkPanel : public juce::Component,
                  public juce::ChangeListener,
                  public juce::Timer
{
public:
    explicit LinkPanel (LinkService& service);
    ~LinkPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    // Takes the link status and shows the controls that belong to it.
    void refresh();
    // Forgets the code shown and asks the service for a new one.
    void newPluginCode();
    // Claims the code typed into codeEditor; ignored while a claim is in flight.
    void link();
    // The Unlink button: forgets the token; rooms already in the Library stay.
    void unlink();

    // The card, centred in the panel.
    juce::Rectangle<int> cardBounds() const;

    // The texts the card shows, as pure functions of what they depend on.
    static juce::String syncLineText (const LinkService::Status& status, juce::int64 nowMs);
    static juce::String countdownText (juce::Time expires, juce::Time now);
    static juce::String shownCode (const juce::String& code);
    static juce::String roomsFromPhoneText (int phoneRooms);

    // What the QR symbol carries: this prefix followed by the code.
    static constexpr const char* linkUriPrefix = "ekkora://link/";

    LinkService& service;
    std::function<void()> onClose;

    // Where refresh and paint read the link status: the service's own unless replaced (the panel
    // snapshots replace it to show states that a running service is rarely in).
    std::function<LinkService::Status()> readStatus;

    juce::TextEditor codeEditor;
    juce::TextButton claimButton { "Link" };
    juce::TextButton doneButton { "Done" };
    juce::TextButton syncNowButton { "Sync now" };
    juce::TextButton unlinkButton { "Unlink" };
    juce::TextButton newCodeButton { "New code" };

    juce::String pluginCode;  // this installation's code; empty while there is none
    juce::String codeError;   // why the last code could not be made
    juce::String status;      // the outcome of linking or unlinking
    bool statusIsError = false;
    bool linked = false;      // as of the last refresh
    bool busy = false;        // a claim of a typed code is in flight
    juce::Time codeExpires;
    juce::Image qr;           // the symbol of pluginCode; null while there is none

    // True until the destructor runs; every callback handed to the service holds a copy.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

private:
    // Raised whenever the panel asks anew or closes, so that an answer to an earlier question is
    // known to be late: the code request and the claim are counted apart.
    int codeRequest = 0;
    int claimRequest = 0;

    void opened();
    void closed();
    void codeArrived (int request, const juce::String& code, juce::Time expires, const juce::String& error);
    void codeFinished (int request, bool ok, const juce::String& message);
    void claimAnswered (int request, bool ok, const juce::String& message);
    void setUpCodeEditor();
    void wireButtons();

    // The dimmed window, the card with its glow and glass, the header and the title change only
    // with the panel's size, the link and the display's scale, and cost more to paint than all the
    // rest: they are painted once into this image and copied.
    juce::Image backgroundCache;
    bool backgroundShowsLinked = false;

    juce::Rectangle<int> onCard (int x, int y, int width, int height) const;
    void paintCachedBackground (juce::Graphics&);
    void paintBackground (juce::Graphics&) const;
    void paintLinked (juce::Graphics&) const;
    void paintNotLinked (juce::Graphics&) const;
    void paintCodeArea (juce::Graphics&) const;
    void paintStatus (juce::Graphics&, juce::Rectangle<int> box) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkPanel)
};
