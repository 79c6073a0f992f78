#include "RowHover.h"

RowHover::RowHover (juce::ListBox& listToFollow) : list (listToFollow)
{
    // Its rows and viewport lie over the list box, so their events are wanted as well.
    list.addMouseListener (this, true);
}

RowHover::~RowHover()
{
    *alive = false;
    list.removeMouseListener (this);
}

void RowHover::pointerAt (juce::Point<int> positionInList)
{
    setRow (list.getLocalBounds().contains (positionInList) ? list.getRowContainingPosition (positionInList.x, positionInList.y)
                                                            : -1);
}

void RowHover::pointerLeft()
{
    setRow (-1);
}

void RowHover::mouseEnter (const juce::MouseEvent& e) { follow (e); }
void RowHover::mouseMove (const juce::MouseEvent& e) { follow (e); }

// Moving from one row to the next also leaves a row; only a point outside the list leaves it all.
void RowHover::mouseExit (const juce::MouseEvent& e) { follow (e); }

void RowHover::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    // The rows move under a resting mouse; look again once the list has scrolled.
    const auto position = e.getEventRelativeTo (&list).getPosition();
    juce::MessageManager::callAsync ([this, stillHere = alive, position]
    {
        if (*stillHere)
            pointerAt (position);
    });
}

void RowHover::follow (const juce::MouseEvent& e)
{
    pointerAt (e.getEventRelativeTo (&list).getPosition());
}

void RowHover::setRow (int newRow)
{
    if (newRow == hovered)
        return;

    list.repaintRow (hovered);
    hovered = newRow;
    list.repaintRow (hovered);
}
