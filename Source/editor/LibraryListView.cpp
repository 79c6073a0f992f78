/*
 * Paints the editor's library list and answers for it: each row of entries is drawn as a card with
 * a thumbnail seeded by the room's name, the name, and a details line built from type, grade and
 * creator. The row whose file path matches the processor's current room file (case ignored) gets
 * the active card, the row under the mouse (rowHover) a faint glass panel, and the selected row a
 * focus ring only while focusRing shows the list's focus. A click or Return loads the row through
 * loadFromLibrary, and getNameForRow gives screen readers the same text with commas.
 * revealActiveRow scrolls to the loaded room once per room file.
 */
#include "PluginEditor.h"

#include "PluginProcessor.h"
#include "ui/Style.h"

namespace
{
constexpr float thumbSize = 34.0f;

// Exactly five colours: paintThumbnail picks with random.nextInt (5), so that count must change
// with this table.
const juce::Colour thumbnailPalette[] = { ek::violet, ek::magenta, ek::orange, juce::Colour (0xFF5A8CFF),
                                          juce::Colour (0xFF33D9D9) };

// "eq" becomes "EQ"; any other type gets a capital first letter, so "reverb" gives "Reverb" and an
// empty type stays empty.
juce::String typeLabel (const juce::String& type)
{
    if (type == "eq")
        return "EQ";

    return type.substring (0, 1).toUpperCase() + type.substring (1);
}

void fillBlob (juce::Graphics& g, juce::Rectangle<float> thumb, juce::Colour colour, float fx, float fy)
{
    // fx and fy are fractions of the thumbnail's side: fx 0.75 puts the centre 25.5 px from its
    // left edge.
    const juce::Point<float> centre (thumb.getX() + fx * thumbSize, thumb.getY() + fy * thumbSize);
    // The blob reaches 25.5 px from its centre, fading radially from nearly opaque to fully
    // transparent at that edge.
    const float radius = 0.75f * thumbSize;
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0xE6), centre,
                                             colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

// The same name always gives the same picture: the random sequence is seeded by the name alone.
void paintThumbnail (juce::Graphics& g, juce::Rectangle<float> thumb, const juce::String& name)
{
    juce::Random random (name.hashCode64());
    // The two draws may land on the same colour; that case is allowed, not retried.
    const auto first = thumbnailPalette[random.nextInt (5)];
    const auto second = thumbnailPalette[random.nextInt (5)];

    g.setColour (ek::ink);
    g.fillRoundedRectangle (thumb, 9.0f);

    {
        // The clip keeps blobs and rings inside the rounded corners and is dropped again before
        // the border is stroked.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (thumb, 9.0f);
        g.reduceClipRegion (clip);

        // The order of draws from random (two nextInt, then two nextFloat) fixes each name's
        // picture; reordering them changes every existing thumbnail.
        fillBlob (g, thumb, first, 0.25f + 0.3f * random.nextFloat(), 0.3f);
        fillBlob (g, thumb, second, 0.75f, 0.6f + 0.3f * random.nextFloat());

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));

        // Rings 9 to 36 px across share the centre; the 36 px one is wider than the 34 px
        // thumbnail, so the clip cuts it at the sides.
        for (const float diameter : { 9.0f, 18.0f, 27.0f, 36.0f })
            g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (thumb.getCentre()), 0.8f);
    }

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.drawRoundedRectangle (thumb, 9.0f, 1.0f);
}

// Under the mouse a card brightens as a button does (by a third); an inactive card shows the plain glass.
void paintActiveCard (juce::Graphics& g, juce::Rectangle<float> card, bool hovered)
{
    ek::glassPanel (g, card, 14.0f, hovered ? 2.0f : 1.5f);
    // Laid across the whole card, so the thin bar at its left edge shows the violet end.
    g.setGradientFill (ek::accentGradient ({ card.getX(), card.getCentreY() }, { card.getRight(), card.getCentreY() }));
    // The bar starts 10 px below the card's top (card at y 3, bar at y 13) and ends 10 px above
    // its bottom.
    g.fillRoundedRectangle (7.0f, 13.0f, 3.0f, card.getHeight() - 20.0f, 1.5f);
}
} // namespace

int EkkoraEditor::getNumRows()
{
    return entries.size();
}

// Example: type "eq", grade "A", creator "maker" gives "EQ", "Grade A" and "@maker" joined by
// ek::dot; a starter shows only "Starter" and the type, ignoring grade and creator.
juce::String EkkoraEditor::entryDetailsText (const Entry& entry)
{
    const auto type = typeLabel (entry.type);

    if (entry.starter)
        return "Starter" + ek::dot + type;

    auto text = type;

    if (entry.grade.isNotEmpty())
        text << ek::dot << "Grade " << entry.grade;

    if (entry.creator.isNotEmpty())
        text << ek::dot << "@" << entry.creator;

    return text;
}

bool EkkoraEditor::isActiveEntry (const Entry& entry) const
{
    // Paths that differ only in letter case count as the same room.
    return entry.file.getFullPathName().equalsIgnoreCase (processor.currentRoomFile());
}

int EkkoraEditor::activeRow() const
{
    // The first matching row wins; -1 when the loaded room is not listed.
    for (int row = 0; row < entries.size(); ++row)
        if (isActiveEntry (entries.getReference (row)))
            return row;

    return -1;
}

// Called whenever the loaded room or the rows may have changed; a room not listed (yet) is looked
// for again after the next scan.
void EkkoraEditor::revealActiveRow()
{
    const auto roomFile = processor.currentRoomFile();

    // Returning here means a room already scrolled to is not scrolled to again on later calls, so
    // a user scrolling elsewhere is left where they are.
    if (roomFile.equalsIgnoreCase (revealedRoomFile))
        return;

    if (const int row = activeRow(); row >= 0)
    {
        list.scrollToEnsureRowIsOnscreen (row);
        revealedRoomFile = roomFile;
    }
}

void EkkoraEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // Rows outside entries are painted blank.
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;

    const auto& entry = entries.getReference (row);
    const bool active = isActiveEntry (entry);
    const bool hovered = row == rowHover.row();

    // The card is inset 6 px on each side and 3 px top and bottom; jmax keeps a very small row
    // from giving negative sizes.
    const auto cardWidth = (float) juce::jmax (width - 12, 0);
    const auto cardHeight = (float) juce::jmax (height - 6, 0);
    const juce::Rectangle<float> card (6.0f, 3.0f, cardWidth, cardHeight);

    if (active)
        paintActiveCard (g, card, hovered);
    else if (hovered)
        ek::glassPanel (g, card, 14.0f, 1.0f);

    // The selection shows only as the keyboard's place in the list; the loaded room keeps its bar.
    if (rowIsSelected && focusRing.showsFocusOf (list))
        ek::focusRing (g, card.reduced (1.0f), 13.0f);

    // The thumbnail sits centred in a 46 px column (narrower if the card is): x = 6 + (46 - 34) /
    // 2 = 12.
    const auto thumbColumn = juce::jmin (cardWidth, 46.0f);
    paintThumbnail (g, { 6.0f + (thumbColumn - thumbSize) / 2.0f, 3.0f + (cardHeight - thumbSize) / 2.0f, thumbSize, thumbSize },
                    entry.name);

    const int textX = juce::roundToInt (thumbColumn + 10.0f);
    const int textWidth = juce::roundToInt (juce::jmax (cardWidth - thumbColumn - 8.0f, 0.0f));
    const int cardHeightPx = juce::roundToInt (cardHeight);
    // For a 60 px row: split is min (31, 54) = 31, the name box runs from y 9 to 34 aligned to its
    // bottom, the details box from y 36 to 57.
    const int split = juce::jmin (height / 2 + 1, cardHeightPx);

    g.setColour (active ? juce::Colours::white : ek::fg);
    g.setFont (ek::text (15.0f, true));
    g.drawText (entry.name, textX, 9, textWidth, juce::jmax (split - 6, 0), juce::Justification::bottomLeft, true);

    g.setColour (ek::dim);
    g.setFont (ek::text (11.5f, false));
    g.drawText (entryDetailsText (entry), textX, split + 5, textWidth, juce::jmax (cardHeightPx - split - 2, 0),
                juce::Justification::topLeft, true);
}

void EkkoraEditor::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // A single click loads the row at once; there is no separate selection step before loading.
    loadFromLibrary (row);
}

void EkkoraEditor::returnKeyPressed (int lastRowSelected)
{
    loadFromLibrary (lastRowSelected);
}

juce::String EkkoraEditor::getNameForRow (int row)
{
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return {};

    const auto& entry = entries.getReference (row);
    // Example: "Hall, EQ, Grade A, @maker"; a name with no details is read alone.
    const auto details = entryDetailsText (entry).replace (ek::dot, ", ");
    return details.isEmpty() ? entry.name : entry.name + ", " + details;
}
