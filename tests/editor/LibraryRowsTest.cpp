/*
 * Checks where the library list is scrolled and which row is lit under the mouse. The fixture adds
 * twelve rooms, more than the five whole rows the list shows. After a room is loaded and the
 * editor's timer fires, its row must be scrolled into view, whether the room was restored, dropped
 * or opened. Once the user has scrolled, rescans and clicks on rows already in view must not move
 * the list. Rows are painted by the editor itself, so hover is checked by painting a single row
 * and sampling its brightness.
 */
#include "EditorFixture.h"
#include "ui/Style.h"

namespace editortest
{
namespace
{
// Twelve rooms: the list shows five whole rows, so the last ones start out of view.
class LibraryRowsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();

        // Zero padding makes name order match numbering, so room10 sorts after room09 and rooms[i]
        // sits on row i.
        for (int i = 1; i <= 12; ++i)
            rooms.add (libraryRoom ("room" + juce::String (i).paddedLeft ('0', 2) + ".ekkora",
                                    { "Room " + juce::String (i).paddedLeft ('0', 2).toStdString() }));
    }

    // Whether the whole row lies inside the part of the list that shows.
    bool rowInView (int row) const
    {
        // Passing true makes the position relative to the list's visible area, so a row scrolled
        // above it has a negative y.
        const auto area = editor->list.getRowPosition (row, true);
        return area.getY() >= 0 && area.getBottom() <= editor->list.getViewport()->getMaximumVisibleHeight();
    }

    int rowOf (const juce::File& file) const
    {
        for (int row = 0; row < editor->entries.size(); ++row)
            if (editor->entries.getReference (row).file == file)
                return row;

        // A file not listed gives -1, which fails the ASSERT_GE below instead of indexing a row.
        return -1;
    }

    juce::Array<juce::File> rooms;
};

TEST_F (LibraryRowsTest, TheLoadedRoomsRowIsScrolledIntoViewHoweverTheRoomCame)
{
    enum class Way { restored, dropped, opened };
    const struct
    {
        const char* how;
        Way way;
    } cases[] = { { "restored before the window opened", Way::restored },
                  { "dropped", Way::dropped },
                  { "opened from inside the library", Way::opened } };

    for (const auto& c : cases)
    {
        // Each case starts from a fresh processor and, through openEditor, a fresh editor, so no
        // earlier case's load or scroll carries over.
        processor = std::make_unique<EkkoraProcessor>();
        juce::File loaded;

        if (c.way == Way::restored)
        {
            juce::String error;
            ASSERT_TRUE (processor->loadFile (rooms[10], error)) << error;
            openEditor();
            loaded = rooms[10];
        }
        else if (c.way == Way::dropped)
        {
            openEditor();
            // The drop is copied in as zz.ekkora, named Room 99, which sorts after all twelve
            // rooms.
            editor->filesDropped ({ outsideRoom ("zz.ekkora", { "Room 99" }).getFullPathName() }, 10, 10);
            loaded = library().getChildFile ("zz.ekkora");
        }
        else
        {
            openEditor();
            editor->openChosenFile (rooms[11]);
            loaded = rooms[11];
        }

        // The timer callback is called directly so the scroll happens without waiting for a real
        // timer.
        editor->timerCallback();

        const int row = rowOf (loaded);
        // Rows from 5 on start below the five visible rows, so being in view afterwards proves the
        // list scrolled.
        ASSERT_GE (row, 5) << c.how << ": a row that starts out of view";
        EXPECT_TRUE (rowInView (row)) << c.how;
        EXPECT_FALSE (rowInView (0)) << c.how;
        editor.reset();
    }
}

TEST_F (LibraryRowsTest, OnceShownTheListStaysWhereTheUserScrolledIt)
{
    juce::String error;
    ASSERT_TRUE (processor->loadFile (rooms[11], error)) << error;
    openEditor();
    ASSERT_TRUE (rowInView (11));

    // Scrolling to the top imitates the user. The rescan and timer tick that follow must leave it
    // there.
    editor->list.scrollToEnsureRowIsOnscreen (0);
    editor->scanLibrary();
    editor->timerCallback();
    EXPECT_TRUE (rowInView (0));

    // Row 1 is already in view, so loading it must not move the list.
    editor->loadFromLibrary (1);
    editor->timerCallback();
    EXPECT_TRUE (rowInView (0)) << "a row clicked in view keeps the list still";
}

// The rows are drawn by the editor, so the hovered one is lit there: plain glass under the mouse,
// and the loaded room's glass a third brighter.
TEST_F (LibraryRowsTest, TheRowUnderTheMouseIsLit)
{
    openEditor();
    editor->loadFromLibrary (2);
    const auto paintRow = [this] (int row)
    {
        // A row is 242 by 54. Filling with the night colour first means the sample shows only what
        // the row paints over the background.
        juce::Image image (juce::Image::ARGB, 242, 54, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (ek::night);
        editor->paintListBoxItem (row, g, 242, 54, false);
        // Inside the card, right of the text, where only the card's own glass shows.
        return image.getPixelAt (230, 27).getPerceivedBrightness();
    };

    const float plain = paintRow (1), active = paintRow (2);
    const struct
    {
        juce::Point<int> pointer;
        int row;
    } cases[] = { { { 100, 54 + 20 }, 1 }, { { 100, 2 * 54 + 20 }, 2 }, { { 100, 400 }, -1 }, { { -5, 20 }, -1 } };

    for (const auto& c : cases)
    {
        editor->rowHover.pointerAt (c.pointer);
        EXPECT_EQ (editor->rowHover.row(), c.row) << c.pointer.toString();
    }

    editor->rowHover.pointerAt ({ 100, 54 + 20 });
    // Hover must raise brightness by more than 0.02, for the plain row and for the loaded row
    // alike.
    EXPECT_GT (paintRow (1), plain + 0.02f);
    editor->rowHover.pointerAt ({ 100, 2 * 54 + 20 });
    EXPECT_GT (paintRow (2), active + 0.02f);
    // Moving the pointer to row 2 returns row 1 to its plain brightness, so only one row is lit at
    // a time.
    EXPECT_FLOAT_EQ (paintRow (1), plain);

    // When the pointer leaves, no row is hovered and the loaded row returns to its unhovered
    // brightness.
    editor->rowHover.pointerLeft();
    EXPECT_EQ (editor->rowHover.row(), -1);
    EXPECT_FLOAT_EQ (paintRow (2), active);
}
} // namespace
} // namespace editortest
