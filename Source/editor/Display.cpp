/*
 * Draws the loaded room in one of three plots, chosen by the mode parameter: a decay curve with an
 * RT60 marker, a timeline of delay taps repeated under feedback, or the room's tone curve shown
 * beside that curve scaled by the EQ amount. Helpers in the anonymous namespace take a layout
 * struct that is rebuilt from the component bounds on every paint: ContentArea first, then
 * DecayPlot, TimeLine or TonePlot. refresh collects only the values the current mode draws into
 * DrawnValues and repaints only when they differ from the last set. paint reads the parameters
 * again itself rather than using that snapshot.
 */
#include "Display.h"

#include "processor/ParameterIds.h"
#include "ui/Style.h"
#include "engine/TapDelay.h"

#include <cmath>
#include <tuple>

namespace
{
// ContentArea subtracts 44 and 36, which are twice these margins, so the content is inset equally
// on both sides.
constexpr float contentX = 22.0f;
constexpr float contentY = 18.0f;
// Plots start here, which leaves room for the level labels (36 px wide from x = 22, so they end at
// 58).
constexpr float plotLeft = 60.0f;

// The content area inside the panel's margins, with the header band at its top.
struct ContentArea
{
    // Both sizes are clamped at zero, so a tiny component gives an empty area instead of a
    // negative one. For example, 600 x 300 bounds give w 556, h 264, right 578 and headerHeight
    // 22.
    explicit ContentArea (juce::Rectangle<float> bounds)
        : w (juce::jmax (bounds.getWidth() - 44.0f, 0.0f)), h (juce::jmax (bounds.getHeight() - 36.0f, 0.0f)),
          right (contentX + w), headerHeight (juce::jmin (h, 22.0f))
    {
    }

    float w, h, right, headerHeight;
};

juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }

// Grid lines sit on whole pixels so that they stay one crisp pixel thick.
float cutToPixel (float value) { return (float) (int) value; }

// The final true lets drawText end text that is too long for the box with an ellipsis instead of
// letting it overflow.
void drawTextLine (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
               juce::Rectangle<float> box, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

void drawAxisLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                    juce::Justification justification)
{
    drawTextLine (g, text, ek::dim, ek::text (11.0f, false), box, justification);
}

void drawTitle (juce::Graphics& g, const ContentArea& area, const juce::String& title)
{
    drawTextLine (g, title, ek::dim, ek::text (11.0f, true).withExtraKerningFactor (0.18f),
              { contentX, contentY, area.w, area.headerHeight }, juce::Justification::centredLeft);
}

void drawValueText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    drawTextLine (g, text, ek::fg, ek::text (22.0f, true), box, juce::Justification::centredRight);
}

// The box starts 300 px left of the content's right edge, so a width of 300 ends exactly at
// area.right and 260 ends 40 px short. With a 22 px header its top is 18 - raise, and it is 30 px
// tall.
juce::Rectangle<float> valueBox (const ContentArea& area, float raise, float width)
{
    return { area.right - 300.0f, contentY + area.headerHeight - 22.0f - raise, width, 30.0f };
}

// A wide faint pass, a narrower brighter one, then the line itself: a glow without a blur.
void strokeGlowing (juce::Graphics& g, const juce::Path& path, juce::Point<float> from, juce::Point<float> to)
{
    struct Pass { float width, alphaFactor; };
    // The widest, faintest pass goes first so that each narrower, brighter pass is drawn on top of
    // it.
    for (const auto pass : { Pass { 10.0f, 0.10f }, Pass { 6.0f, 0.20f }, Pass { 2.5f, 1.0f } })
    {
        g.setGradientFill (ek::accentGradient (from, to, pass.alphaFactor));
        g.strokePath (path, juce::PathStrokeType (pass.width, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

// Zero gets no sign, and negative numbers already carry their own minus sign from String.
juce::String withSign (int value) { return (value > 0 ? "+" : "") + juce::String (value); }

// Reverb: level from 0 dB at the top to -90 dB at the bottom, time from 0 to the response's length.
struct DecayPlot
{
    // top is fixed at 52 whatever the header size. seconds is clamped to at least 0.1, so xAt
    // never divides by zero or by a negative length.
    DecayPlot (const ContentArea& area, double irSeconds)
        : width (juce::jmax (area.right - plotLeft, 0.0f)), height (juce::jmax (area.h - 52.0f, 0.0f)),
          bottom (top + height), seconds (juce::jmax (irSeconds, 0.1))
    {
    }

    // 0 dB maps to top and -90 dB to bottom. With a height of 212, -60 dB lands at 52 + 141.3.
    // Positive levels would land above top.
    float yAt (float decibels) const { return top + height * -decibels / 90.0f; }
    // Time 0 maps to plotLeft and time seconds maps to plotLeft + width, with a linear scale in
    // between.
    float xAt (double time) const { return plotLeft + (float) (time / seconds) * width; }

    static constexpr float top = 52.0f;
    float width, height, bottom;
    double seconds;
};

// Steps get coarser as the response gets longer. At 7 s the labels are 0, 2, 4 and 6. At 3 s they
// run 0 to 3. At 1.0 s or less there are up to 11 labels, spaced 0.1 s apart.
double timeLabelStep (double seconds)
{
    if (seconds > 6.0) return 2.0;
    if (seconds > 2.5) return 1.0;
    if (seconds > 1.0) return 0.5;
    return 0.1;
}

void drawLevelGrid (juce::Graphics& g, const DecayPlot& plot)
{
    // Five lines are drawn, at 0, -20, -40, -60 and -80 dB, and the -90 dB bottom edge gets no
    // label. The labels are drawn even when the plot has no width.
    for (int level = 0; level >= -80; level -= 20)
    {
        const auto y = plot.yAt ((float) level);
        if (plot.width > 0.0f)
        {
            g.setColour (whiteAt (0.07f));
            g.fillRect (plotLeft, cutToPixel (y), plot.width, 1.0f);
        }
        drawAxisLabel (g, juce::String (level) + " dB", { contentX, y - 7.0f, 36.0f, 14.0f },
                       juce::Justification::centredLeft);
    }
}

void drawTimeLabels (juce::Graphics& g, const DecayPlot& plot)
{
    // At 1.5 s the step is 0.5, giving the labels 0.0s, 0.5s, 1.0s and 1.5s, each with one
    // decimal.
    const auto step = timeLabelStep (plot.seconds);

    // Accumulated rather than multiplied, with a little slack so that the last label is not lost
    // to rounding.
    for (double t = 0.0; t <= plot.seconds + 1.0e-9; t += step)
        drawAxisLabel (g, juce::String (t, 1) + "s", { plot.xAt (t) - 20.0f, plot.bottom + 3.0f, 40.0f, 14.0f },
                       juce::Justification::centred);
}

void drawDecayCurve (juce::Graphics& g, const DecayPlot& plot, const std::vector<float>& curve)
{
    const auto n = curve.size();
    // At least two samples are needed, because the spacing divides by n - 1 and a line needs two
    // points.
    if (n < 2 || plot.width <= 0.0f || plot.height <= 0.0f)
        return;

    juce::Path area, line;
    // The fill path starts at the bottom-left corner and ends at the bottom-right one. Closing it
    // runs along the baseline, so the area under the curve is filled.
    area.startNewSubPath (plotLeft, plot.bottom);
    for (size_t i = 0; i < n; ++i)
    {
        // Samples are spread evenly across the whole width, whatever seconds is. Sample i sits at
        // the fraction i / (n - 1), so with n = 5 sample 2 falls at the middle. Each value is a
        // level in dB and goes through yAt.
        const juce::Point<float> point (plotLeft + (float) i / (float) (n - 1) * plot.width, plot.yAt (curve[i]));
        area.lineTo (point);
        if (i == 0)
            line.startNewSubPath (point);
        else
            line.lineTo (point);
    }
    area.lineTo (plotLeft + plot.width, plot.bottom);
    area.closeSubPath();

    // The vertical gradient runs from violet at the plot's top to transparent at its bottom, with
    // a magenta stop at 45 % of the way down.
    juce::ColourGradient fill (ek::violet.withAlpha (0.42f), 0.0f, DecayPlot::top,
                               juce::Colours::transparentBlack, 0.0f, plot.bottom, false);
    fill.addColour (0.45, ek::magenta.withAlpha (0.12f));
    g.setGradientFill (fill);
    g.fillPath (area);

    // The glow gradient runs horizontally across the plot at its middle height, so the colour
    // changes with time, not with level.
    const auto middle = DecayPlot::top + plot.height / 2.0f;
    strokeGlowing (g, line, { plotLeft, middle }, { plotLeft + plot.width, middle });
}

// Two dashed lines that meet at the point (RT60, -60 dB).
void drawRt60Marker (juce::Graphics& g, const DecayPlot& plot, double rt60)
{
    // Written as a negation so that NaN is rejected as well, since every comparison with NaN is
    // false. An RT60 at or beyond the plotted length would fall off the plot, so it is skipped
    // too.
    if (! (rt60 > 0.0 && rt60 < plot.seconds))
        return;

    const auto x = plot.xAt (rt60);
    const auto y = plot.yAt (-60.0f);
    const float dashes[] = { 4.0f, 4.0f };

    g.setColour (ek::fg.withAlpha (0.40f));
    // One dashed line runs horizontally from the level axis to the RT60 point, and the other runs
    // vertically from that point down to the time axis. Dashes and gaps are both 4 px.
    g.drawDashedLine ({ plotLeft, y, x, y }, dashes, 2, 1.0f);
    g.drawDashedLine ({ x, y, x, plot.bottom }, dashes, 2, 1.0f);
}

// Any grade other than "A" or "B" gets the warning colour, including strings the code does not
// know.
juce::Colour gradeColour (const juce::String& grade)
{
    if (grade == "A") return ek::gold;
    if (grade == "B") return ek::accent;
    return ek::warn;
}

void drawGradeBadge (juce::Graphics& g, const ContentArea& area, const juce::String& grade)
{
    const auto colour = gradeColour (grade);
    // The 28 px badge sits at the content's right edge, 1 px inside it. The expanded ellipse adds
    // a 4 px halo around it.
    const juce::Rectangle<float> box (area.right - 29.0f, contentY + area.headerHeight - 23.0f, 28.0f, 28.0f);

    g.setColour (colour.withAlpha (0.18f));
    g.fillEllipse (box.expanded (4.0f));
    g.setColour (colour.withAlpha (0.25f));
    g.fillEllipse (box);
    g.setColour (colour);
    g.drawEllipse (box, 1.5f);
    drawTextLine (g, grade, colour, ek::text (15.0f, true), box, juce::Justification::centred);
}

// Delay: the room's taps stretched so that the first lands on the delay time, repeated with feedback.
struct Tap { double time, gain; };

// Each position is multiplied by the delay time. With a 0.5 s delay, positions 1.0 and 1.6 land at
// 0.5 s and 0.8 s. The result always holds at least one tap.
std::vector<Tap> stretchTaps (const std::vector<std::pair<double, double>>& taps, double delaySeconds)
{
    auto positions = stretchedTapPositions (taps);

    // Drawn unlike the engine plays it: a room with a single tap shows the plain echo at the delay
    // time with gain 1, as a room without taps does (the engine gives its one tap the room's gain).
    if (positions.size() < 2)
        positions = { { 1.0, 1.0 } };

    std::vector<Tap> stretched;
    stretched.reserve (positions.size());
    for (const auto& tap : positions)
        stretched.push_back ({ tap.position * delaySeconds, tap.gain });
    return stretched;
}

struct TimeLine
{
    // The line sits 24 px below the header, halfway down the space left after 48 px are taken out.
    // With h 264 and a 22 px header, y = 18 + 22 + 24 + 97 = 161.
    explicit TimeLine (const ContentArea& area)
        : length (juce::jmax (area.w - 20.0f, 0.0f)),
          y (contentY + area.headerHeight + 24.0f + juce::jmax (area.h - area.headerHeight - 48.0f, 0.0f) / 2.0f)
    {
    }

    // Time 0 sits at this x; the dry marker stands on it.
    static constexpr float left = 32.0f;
    float length, y;
};

void drawTimeLine (juce::Graphics& g, const TimeLine& line)
{
    const float dashes[] = { 2.0f, 5.0f };
    g.setColour (ek::edge);
    g.drawDashedLine ({ TimeLine::left, line.y, TimeLine::left + line.length, line.y }, dashes, 2, 1.5f);
}

// The dry signal: an upright bar on time 0.
void drawDryMarker (juce::Graphics& g, const TimeLine& line)
{
    g.setColour (ek::fg);
    // The bar is 4 x 80 px and centred on the line at time 0.
    g.fillRoundedRectangle (TimeLine::left - 2.0f, line.y - 40.0f, 4.0f, 80.0f, 2.0f);
}

void drawTapDot (juce::Graphics& g, const TimeLine& line, const juce::ColourGradient& colours, float x, double level)
{
    // The radius grows with the square root of the level: level 1 gives 17 px, 0.25 gives 10.5 px
    // and 0.01 gives 5.3 px. Opacity is the level plus 0.1, clamped to the range 0.15 to 1. The
    // colour comes from the tap's fraction along the line.
    const auto radius = (float) std::sqrt (level) * 13.0f + 4.0f;
    const auto colour = colours.getColourAtPosition ((x - TimeLine::left) / line.length);
    const auto opacity = juce::jmax (0.15f, juce::jmin (1.0f, (float) level + 0.1f));

    g.setColour (colour.withAlpha (0.25f * opacity));
    // The faint halo is 1.8 times the dot's radius.
    g.fillEllipse (juce::Rectangle<float> (3.6f * radius, 3.6f * radius).withCentre ({ x, line.y }));
    g.setColour (colour.withAlpha (opacity));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre ({ x, line.y }));
}

// Generation k + 1 starts where generation k's last tap fell, so the repeats march right and fade.
void drawRepeats (juce::Graphics& g, const TimeLine& line, const std::vector<Tap>& taps, double feedback,
                  double delaySeconds)
{
    // back() needs at least one tap, and stretchTaps always returns at least one.
    const auto last = taps.back().time;
    // The axis holds five generations of the last tap's time, plus slack worth 0.3 of the delay
    // time. With last = 0.5 s and a 0.5 s delay, span is 2.65 s, so generation 4's last tap at 2.5
    // s lands at 94 % of the line.
    const auto span = 5.0 * last + 0.3 * delaySeconds;
    // The gradient runs from x 0 to x 1, so getColourAtPosition can take each dot's fraction of
    // the line directly.
    const auto colours = ek::accentGradient ({}, { 1.0f, 0.0f });

    for (int generation = 0; generation < 5; ++generation)
    {
        // With feedback 0.5 the generation gains are 1, 0.5, 0.25, 0.125 and 0.0625. With feedback
        // 0, only generation 0 survives the 0.01 cut, because pow (0, 0) is 1.
        const auto generationGain = std::pow (feedback, (double) generation);
        for (const auto& tap : taps)
        {
            const auto level = tap.gain * generationGain;
            if (level < 0.01)
                continue;

            const auto x = TimeLine::left + (float) ((tap.time + generation * last) / span) * line.length;
            drawTapDot (g, line, colours, x, level);
        }
    }
}

// In sync mode the text shows the division name and the rounded tempo. In free mode it shows whole
// milliseconds, so 0.3754 s becomes "375 MS".
juce::String delayValueText (bool sync, int division, double bpm, double delaySeconds)
{
    if (sync)
        return EkkoraProcessor::divisionNames[division] + "  AT " + juce::String (juce::roundToInt (bpm)) + " BPM";
    return juce::String (juce::roundToInt (delaySeconds * 1000.0)) + " MS";
}

// EQ: level from +18 dB at the top to -18 dB at the bottom over a log frequency axis of 20 Hz to 20 kHz.
struct TonePlot
{
    explicit TonePlot (const ContentArea& area)
        : width (juce::jmax (area.right - plotLeft, 0.0f)), top (contentY + area.headerHeight + 8.0f),
          height (juce::jmax (area.h - area.headerHeight - 26.0f, 0.0f)), bottom (top + height)
    {
    }

    // +18 dB maps to top, 0 dB to the middle and -18 dB to bottom.
    float yAt (double decibels) const { return top + (float) (18.0 - decibels) / 36.0f * height; }
    // The ratio 20 kHz / 20 Hz is 1000, so dividing by log (1000) maps 20 Hz to 0 and 20 kHz to 1.
    // 1 kHz lands at log (50) / log (1000), about 0.566 of the width.
    float xAt (double hertz) const { return plotLeft + width * (float) (std::log (hertz / 20.0) / std::log (1000.0)); }

    float width, top, height, bottom;
};

void drawToneLevelGrid (juce::Graphics& g, const TonePlot& plot)
{
    // Seven lines are drawn, from +18 to -18 in steps of 6. The 0 dB line is brighter because it
    // is the reference.
    for (int level = 18; level >= -18; level -= 6)
    {
        const auto y = plot.yAt (level);
        if (plot.width > 0.0f)
        {
            g.setColour (whiteAt (level == 0 ? 0.18f : 0.07f));
            g.fillRect (plotLeft, cutToPixel (y), plot.width, 1.0f);
        }
        drawAxisLabel (g, withSign (level), { contentX, y - 7.0f, 34.0f, 14.0f }, juce::Justification::centredLeft);
    }
}

void drawFrequencyGrid (juce::Graphics& g, const TonePlot& plot)
{
    struct Mark { double hertz; const char* label; };
    for (const auto mark : { Mark { 20.0, "20" }, Mark { 100.0, "100" }, Mark { 1000.0, "1k" },
                             Mark { 10000.0, "10k" }, Mark { 20000.0, "20k" } })
    {
        const auto x = plot.xAt (mark.hertz);
        if (plot.height > 0.0f)
        {
            g.setColour (whiteAt (0.07f));
            g.fillRect (cutToPixel (x), plot.top, 1.0f, plot.height);
        }
        drawAxisLabel (g, mark.label, { x - 20.0f, plot.bottom + 3.0f, 40.0f, 14.0f }, juce::Justification::centred);
    }
}

void drawToneCurves (juce::Graphics& g, const TonePlot& plot, const std::vector<std::pair<double, double>>& tone,
                     double amount)
{
    if (tone.size() < 2 || plot.width <= 0.0f || plot.height <= 0.0f)
        return;

    juce::Path room, applied;
    bool started = false;
    for (const auto& [hertz, level] : tone)
    {
        // Points outside 20 Hz to 20 kHz are dropped. Levels are clamped to ±18 dB so that the
        // curves stay inside the plot.
        if (hertz < 20.0 || hertz > 20000.0)
            continue;

        const auto x = plot.xAt (hertz);
        const juce::Point<float> roomPoint (x, plot.yAt (juce::jlimit (-18.0, 18.0, level)));
        // The applied curve is the room's level scaled by the amount. 6 dB at an amount of 0.5
        // draws at 3 dB, and at -1 it draws mirrored at -6 dB.
        const juce::Point<float> appliedPoint (x, plot.yAt (juce::jlimit (-18.0, 18.0, level * amount)));

        // Path::isEmpty stays true until a line is added, so the first kept point is tracked here.
        if (started)
        {
            room.lineTo (roomPoint);
            applied.lineTo (appliedPoint);
        }
        else
        {
            room.startNewSubPath (roomPoint);
            applied.startNewSubPath (appliedPoint);
            started = true;
        }
    }

    juce::Path dashed;
    const float dashes[] = { 3.0f, 4.0f };
    // The room curve is turned into the outline of its dashes (3 px on, 4 px off) and that outline
    // is then filled.
    juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, room, dashes, 2);
    g.setColour (ek::dim.withAlpha (0.70f));
    g.fillPath (dashed);

    const auto middle = plot.top + plot.height / 2.0f;
    strokeGlowing (g, applied, { plotLeft, middle }, { plotLeft + plot.width, middle });
}

juce::String eqValueText (double amount)
{
    // Rounding happens before the choice. An amount of 0.004 becomes 0 and reads "0  off"; -0.25
    // reads "-25  remove room".
    const auto percent = juce::roundToInt (100.0 * amount);
    if (percent > 0) return "+" + juce::String (percent) + "  add room";
    if (percent < 0) return juce::String (percent) + "  remove room";
    return "0  off";
}
} // namespace

// Only a reference is kept, so the processor must outlive the display.
Display::Display (EkkoraProcessor& processorToShow) : processor (processorToShow) {}

Display::~Display() = default;

bool Display::DrawnValues::operator== (const DrawnValues& other) const
{
    // The floats are compared exactly, so any change in a drawn value counts as a difference.
    return std::tie (hasRoom, mode, division, sync, timeMs, feedback, eqAmount, bpm)
           == std::tie (other.hasRoom, other.mode, other.division, other.sync, other.timeMs, other.feedback,
                        other.eqAmount, other.bpm);
}

Display::DrawnValues Display::drawnValues() const
{
    DrawnValues drawn;
    // The default DrawnValues is the no-room state. Before any room arrives, refresh therefore
    // finds no difference and does not repaint.
    drawn.hasRoom = view.hasRoom;

    // The empty state draws no parameter at all.
    if (! view.hasRoom)
        return drawn;

    // In reverb mode only the mode is recorded, so changes to the delay or EQ parameters repaint
    // nothing while reverb is shown.
    const auto mode = modeOfValue (raw (ParameterIds::mode));
    drawn.mode = static_cast<int> (mode);

    if (mode == Mode::delay)
    {
        // A raw value above 0.5 counts as sync on, the same test paintDelay uses.
        drawn.sync = raw (ParameterIds::sync) > 0.5f;
        drawn.feedback = raw (ParameterIds::feedback);

        // Synced, the tempo and the division set the time; free, the milliseconds alone do.
        if (drawn.sync)
        {
            drawn.division = juce::roundToInt (raw (ParameterIds::division));
            drawn.bpm = processor.hostBpm.load();
        }
        else
        {
            drawn.timeMs = raw (ParameterIds::timeMs);
        }
    }
    else if (mode == Mode::eq)
    {
        drawn.eqAmount = raw (ParameterIds::eqAmount);
    }

    return drawn;
}

bool Display::refresh()
{
    const auto drawn = drawnValues();

    // Equal values mean the last repaint already shows them, so nothing is invalidated.
    if (drawn == lastDrawn)
        return false;

    lastDrawn = drawn;
    repaint();
    return true;
}

// The frame is painted first in every state, and the room content is drawn over it. Any mode that
// is neither reverb nor delay is drawn as EQ.
void Display::paint (juce::Graphics& g)
{
    paintFrame (g);

    if (! view.hasRoom)
    {
        paintEmptyState (g);
        return;
    }

    const auto mode = modeOfValue (raw (ParameterIds::mode));
    if (mode == Mode::reverb)
        paintReverb (g);
    else if (mode == Mode::delay)
        paintDelay (g);
    else
        paintEq (g);
}

float Display::raw (const char* parameterID) const
{
    // The ID must name a parameter in the tree, because the returned pointer is dereferenced
    // without a check.
    return processor.apvts.getRawParameterValue (parameterID)->load();
}

void Display::paintFrame (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    // Translucent black goes under the glass panel so that the backdrop behind it is darkened
    // before the panel's edge is drawn.
    g.fillRoundedRectangle (bounds, 18.0f);
    ek::glassPanel (g, bounds, 18.0f, 1.0f);
}

void Display::paintEmptyState (juce::Graphics& g) const
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // The title box is centred on height / 2 - 15 and the subtitle box on height / 2 + 20, so the
    // two lines sit 35 px apart around the middle.
    drawTextLine (g, "No room loaded", ek::fg, ek::display (26.0f), { 0.0f, 0.0f, width, juce::jmax (height - 30.0f, 0.0f) },
              juce::Justification::centred);
    drawTextLine (g, "Pick a room from your library, or capture one with the Ekkora app.", ek::dim,
              ek::text (14.0f, false), { 0.0f, 40.0f, width, juce::jmax (height - 40.0f, 0.0f) },
              juce::Justification::centred);
}

void Display::paintReverb (juce::Graphics& g) const
{
    const ContentArea area (getLocalBounds().toFloat());
    const DecayPlot plot (area, view.irSeconds);

    // The order sets the layering: the grid and labels at the back, then the curve, the RT60
    // marker, and finally the header texts.
    drawLevelGrid (g, plot);
    drawTimeLabels (g, plot);
    drawDecayCurve (g, plot, view.decayCurve);
    drawRt60Marker (g, plot, view.rt60);
    drawTitle (g, area, "THE ROOM'S DECAY");

    const bool hasBadge = view.grade.isNotEmpty();
    if (hasBadge)
        drawGradeBadge (g, area, view.grade);

    // Beside a badge the text ends short of it.
    drawValueText (g, "RT60  " + juce::String (view.rt60, 2) + " s", valueBox (area, 2.0f, hasBadge ? 260.0f : 300.0f));
}

void Display::paintDelay (juce::Graphics& g) const
{
    const ContentArea area (getLocalBounds().toFloat());
    const bool sync = raw (ParameterIds::sync) > 0.5f;
    const auto division = juce::roundToInt (raw (ParameterIds::division));
    const auto bpm = processor.hostBpm.load();
    // The raw parameter values go to delayTimeSeconds. The tempo is loaded once and used for both
    // the time and the text, so the two always agree.
    const auto delaySeconds = delayTimeSeconds (raw (ParameterIds::sync), raw (ParameterIds::division),
                                                raw (ParameterIds::timeMs), bpm);
    const auto taps = stretchTaps (view.taps, delaySeconds);
    const TimeLine line (area);

    drawTitle (g, area, "TAPS FROM THE ROOM");
    drawValueText (g, delayValueText (sync, division, bpm, delaySeconds), valueBox (area, 0.0f, 300.0f));
    drawTimeLine (g, line);
    drawDryMarker (g, line);
    // Feedback is stored in percent and divided here into the fraction that drawRepeats raises to
    // each generation's power.
    drawRepeats (g, line, taps, raw (ParameterIds::feedback) / 100.0, delaySeconds);
    drawTextLine (g, "Each repeat follows this room's first reflections, stretched to your tempo.", ek::dim,
              ek::text (12.0f, false), { contentX, contentY + area.h - 16.0f, area.w, 16.0f },
              juce::Justification::centredLeft);
}

void Display::paintEq (juce::Graphics& g) const
{
    const ContentArea area (getLocalBounds().toFloat());
    // The EQ amount is stored in percent. Dividing by 100 gives the scale applied to the room's
    // tone curve.
    const auto amount = raw (ParameterIds::eqAmount) / 100.0;
    const TonePlot plot (area);

    drawTitle (g, area, "ROOM TONE");
    drawValueText (g, eqValueText (amount), valueBox (area, 0.0f, 300.0f));
    drawToneLevelGrid (g, plot);
    drawFrequencyGrid (g, plot);
    drawToneCurves (g, plot, view.tone, amount);
}
