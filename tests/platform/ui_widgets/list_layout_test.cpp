#include "platform/ui/list_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// The cells that overlap the viewport, found the slow way.
CellRange BruteForceVisible(const ListLayout& l, float offset, float viewport, int margin) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < l.Count(); ++i) {
        if (l.CellEnd(i) > offset && l.CellStart(i) < offset + viewport) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) {
        // Inside the content but in a gap between two cells: its neighbours.
        for (int i = 0; i + 1 < l.Count(); ++i) {
            if (l.CellEnd(i) <= offset && l.CellStart(i + 1) >= offset + viewport) {
                first = i + 1;
                last = i;
            }
        }
        if (first < 0) return {};
    }
    return {std::max(0, first - margin), std::min(l.Count() - 1, last + margin)};
}

TEST(ListLayout, UniformCellsLieEndToEndWithSpacingAndPadding) {
    ListLayout l;
    l.SetPadding(20, 30);
    l.SetSpacing(10);
    l.SetUniformCells(4, 100);
    EXPECT_FLOAT_EQ(l.ContentSize(), 20 + 4 * 100 + 3 * 10 + 30);
    const float starts[] = {20, 130, 240, 350};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(l.CellStart(i), starts[i]) << i;
        EXPECT_FLOAT_EQ(l.CellEnd(i), starts[i] + 100) << i;
    }
    l.SetUniformCells(0, 100);
    EXPECT_FLOAT_EQ(l.ContentSize(), 50) << "an empty list is its padding";
}

TEST(ListLayout, VisibleRangeOfUniformCells) {
    struct Case {
        float offset;
        float viewport;
        int margin;
        CellRange expected;
    };
    // Cells of 100 with spacing 10 from 20: cell i spans [20 + 110 i, 120 + 110 i].
    const Case cases[] = {
        {0, 300, 0, {0, 2}},       // 0..300 sees cells 0 (20..120), 1, 2 (240..340)
        {0, 220, 0, {0, 1}},       // ends exactly at cell 2's start: not seen
        {120, 10, 0, {1, 0}},      // wholly inside the gap after cell 0: nothing, neighbours with a margin
        {120, 10, 1, {0, 1}},
        {120.5f, 300, 0, {1, 3}},  // cell 0 ends at 120: gone
        {0, 300, 2, {0, 4}},
        {800, 500, 1, {6, 9}},     // the tail: cells 7..9 and one before
        {-400, 450, 0, {0, 0}},    // overscrolled before the start: cell 0 still shows
        {-400, 400, 0, {}},        // the viewport ends before the first cell
        {1200, 500, 3, {}},        // wholly past the end
        {0, 0, 1, {}},             // no viewport
    };
    ListLayout l;
    l.SetPadding(20, 20);
    l.SetSpacing(10);
    l.SetUniformCells(10, 100);
    for (const Case& c : cases) {
        const CellRange r = l.VisibleRange(c.offset, c.viewport, c.margin);
        EXPECT_EQ(r.Empty(), c.expected.Empty()) << c.offset << "+" << c.viewport;
        if (!c.expected.Empty()) {
            EXPECT_EQ(r, c.expected) << c.offset << "+" << c.viewport << " margin " << c.margin << ": " << r.first
                                     << ".." << r.last;
        }
    }
}

TEST(ListLayout, CellsOfTheirOwnSizesMatchASlowSearchEverywhere) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(20, 400);
    for (float spacing : {0.0f, 12.0f}) {
        std::vector<float> sizes(500);
        for (float& s : sizes) s = size(rng);
        ListLayout l;
        l.SetPadding(15, 40);
        l.SetSpacing(spacing);
        l.SetCellSizes(sizes);
        double expectedContent = 15 + 40 + spacing * 499.0;
        for (float s : sizes) expectedContent += s;
        EXPECT_NEAR(l.ContentSize(), expectedContent, 0.05);
        std::uniform_real_distribution<float> offset(-300, l.ContentSize() + 300);
        for (int probe = 0; probe < 400; ++probe) {
            const float o = offset(rng);
            const float v = size(rng) * 3;
            const int margin = probe % 3;
            EXPECT_EQ(l.VisibleRange(o, v, margin), BruteForceVisible(l, o, v, margin))
                << "offset " << o << " viewport " << v << " margin " << margin;
        }
        // Exact edges: a viewport starting exactly where a cell ends does not see it.
        EXPECT_EQ(l.VisibleRange(l.CellEnd(10), 1, 0).first, 11);
    }
}

TEST(ListLayout, UniformAndPerRowLayoutsOfOneSizeAgree) {
    ListLayout uniform;
    ListLayout perRow;
    for (ListLayout* l : {&uniform, &perRow}) {
        l->SetPadding(30, 30);
        l->SetSpacing(8);
    }
    uniform.SetUniformCells(10000, 160);
    perRow.SetCellSizes(std::vector<float>(10000, 160));
    EXPECT_NEAR(uniform.ContentSize(), perRow.ContentSize(), 0.5f);
    for (float offset : {0.0f, 160.0f, 167.9f, 168.0f, 500000.0f, 1679000.0f}) {
        EXPECT_EQ(uniform.VisibleRange(offset, 1920, 1), perRow.VisibleRange(offset, 1920, 1)) << offset;
    }
}

TEST(ListLayout, OffsetToShowPutsTheRowWhereAskedWithinTheScrollRange) {
    ListLayout l;
    l.SetPadding(10, 10);
    l.SetSpacing(0);
    l.SetUniformCells(10000, 100);
    const float viewport = 1000;
    const float max = l.ContentSize() - viewport;
    struct Case {
        int index;
        float viewportAnchor;
        float cellAnchor;
        float expected;
    };
    const Case cases[] = {
        {5000, 0, 0, 10 + 500000},             // row 5000 at the top edge
        {5000, 0.5f, 0.5f, 10 + 500050 - 500},  // its middle in the middle
        {5000, 1, 1, 10 + 500100 - 1000},       // its bottom at the bottom edge
        {0, 0, 0, 10},
        {0, 0.5f, 0.5f, 0},                     // cannot scroll before the start
        {9999, 0, 0, max},                      // the last row cannot come to the top
        {20000, 0, 0, max},                     // past the end: the last row
        {-3, 0, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(l.OffsetToShow(c.index, viewport, c.viewportAnchor, c.cellAnchor), c.expected) << c.index;
    }
    ListLayout empty;
    EXPECT_EQ(empty.OffsetToShow(3, viewport), 0.0f);
}

TEST(ListLayout, BadSizesAreLoggedOnceAndTakeTheFallback) {
    ScopedLogCapture log;
    ListLayout l;
    l.SetName("song list");
    l.SetCellSizes({100, NAN, -5, 0, 100}, 80);
    ASSERT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains("song list: 3 cell(s)"));
    EXPECT_TRUE(log.Contains("first: cell 1"));
    EXPECT_FLOAT_EQ(l.ContentSize(), 100 + 80 * 3 + 100);
    log.Clear();
    l.SetSpacing(-4);
    l.SetPadding(INFINITY, 3);
    l.SetUniformCells(-2, 0);
    EXPECT_EQ(l.Spacing(), 0.0f);
    EXPECT_EQ(l.PaddingStart(), 0.0f);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 4u);
}

}  // namespace
}  // namespace mivo
