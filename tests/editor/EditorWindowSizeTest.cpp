#include "EditorFixture.h"

namespace editortest
{
namespace
{
// The application's window as the framework builds it: the editor inside a content component, below
// a notice bar of the window's own, in a window that is not resizable. Kept off the desktop: the
// window's bounds behave the same without a display.
struct ApplicationWindow
{
    explicit ApplicationWindow (EkkoraEditor& editor, int noticeHeight = 30)
    {
        content.addAndMakeVisible (editor);
        placeEditor (noticeHeight);
        window.setContentNonOwned (&content, true);
    }

    ~ApplicationWindow() { window.clearContentComponent(); }

    // What the window does when its notice comes or goes: the content takes the editor's new place.
    void placeEditor (int noticeHeight)
    {
        auto& editor = *content.getChildComponent (0);
        editor.setTopLeftPosition (0, noticeHeight);
        content.setSize (editor.getRight(), editor.getBottom());
    }

    juce::Rectangle<int> contentSize() const { return content.getLocalBounds(); }

    juce::Component content;
    juce::DocumentWindow window { "Ekkora", juce::Colours::black, 0, false };
};

using EditorWindowSizeTest = EditorTest;

TEST_F (EditorWindowSizeTest, TheEditorHasOneSizeForEveryHostAndWindow)
{
    openEditor();
    EXPECT_FALSE (editor->isResizable());

    for (const auto asked : { juce::Rectangle<int> (0, 0, 1200, 800), juce::Rectangle<int> (0, 0, 700, 400) })
    {
        editor->setBoundsConstrained (asked);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 960, 600)) << asked.toString();
    }
}

TEST_F (EditorWindowSizeTest, AWindowResizedFromOutsideGoesBackToTheSizeThatFitsTheEditor)
{
    openEditor();
    ApplicationWindow app (*editor);
    const auto fitted = app.window.getBounds();
    ASSERT_EQ (app.contentSize(), juce::Rectangle<int> (960, 630));

    for (const auto size : { juce::Rectangle<int> (1200, 800), juce::Rectangle<int> (700, 400) })
    {
        app.window.setSize (size.getWidth(), size.getHeight()); // as a window manager does
        EXPECT_EQ (app.window.getBounds(), fitted) << size.toString();
        EXPECT_EQ (app.contentSize(), juce::Rectangle<int> (960, 630)) << size.toString();
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 30, 960, 600)) << size.toString();
    }
}

TEST_F (EditorWindowSizeTest, TheWindowStillFollowsItsOwnChangesAndLeavesAResizableWindowAlone)
{
    openEditor();
    ApplicationWindow app (*editor);
    const auto withNotice = app.window.getHeight();

    // The input is unmuted: the notice goes and the window shrinks to the editor alone, for good.
    app.placeEditor (0);
    EXPECT_EQ (app.window.getHeight(), withNotice - 30);
    EXPECT_EQ (app.contentSize(), juce::Rectangle<int> (960, 600));

    // A window the framework made resizable belongs to whoever resizes it.
    app.window.setResizable (true, false);
    app.window.setSize (1300, 900);
    EXPECT_EQ (app.window.getBounds().getWidth(), 1300);
}
} // namespace
} // namespace editortest
