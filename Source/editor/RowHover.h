#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Follows the mouse over a list box's rows so that the row under it can be drawn lit, and repaints
// the rows it enters and leaves. The list box's own rows do not track the mouse. Message thread only.
class RowHover : private juce::MouseListener
{
public:
    explicit RowHover (juce::ListBox& listToFollow);
    ~RowHover() override;

    // The row under the mouse, or -1.
    int row() const noexcept { return hovered; }

    // Where the mouse is, in the list box's own coordinates; a point outside it hovers no row.
    void pointerAt (juce::Point<int> positionInList);
    void pointerLeft();

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void follow (const juce::MouseEvent&);
    void setRow (int newRow);

    juce::ListBox& list;
    int hovered = -1;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (RowHover)
};
