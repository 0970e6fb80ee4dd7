// The work area of a monitor: the monitor less the strips its desktop's
// panels keep free, from what the X server tells, in Qt's pixels.
#include "platform/Screen.h"

#include <gtest/gtest.h>

using platform::ReservedStrip;

namespace {

// A dock window's _NET_WM_STRUT_PARTIAL: a strip of the given height along
// the top (or bottom) of the screen over the columns first..last.
std::vector<long> topStrut(long height, long first, long last)
{
    return {0, 0, height, 0, 0, 0, 0, 0, first, last, 0, 0};
}
std::vector<long> bottomStrut(long height, long first, long last)
{
    return {0, 0, 0, height, 0, 0, 0, 0, 0, 0, first, last};
}
// A strip of the given width along the left (or right) edge of the screen
// over the rows first..last.
std::vector<long> leftStrut(long width, long first, long last)
{
    return {width, 0, 0, 0, first, last, 0, 0, 0, 0, 0, 0};
}
std::vector<long> rightStrut(long width, long first, long last)
{
    return {0, width, 0, 0, 0, 0, first, last, 0, 0, 0, 0};
}

std::vector<ReservedStrip> stripsOf(const std::vector<std::vector<long>>& struts, const QSize& root)
{
    std::vector<ReservedStrip> out;
    for (const auto& s : struts)
        for (const ReservedStrip& r : platform::reservedStrips(s, root))
            out.push_back(r);
    return out;
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

} // namespace

TEST(ScreenArea, StrutsBecomeTheStripsTheyReserve)
{
    const QSize root(2732, 768);
    // Partial: only over the columns it names.
    auto strips = platform::reservedStrips(topStrut(32, 1366, 2731), root);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].edge, ReservedStrip::Top);
    EXPECT_EQ(strips[0].rect, QRect(1366, 0, 1366, 32));
    strips = platform::reservedStrips(bottomStrut(40, 0, 1365), root);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].rect, QRect(0, 728, 1366, 40));
    // _NET_WM_STRUT: each strip along the whole edge.
    strips = platform::reservedStrips({10, 20, 0, 0}, root);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].rect, QRect(0, 0, 10, 768));
    EXPECT_EQ(strips[1].rect, QRect(2712, 0, 20, 768));
    // A partial strut without a sensible span, or reaching past the screen.
    strips = platform::reservedStrips(topStrut(32, 0, 0), root);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].rect, QRect(0, 0, 1, 32));
    strips = platform::reservedStrips(topStrut(32, 2000, 1000), root);
    EXPECT_EQ(strips[0].rect, QRect(0, 0, 2732, 32));
    strips = platform::reservedStrips(topStrut(5000, 0, 9999), root);
    EXPECT_EQ(strips[0].rect, QRect(0, 0, 2732, 768));
    EXPECT_TRUE(platform::reservedStrips({0, 0, 0, 0}, root).empty());
    EXPECT_TRUE(platform::reservedStrips({}, root).empty());
}

TEST(ScreenArea, SideStripsKeepTheirOwnRowsAndWidth)
{
    // Two monitors one above the other: a panel along the left edge of the
    // upper one, another along the right edge of the lower one, in one
    // window's strut and in two.
    const QSize stacked(1366, 1536);
    const std::vector<long> both = {48, 40, 0, 0, 0, 767, 768, 1535, 0, 0, 0, 0};
    for (const auto& strips :
         {platform::reservedStrips(both, stacked),
          stripsOf({leftStrut(48, 0, 767), rightStrut(40, 768, 1535)}, stacked)}) {
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0].edge, ReservedStrip::Left);
        EXPECT_EQ(strips[0].rect, QRect(0, 0, 48, 768));
        EXPECT_EQ(strips[1].edge, ReservedStrip::Right);
        EXPECT_EQ(strips[1].rect, QRect(1326, 768, 40, 768));
    }
}

TEST(ScreenArea, AWindowManagersBarKeepsItsOwnPlace)
{
    // A task bar along the bottom of a 1366 x 768 monitor right of a
    // 1920 x 1080 one, whose strut counts 26 rows from its monitor's edge.
    const QSize mixed(3286, 1080);
    const QRect bar(1920, 742, 1366, 26);
    struct Case {
        const char* what;
        std::vector<long> strut;
        QRect place;
        std::vector<ReservedStrip> expected;
    } cases[] = {
        {"its place", {0, 0, 0, 26}, bar, {{ReservedStrip::Bottom, bar}}},
        {"its place on the screen", {0, 0, 26, 0}, QRect(3000, -10, 400, 26),
         {{ReservedStrip::Top, QRect(3000, 0, 286, 16)}}},
        {"without a place, the whole edge", {0, 0, 0, 26}, QRect(),
         {{ReservedStrip::Bottom, QRect(0, 1054, 3286, 26)}}},
        {"a strut for two edges, the whole edges", {10, 0, 0, 26}, bar,
         {{ReservedStrip::Left, QRect(0, 0, 10, 1080)}, {ReservedStrip::Bottom, QRect(0, 1054, 3286, 26)}}},
        {"a partial strut is the window's own word", bottomStrut(40, 0, 1919), bar,
         {{ReservedStrip::Bottom, QRect(0, 1040, 1920, 40)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto strips = platform::reservedStrips(c.strut, mixed, c.place);
        ASSERT_EQ(strips.size(), c.expected.size());
        for (size_t i = 0; i < strips.size(); ++i) {
            EXPECT_EQ(strips[i].edge, c.expected[i].edge);
            EXPECT_EQ(strips[i].rect, c.expected[i].rect) << text(strips[i].rect);
        }
    }
}

TEST(ScreenArea, EachMonitorLessThePanelsOnIt)
{
    const QSize pair(2732, 768);
    const auto twoTopPanels = stripsOf({topStrut(32, 0, 1365), topStrut(32, 1366, 2731)}, pair);
    const auto leftBottomPanel = stripsOf({bottomStrut(40, 0, 1365)}, pair);
    const QSize mixed(3286, 1080);   // 1920 x 1080 beside 1366 x 768
    const auto mixedPanels = stripsOf({topStrut(32, 0, 1919), topStrut(32, 1920, 3285)}, mixed);
    const QSize stacked(1366, 1536);   // a monitor above another
    const auto outerPanels = stripsOf({topStrut(32, 0, 1365), bottomStrut(32, 0, 1365)}, stacked);
    // A panel along the top of the lower monitor reaches, from the screen's
    // top edge, over the whole upper monitor: it is the lower one's.
    const auto innerPanel = stripsOf({topStrut(800, 0, 1365)}, stacked);
    const QRect netArea(0, 32, 2732, 736);
    const std::vector<QRect> pairMonitors = {{0, 0, 1366, 768}, {1366, 0, 1366, 768}};
    // Panels along the outer left and right edges of the pair, and one along
    // the right edge of the left monitor.
    const auto sidePanels = stripsOf({leftStrut(48, 0, 767), rightStrut(40, 0, 767)}, pair);
    const auto innerSidePanel = stripsOf({rightStrut(1366 + 50, 0, 767)}, pair);
    // The two monitors one above the other, a panel along the left edge of
    // the upper one and one along the right edge of the lower one.
    const auto stackedSides = stripsOf({leftStrut(48, 0, 767), rightStrut(40, 768, 1535)}, stacked);
    // A window manager's bar the desktop area leaves out: a 20-row tool bar
    // along the bottom of the left one of the pair under the panels on top
    // (where the window manager's own windows tell which monitor it is on,
    // and where they do not); a task bar along the bottom of a 1366 x 768 monitor right of a
    // 1920 x 1080 one, with the strut it gives itself, and without one.
    const QRect toolbarArea(0, 32, 2732, 716);
    const std::vector<QRect> toolbar = {QRect(0, 748, 1366, 20), QRect(-1, -1, 1, 1)};
    const std::vector<QRect> mixedMonitors = {{1920, 0, 1366, 768}, {0, 0, 1920, 1080}};
    const auto taskBar = platform::reservedStrips({0, 0, 0, 26}, mixed, QRect(1920, 742, 1366, 26));
    const QRect taskBarArea(0, 0, 3286, 742);
    // A tool bar along the bottom of a 1024 x 600 primary beside a
    // 1920 x 1080 monitor, left of it and right of it, panels on top: the
    // desktop area is cut at the bottom of the whole screen, which lies on
    // the taller monitor alone.
    const QSize shortRoot(2944, 1080);
    const std::vector<QRect> shortLeft = {{0, 0, 1024, 600}, {1024, 0, 1920, 1080}};
    const auto shortLeftPanels = stripsOf({topStrut(32, 0, 1023), topStrut(32, 1024, 2943)}, shortRoot);
    const std::vector<QRect> shortLeftBar = {QRect(0, 580, 1024, 20), QRect(-1, -1, 1, 1)};
    const std::vector<QRect> shortRight = {{1920, 0, 1024, 600}, {0, 0, 1920, 1080}};
    const auto shortRightPanels = stripsOf({topStrut(32, 1920, 2943), topStrut(32, 0, 1919)}, shortRoot);
    const std::vector<QRect> shortRightBar = {QRect(1920, 580, 1024, 20), QRect(-1, -1, 1, 1)};
    const QRect shortArea(0, 32, 2944, 1028);
    // A task bar along the top of the left of two, panels along the bottom:
    // the desktop area leaves out the panels alone.
    const auto bottomPanels = stripsOf({bottomStrut(20, 0, 1365), bottomStrut(20, 1366, 2731)}, pair);
    const std::vector<QRect> topTaskBar = {QRect(0, 0, 1366, 26), QRect(-1, -1, 1, 1)};
    const QRect bottomPanelsArea(0, 0, 2732, 748);
    // Scaled, the area is rounded as Qt rounds a monitor's, and kept within
    // the monitor.

    struct Case {
        const char* what;
        QRect monitor;   // as Qt gives it: the corner in X pixels, the size in Qt's
        double ratio;
        std::vector<ReservedStrip> strips;
        std::optional<QRect> desktopArea;
        QRect fallback;
        QRect expected;
        std::vector<QRect> monitors = {};   // every monitor, in X pixels; this one alone when empty
        std::vector<QRect> ownWindows = {};   // the window manager's shown windows
    } cases[] = {
        {"left of two, panels on top", {0, 0, 1366, 768}, 1, twoTopPanels, netArea, {0, 0, 1366, 768},
         {0, 32, 1366, 736}},
        {"right of two, panels on top", {1366, 0, 1366, 768}, 1, twoTopPanels, netArea, {1366, 0, 1366, 768},
         {1366, 32, 1366, 736}},
        {"right of two at 1.5", {1366, 0, 911, 512}, 1.5, twoTopPanels, netArea, {1366, 0, 911, 512},
         {1366, 21, 911, 491}},
        {"left of two at 1.5", {0, 0, 911, 512}, 1.5, twoTopPanels, netArea, {0, 0, 911, 512}, {0, 21, 911, 491}},
        {"no struts: the window manager's area", {1366, 0, 1366, 768}, 1, {}, netArea, {1366, 0, 1366, 768},
         {1366, 32, 1366, 736}},
        {"no struts at 1.25", {1366, 0, 1093, 614}, 1.25, {}, netArea, {1366, 0, 1093, 614},
         {1366, 26, 1093, 588}},
        {"neither: Qt's area", {1366, 0, 1366, 768}, 1, {}, std::nullopt, {1366, 0, 1366, 700},
         {1366, 0, 1366, 700}},
        {"a panel on the other monitor only", {1366, 0, 1366, 768}, 1, leftBottomPanel, QRect(0, 0, 2732, 728),
         {1366, 0, 1366, 768}, {1366, 0, 1366, 768}},
        {"the monitor with that panel", {0, 0, 1366, 768}, 1, leftBottomPanel, QRect(0, 0, 2732, 728),
         {0, 0, 1366, 768}, {0, 0, 1366, 728}},
        {"the larger of two sizes", {0, 0, 1920, 1080}, 1, mixedPanels, std::nullopt, {0, 0, 1920, 1080},
         {0, 32, 1920, 1048}},
        {"the smaller of two sizes at 1.25", {1920, 0, 1093, 614}, 1.25, mixedPanels, std::nullopt,
         {1920, 0, 1093, 614}, {1920, 26, 1093, 588}},
        {"the upper of two", {0, 0, 1366, 768}, 1, outerPanels, std::nullopt, {0, 0, 1366, 768},
         {0, 32, 1366, 736}},
        {"the lower of two", {0, 768, 1366, 768}, 1, outerPanels, std::nullopt, {0, 768, 1366, 768},
         {0, 768, 1366, 736}},
        {"the lower of two at 1.5", {0, 768, 911, 512}, 1.5, outerPanels, std::nullopt, {0, 768, 911, 512},
         {0, 768, 911, 491}},
        {"a strip that would leave nothing", {0, 0, 1366, 768}, 1, innerPanel, std::nullopt, {0, 0, 1366, 768},
         {0, 0, 1366, 768}},
        {"the monitor that strip is on", {0, 768, 1366, 768}, 1, innerPanel, std::nullopt, {0, 768, 1366, 768},
         {0, 800, 1366, 736}},
        // One monitor: as Qt gives it, never larger.
        {"one monitor, a panel at the bottom, 1.5", {0, 0, 911, 512}, 1.5,
         stripsOf({bottomStrut(40, 0, 1365)}, {1366, 768}), QRect(0, 0, 1366, 728), {0, 0, 911, 485},
         {0, 0, 911, 485}},
        {"never larger than Qt's area", {0, 0, 1366, 768}, 1, {}, QRect(0, 0, 1366, 768), {0, 40, 1366, 728},
         {0, 40, 1366, 728}},
        // Panels on the left and right edges.
        {"left of two, panels on the outer sides", {0, 0, 1366, 768}, 1, sidePanels, QRect(48, 0, 2644, 768),
         {0, 0, 1366, 768}, {48, 0, 1318, 768}, pairMonitors},
        {"right of two, panels on the outer sides", {1366, 0, 1366, 768}, 1, sidePanels, QRect(48, 0, 2644, 768),
         {1366, 0, 1366, 768}, {1366, 0, 1326, 768}, pairMonitors},
        {"right of two at 2", {1366, 0, 683, 384}, 2, sidePanels, QRect(48, 0, 2644, 768), {1366, 0, 683, 384},
         {1366, 0, 663, 384}, pairMonitors},
        {"a panel on the right edge of the left one", {0, 0, 1366, 768}, 1, innerSidePanel, std::nullopt,
         {0, 0, 1366, 768}, {0, 0, 1316, 768}, pairMonitors},
        {"the monitor right of that panel", {1366, 0, 1366, 768}, 1, innerSidePanel, std::nullopt,
         {1366, 0, 1366, 768}, {1366, 0, 1366, 768}, pairMonitors},
        {"the upper of two, a panel on its left", {0, 0, 1366, 768}, 1, stackedSides, std::nullopt,
         {0, 0, 1366, 768}, {48, 0, 1318, 768}},
        {"the lower of two, a panel on its right", {0, 768, 1366, 768}, 1, stackedSides, std::nullopt,
         {0, 768, 1366, 768}, {0, 768, 1326, 768}},
        // The window manager's own bars.
        {"a tool bar under the left of two", {0, 0, 1366, 768}, 1, twoTopPanels, toolbarArea, {0, 0, 1366, 768},
         {0, 32, 1366, 716}, pairMonitors},
        {"the same height beside it", {1366, 0, 1366, 768}, 1, twoTopPanels, toolbarArea, {1366, 0, 1366, 768},
         {1366, 32, 1366, 716}, pairMonitors},
        {"a tool bar under the left of two at 1.5", {0, 0, 911, 512}, 1.5, twoTopPanels, toolbarArea,
         {0, 0, 911, 512}, {0, 21, 911, 477}, pairMonitors},
        {"the tool bar shown under the left of two", {0, 0, 1366, 768}, 1, twoTopPanels, toolbarArea,
         {0, 0, 1366, 768}, {0, 32, 1366, 716}, pairMonitors, toolbar},
        {"the monitor beside the tool bar shown", {1366, 0, 1366, 768}, 1, twoTopPanels, toolbarArea,
         {1366, 0, 1366, 768}, {1366, 32, 1366, 736}, pairMonitors, toolbar},
        {"at 1.5, the monitor beside the tool bar shown", {1366, 0, 911, 512}, 1.5, twoTopPanels, toolbarArea,
         {1366, 0, 911, 512}, {1366, 21, 911, 491}, pairMonitors, toolbar},
        {"the window manager's windows outside the band", {1366, 0, 1366, 768}, 1, twoTopPanels, toolbarArea,
         {1366, 0, 1366, 768}, {1366, 32, 1366, 716}, pairMonitors, {QRect(200, 100, 400, 300)}},
        {"a task bar, the monitor it is on", {1920, 0, 1366, 768}, 1, taskBar, taskBarArea, {1920, 0, 1366, 768},
         {1920, 0, 1366, 742}, mixedMonitors},
        {"a task bar, the larger monitor beside it", {0, 0, 1920, 1080}, 1, taskBar, taskBarArea,
         {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, mixedMonitors},
        {"a bar without a strut, the monitor it is on", {1920, 0, 1366, 768}, 1, {}, taskBarArea,
         {1920, 0, 1366, 768}, {1920, 0, 1366, 742}, mixedMonitors},
        {"a bar without a strut, the larger monitor at 1.25", {0, 0, 1536, 864}, 1.25, {}, taskBarArea,
         {0, 0, 1536, 864}, {0, 0, 1536, 864}, mixedMonitors},
        {"a bar without a strut, one monitor", {0, 0, 1366, 768}, 1, {}, QRect(0, 0, 1366, 742), {0, 0, 1366, 768},
         {0, 0, 1366, 742}},
        // The window manager's own bars whatever its desktop area says.
        {"a tool bar on a shorter primary", {0, 0, 1024, 600}, 1, shortLeftPanels, shortArea, {0, 0, 1024, 600},
         {0, 32, 1024, 548}, shortLeft, shortLeftBar},
        {"the taller monitor right of it", {1024, 0, 1920, 1080}, 1, shortLeftPanels, shortArea,
         {1024, 0, 1920, 1080}, {1024, 32, 1920, 1048}, shortLeft, shortLeftBar},
        {"a tool bar on a shorter primary at 1.5", {0, 0, 683, 400}, 1.5, shortLeftPanels, shortArea,
         {0, 0, 683, 400}, {0, 21, 683, 365}, shortLeft, shortLeftBar},
        {"a tool bar on a shorter primary on the right", {1920, 0, 1024, 600}, 1, shortRightPanels, shortArea,
         {1920, 0, 1024, 600}, {1920, 32, 1024, 548}, shortRight, shortRightBar},
        {"the taller monitor left of it", {0, 0, 1920, 1080}, 1, shortRightPanels, shortArea, {0, 0, 1920, 1080},
         {0, 32, 1920, 1048}, shortRight, shortRightBar},
        {"a task bar on top the desktop area keeps", {0, 0, 1366, 768}, 1, bottomPanels, bottomPanelsArea,
         {0, 0, 1366, 768}, {0, 26, 1366, 722}, pairMonitors, topTaskBar},
        {"that task bar at 1.25", {0, 0, 1093, 614}, 1.25, bottomPanels, bottomPanelsArea, {0, 0, 1093, 614},
         {0, 21, 1093, 578}, pairMonitors, topTaskBar},
        {"the monitor beside that task bar", {1366, 0, 1366, 768}, 1, bottomPanels, bottomPanelsArea,
         {1366, 0, 1366, 768}, {1366, 0, 1366, 748}, pairMonitors, topTaskBar},
        {"a bar of its own along a side", {0, 0, 1366, 768}, 1, {}, QRect(0, 0, 2732, 768), {0, 0, 1366, 768},
         {30, 0, 1336, 768}, pairMonitors, {QRect(0, 0, 30, 768)}},
        // Windows of its own that are no bar: too thick, too short, or
        // away from the edges.
        {"a window of its own over a third of the monitor", {0, 0, 1366, 768}, 1, bottomPanels, bottomPanelsArea,
         {0, 0, 1366, 768}, {0, 0, 1366, 748}, pairMonitors, {QRect(0, 0, 1366, 300)}},
        {"a small window of its own in a corner", {0, 0, 1366, 768}, 1, bottomPanels, bottomPanelsArea,
         {0, 0, 1366, 768}, {0, 0, 1366, 748}, pairMonitors, {QRect(0, 0, 40, 30), QRect(-1, -1, 1, 1)}},
        {"a window of its own away from the edges", {0, 0, 1366, 768}, 1, bottomPanels, bottomPanelsArea,
         {0, 0, 1366, 768}, {0, 0, 1366, 748}, pairMonitors, {QRect(0, 100, 1366, 26)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect area = platform::monitorWorkArea(c.monitor, c.ratio, c.strips, c.desktopArea, c.fallback,
                                                     c.monitors, c.ownWindows);
        EXPECT_EQ(area, c.expected) << text(area) << " for " << text(c.expected);
    }
}
