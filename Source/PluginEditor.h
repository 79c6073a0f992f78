#pragma once

#include "editor/BackgroundLibraryScan.h"
#include "editor/BackgroundRoomImport.h"
#include "editor/CommunityPanel.h"
#include "editor/Display.h"
#include "editor/FixedWindowSize.h"
#include "editor/Knob.h"
#include "editor/LinkPanel.h"
#include "editor/RowHover.h"
#include "editor/WindowFocusHandoff.h"
#include "link/LinkService.h"
#include "processor/ParameterIds.h"
#include "rooms/LibraryScan.h"
#include "ui/EkkoraLookAndFeel.h"
#include "ui/EscapeCloses.h"
#include "ui/FocusRing.h"
#include "ui/SpaceClicksButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class EkkoraProcessor;

// The window: a fixed 960 x 600 surface with the room library on the left and the mode buttons,
// the room display and the knobs of the current mode on the right. It reads the processor through
// its parameters, the published room facts and the tempo, polled every 50 ms instead of listening.
// From the keyboard, Tab goes through the mode row, the knobs, the library list and its buttons;
// arrows and Page keys turn a knob, Space and Return press a button, Return loads the selected room.
// Message thread only.
class EkkoraEditor : public juce::AudioProcessorEditor,
                     public juce::FileDragAndDropTarget,
                     public juce::ListBoxModel,
                     public juce::Timer,
                     public juce::ChangeListener
{
public:
    // One row of the library list; it holds no audio.
    using Entry = LibraryEntry;

    explicit EkkoraEditor (EkkoraProcessor&);
    ~EkkoraEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    // The window that shows the editor may change (the application's window takes it in after it is made).
    void parentHierarchyChanged() override;

    bool isInterestedInFileDrag (const juce::StringArray& paths) override;
    void fileDragEnter (const juce::StringArray& paths, int x, int y) override;
    void fileDragExit (const juce::StringArray& paths) override;
    void filesDropped (const juce::StringArray& paths, int x, int y) override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    // Return on the list loads the selected row, as a click does.
    void returnKeyPressed (int lastRowSelected) override;
    // What a screen reader says for a row: the room's name, then its details.
    juce::String getNameForRow (int row) override;

    void timerCallback() override;
    // Called when the link service announces new rooms in the Library folder.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void layoutKnobs();
    void updateLinkButton();

    void scanLibrary();
    void loadFromLibrary (int row);
    void openFile();
    // The completion of the "Open file" chooser: loads a room file without adding it to the library;
    // an impulse response is imported as a dropped one is.
    void openChosenFile (const juce::File& chosen);
    void revealLibrary();

    // The texts the header and footer show, from the display's copy of the room facts.
    juce::String roomNameText() const;
    juce::String modeLabelText() const;
    juce::String footerStatusText() const;

    // The second line of a library card: type, grade and creator, or "Starter" and the type.
    static juce::String entryDetailsText (const Entry&);

    EkkoraProcessor& processor;
    EkkoraLookAndFeel lnf;
    Display display;
    juce::ListBox list;
    juce::TextButton openButton { "Open file" };
    juce::TextButton folderButton { "Show folder" };
    juce::TextButton linkButton { "Link your phone" };
    juce::TextButton communityButton { "Community" };
    bool dragHover = false;
    juce::TextButton reverbButton { "Reverb" };
    juce::TextButton delayButton { "Delay" };
    juce::TextButton eqButton { "EQ" };
    juce::TextButton syncButton { "Sync" };
    juce::TextButton linearButton { "Linear phase" };
    juce::TextButton smoothButton { "1/6 oct" };
    Knob mixKnob, predelayKnob, sizeKnob, decayKnob, toneKnob, widthKnob;
    Knob divisionKnob, timeKnob, feedbackKnob, roomKnob, delayMixKnob, delayToneKnob;
    Knob amountKnob;
    juce::Array<Entry> entries;
    int lastViewVersion = -1;
    int lastMode = -1;
    juce::String statusMessage;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> linearAttachment;
    juce::SharedResourcePointer<LinkService> link;
    // Laid over the whole window, one at a time, by "Link your phone" and "Community".
    LinkPanel linkPanel { *link };
    CommunityPanel communityPanel { *link };
    // The library row under the mouse, drawn lit.
    RowHover rowHover { list };
    // Marks the control with the keyboard focus while the keyboard is in use.
    FocusRing focusRing { *this };

private:
    // The backdrop, its glows, its vignette and the wordmark depend on nothing but the window's size,
    // so they are drawn once per size and device scale and then copied; painting them anew costs more
    // than the rest of the window together.
    juce::Image backdropCache;

    // The room file whose row was last scrolled into view: a room loaded at start, dropped or opened
    // may sit far down the list, but once shown the user's own scrolling is left alone.
    juce::String revealedRoomFile;

    // The window stays at the editor's one size, whatever the window manager or the user try.
    FixedWindowSize fixedWindowSize { *this, 960, 600 };

    SpaceClicksButton spaceClicks;

    // The application's window hands the keyboard focus it takes on to the first control.
    WindowFocusHandoff windowFocus { *this, [this] { focusFirstControl(); } };

    // Escape closes the open panel; closing gives the keyboard back to what had it before.
    EscapeCloses linkPanelEscape { linkPanel, [this] { closePanel (linkPanel); } };
    EscapeCloses communityPanelEscape { communityPanel, [this] { closePanel (communityPanel); } };
    juce::Component::SafePointer<juce::Component> focusBeforePanel;

    // Rescans after the link service announced a change, off the message thread; the rows arrive here.
    BackgroundLibraryScan linkRescan { [this] (juce::Array<Entry> rows) { takeRescannedRows (std::move (rows)); } };
    void takeRescannedRows (juce::Array<Entry> rows);

    // Makes rooms of dropped or opened impulse responses off the message thread, then lists and loads them.
    BackgroundRoomImport roomImport { processor,
                                      [this] (const juce::String& line) {
                                          statusMessage = line;
                                          repaint();
                                      },
                                      [this] { scanLibrary(); } };

    void addLibraryControls();
    void addModeControls();
    void addKnobs();
    void addPanels();
    std::array<juce::Component*, 2> panels();
    void openPanel (juce::Component& panel);
    void rememberFocusOutsidePanels();
    void closePanel (juce::Component& panel);
    void focusFirstControl();
    void setUpKeyboard();
    void setUpAccessibility();
    void keyboardFocusMoved();
    void layoutModeRow();
    void flipSmoothing();
    void updateSmoothButtonText();
    void copyRoomFacts();
    bool isActiveEntry (const Entry&) const;
    int activeRow() const;
    void revealActiveRow();
    float rawValue (const char* parameterId) const;
    Mode currentMode() const;
    std::array<Knob*, 13> allKnobs();

    void paintBackdrop (juce::Graphics&);
    static void paintBackdropLayers (juce::Graphics&, float width, float height);
    void paintWordmark (juce::Graphics& g, float scale) const;
    void paintHeader (juce::Graphics&) const;
    void paintRoomPill (juce::Graphics&, int headerHeight, int innerWidth, int leftWidth, int rightWidth) const;
    void paintLibraryFrame (juce::Graphics&) const;
    void paintFooter (juce::Graphics&) const;
    void paintDropOverlay (juce::Graphics&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EkkoraEditor)
};
