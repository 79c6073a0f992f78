#include "KnobKeys.h"

namespace
{
// How far a key moves the knob, as a share of its travel; 0 for keys that do not turn it.
double travelStep (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return 0.0;

    const double arrow = modifiers.isShiftDown() ? 0.001 : 0.01;
    const struct
    {
        int keyCode;
        double step;
    } steps[] = { { juce::KeyPress::upKey, arrow },    { juce::KeyPress::rightKey, arrow },
                  { juce::KeyPress::downKey, -arrow }, { juce::KeyPress::leftKey, -arrow },
                  { juce::KeyPress::pageUpKey, 0.1 },  { juce::KeyPress::pageDownKey, -0.1 },
                  { juce::KeyPress::endKey, 1.0 },     { juce::KeyPress::homeKey, -1.0 } };

    for (const auto& s : steps)
        if (key.getKeyCode() == s.keyCode)
            return s.step;

    return 0.0;
}
} // namespace

KnobKeys::KnobKeys (juce::Slider& sliderToTurn) : slider (sliderToTurn)
{
}

double KnobKeys::valueAfter (double step) const
{
    const auto value = slider.getValue();
    const auto proportion = juce::jlimit (0.0, 1.0, slider.valueToProportionOfLength (value) + step);
    auto target = slider.proportionOfLengthToValue (proportion);
    const auto interval = slider.getInterval();

    // A step smaller than the parameter's own would be rounded away.
    if (interval > 0.0 && std::abs (target - value) < interval)
        target = value + (step > 0.0 ? interval : -interval);

    return juce::jlimit (slider.getMinimum(), slider.getMaximum(), target);
}

bool KnobKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto step = travelStep (key);

    if (step == 0.0)
        return false;

    // As a drag does: the slider's attachment tells the host a gesture began and ended.
    const juce::Slider::ScopedDragNotification gesture (slider);
    slider.setValue (valueAfter (step), juce::sendNotificationSync);
    return true;
}
