// The two overlay panels on the message thread: one paint of each at 960 x 600 on the software
// renderer (goal: under 4 ms each), and the community list scrolling through fifty rooms, timed per
// scroll step as the window repaints it. Registers itself; needs the framework initialised by the
// benchmark program's main.

#include "PanelSnapshot.h"
#include "ui/EkkoraLookAndFeel.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int windowWidth = 960;
constexpr int windowHeight = 600;
constexpr int scrollStep = 20; // pixels a step, as a smooth scroll moves the list each frame

const LinkPanelState linkStates[] = { LinkPanelState::codeShown, LinkPanelState::linked };

// A full page of the feed: fifty rooms with names, sharers and cities of ordinary lengths.
juce::Array<juce::var> fiftyRooms()
{
    const char* names[] = { "Grandma's Kitchen", "Concrete Stairwell", "Red Line Train", "Back Seat", "Wine Bar" };
    const char* cities[] = { "Lisbon", "Berlin", "", "Chicago", "Porto" };
    const char* types[] = { "reverb", "delay", "eq" };
    juce::Array<juce::var> rooms;

    for (int i = 0; i < 50; ++i)
    {
        auto* room = new juce::DynamicObject();
        room->setProperty ("id", "room" + juce::String (i));
        room->setProperty ("name", juce::String (names[i % 5]) + " " + juce::String (i + 1));
        room->setProperty ("creator", "sharer" + juce::String (i));
        room->setProperty ("city", cities[i % 5]);
        room->setProperty ("type", types[i % 3]);
        room->setProperty ("likes", 50 - i);
        rooms.add (juce::var (room));
    }

    return rooms;
}

// A panel as the window holds it: the window's size and look-and-feel. Its service is never asked
// anything: the panels only read its status.
template <typename Panel>
struct OpenPanel
{
    LinkService service;
    EkkoraLookAndFeel lookAndFeel;
    Panel panel { service };
    juce::Image image { juce::Image::ARGB, windowWidth, windowHeight, true, juce::SoftwareImageType() };

    OpenPanel()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (windowWidth, windowHeight);
    }

    ~OpenPanel() { panel.setLookAndFeel (nullptr); }

    void paint (juce::Rectangle<int> area)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        panel.paintEntireComponent (g, true);
    }
};

std::unique_ptr<OpenPanel<CommunityPanel>> communityWithFiftyRooms()
{
    auto open = std::make_unique<OpenPanel<CommunityPanel>>();
    showCommunityPanelState (open->panel, CommunityPanelState::loaded);
    open->panel.rooms = fiftyRooms();
    open->panel.roomList.updateContent();
    return open;
}

void linkPanelPaint (benchmark::State& state)
{
    OpenPanel<LinkPanel> open;
    showLinkPanelState (open.panel, linkStates[state.range (0)]);

    for (auto _ : state)
    {
        open.paint (open.panel.getLocalBounds());
        benchmark::DoNotOptimize (open.image.getPixelAt (480, 300));
    }

    state.SetLabel (linkPanelStateNames()[(int) linkStates[state.range (0)]].toStdString());
}

void communityPanelPaint (benchmark::State& state)
{
    const auto open = communityWithFiftyRooms();

    for (auto _ : state)
    {
        open->paint (open->panel.getLocalBounds());
        benchmark::DoNotOptimize (open->image.getPixelAt (480, 300));
    }

    state.SetLabel ("50 rooms");
}

// One step: the list moves and the window repaints the list's area, the card beneath included.
void communityListScroll (benchmark::State& state)
{
    const auto open = communityWithFiftyRooms();
    auto& list = open->panel.roomList;
    auto* viewport = list.getViewport();
    const int furthest = juce::jmax (1, viewport->getViewedComponent()->getHeight() - viewport->getViewHeight());
    int position = 0;

    for (auto _ : state)
    {
        position = (position + scrollStep) % (furthest + 1);
        viewport->setViewPosition (0, position);
        open->paint (list.getBounds());
        benchmark::DoNotOptimize (open->image.getPixelAt (480, 300));
    }

    state.counters["rows"] = open->panel.getNumRows();
    state.counters["px_per_step"] = scrollStep;
}
} // namespace

BENCHMARK (linkPanelPaint)->ArgName ("state")->DenseRange (0, 1)->Unit (benchmark::kMillisecond)
    ->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (communityPanelPaint)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (communityListScroll)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
