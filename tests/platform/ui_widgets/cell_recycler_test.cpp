/*
 * Checks that a long list is shown with about a screenful of cells, which are rebound as rows
 * scroll in and out. FakeList joins the parts as a view would: the physics gives an offset, the
 * layout turns it into a range of rows, and the recycler shows cells for that range, asking
 * FakeSource to make and bind them. The cells record what was done to them, so the tests can
 * compare them with the layout. After the offset or the rows change, the list must be refreshed
 * before the cells are checked.
 */
#include "platform/ui/cell_recycler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/log/platform_log.h"
#include "platform/ui/scroll_physics.h"

namespace mivo {
namespace {

// A record of what the source and the recycler's callbacks did to the cell. Row -1 means that
// nothing has been bound into it yet.
struct FakeCell {
    int kind = 0;
    int row = -1;     // the row last bound into it
    bool shown = false;
    float start = 0;
    float size = 0;
    bool discarded = false;
};

// Rows 0..count-1; odd rows are headers (kind 1) when `twoKinds`.
class FakeSource : public ListDataSource<FakeCell> {
public:
    explicit FakeSource(int count, bool twoKinds = false) : m_count(count), m_twoKinds(twoKinds) {}

    int CellCount() override { return m_count; }
    // The two kinds differ in size as well, so a row's position depends on how many of each come
    // before it.
    float CellSize(int index) override { return m_twoKinds && index % 2 ? 60.0f : 150.0f; }
    int CellKind(int index) override { return m_twoKinds ? index % 2 : 0; }
    // The source owns the cells and the recycler gets plain pointers. Each cell is a separate
    // allocation, so the pointers survive growth of the vector, and a discarded cell can still be
    // inspected. A refusal adds nothing to `cells`.
    FakeCell* MakeCell(int kind) override {
        if (refuse) return nullptr;
        cells.push_back(std::make_unique<FakeCell>());
        cells.back()->kind = kind;
        return cells.back().get();
    }
    // Every bind is checked against the row's kind here, so all the tests in which rows are bound
    // guard against mixed pools.
    void BindCell(FakeCell& cell, int index) override {
        EXPECT_EQ(cell.kind, CellKind(index)) << "row " << index << " bound into a cell of another kind";
        cell.row = index;
        ++binds;
    }

    std::vector<std::unique_ptr<FakeCell>> cells;
    int binds = 0;
    bool refuse = false;

private:
    int m_count;
    bool m_twoKinds;
};

// A list view's innards without a view: physics, layout, recycler.
struct FakeList {
    // The recycler is given three callbacks: show or hide a cell, place it, and discard it.
    // Spacing, padding and the data source must be set before Reload, which already measures the
    // rows and shows the first cells.
    explicit FakeList(ListDataSource<FakeCell>* src, float viewport = 1920)
        : source(src),
          recycler({[](FakeCell& c, bool shown) { c.shown = shown; },
                    [](FakeCell& c, int, float start, float size) {
                        c.start = start;
                        c.size = size;
                    },
                    [](FakeCell& c) { c.discarded = true; }}),
          viewport(viewport) {
        layout.SetSpacing(10);
        layout.SetPadding(20, 20);
        recycler.SetDataSource(source);
        Reload();
    }

    // The order matters: the content size follows from the cell sizes, and the scroll limits from
    // the content size. ReleaseAll comes before Refresh because rows that are already shown are
    // not bound again, so they would keep their old contents.
    void Reload() {
        std::vector<float> sizes;
        for (int i = 0; i < source->CellCount(); ++i) sizes.push_back(source->CellSize(i));
        layout.SetCellSizes(sizes);
        physics.SetExtents(layout.ContentSize(), viewport);
        recycler.ReleaseAll();
        Refresh();
    }
    void Refresh() { recycler.Show(layout.VisibleRange(physics.Offset(), viewport, kMargin), layout); }
    // The physics moves first, so the cells are shown for this frame's offset and not the previous
    // one.
    void Frame(float dt = 1.0f / 60.0f) {
        physics.Update(dt);
        Refresh();
    }

    // Every row in sight has a shown cell bound to it, placed where the layout says.
    void ExpectCellsMatchTheRows() const {
        const CellRange range = layout.VisibleRange(physics.Offset(), viewport, kMargin);
        // A failed ASSERT leaves only this function, not the test that called it. The range
        // includes its last row.
        ASSERT_EQ(recycler.ShownCount(), range.Count());
        for (int row = range.first; row <= range.last; ++row) {
            const FakeCell* cell = recycler.ShownCell(row);
            ASSERT_NE(cell, nullptr) << "row " << row;
            EXPECT_TRUE(cell->shown);
            EXPECT_EQ(cell->row, row);
            EXPECT_FLOAT_EQ(cell->start, layout.CellStart(row));
        }
    }

    static constexpr int kMargin = 1;
    // Reload reads sizes from this pointer, while the recycler holds a source of its own. Changing
    // the source means setting both.
    ListDataSource<FakeCell>* source;
    ListLayout layout;
    ScrollPhysics physics;
    CellRecycler<FakeCell> recycler;
    float viewport;
};

TEST(CellRecycler, TenThousandRowsScrolledEndToEndBuildAScreenfulOfCells) {
    FakeSource source(10000);
    FakeList list(&source);
    // 1920 / (150 + 10) = 12 rows in sight, 13 when cut at both edges, plus a margin each side.
    const int screenful = static_cast<int>(std::ceil(1920.0f / 160.0f)) + 1 + 2 * FakeList::kMargin;
    // The drag calls take explicit times, so the test keeps its own clock and advances it by one
    // frame per step.
    double t = 0;
    // Caps the loop below, so a list that never reaches its end fails the later checks instead of
    // hanging.
    int frames = 0;
    // Fling upwards again and again until the list's end is reached.
    while (list.physics.Offset() < list.physics.MaxOffset() && frames < 100000) {
        list.physics.BeginDrag(0, t);
        for (int i = 1; i <= 6; ++i) {
            t += 1.0 / 60.0;
            // Positions count from the start of the drag at 0, so the six steps go from -120 to
            // -720. A falling position moves the list towards its end.
            list.physics.Drag(-120.0f * i, t);
            list.Refresh();
            ++frames;
        }
        list.physics.EndDrag(t);
        for (int i = 0; i < 60; ++i) {
            t += 1.0 / 60.0;
            list.Frame();
            ++frames;
            list.ExpectCellsMatchTheRows();
            // Stops at the first bad frame; otherwise the same failure would be repeated for
            // thousands of frames.
            if (HasFatalFailure()) return;
        }
    }
    // The last fling bounces off the end and springs back.
    for (int i = 0; i < 600 && list.physics.IsMoving(); ++i) list.Frame();
    // Compared exactly: the spring has to land on the end itself, not merely near it.
    ASSERT_EQ(list.physics.Offset(), list.physics.MaxOffset());
    EXPECT_FALSE(list.physics.IsMoving()) << "the spring settles on the end of a long list too";
    list.ExpectCellsMatchTheRows();
    EXPECT_NE(list.recycler.ShownCell(9999), nullptr) << "the last row is in sight at the end";
    EXPECT_LE(list.recycler.MadeCount(), screenful);
    // Each cell made is either shown or waiting for reuse, so none was lost on the way.
    EXPECT_EQ(list.recycler.MadeCount(), list.recycler.ShownCount() + list.recycler.IdleCount());
    EXPECT_GT(source.binds, 9000) << "every row was bound on the way";
}

TEST(CellRecycler, JumpToRow5000ShowsItAtTheTopWithAScreenfulOfCells) {
    FakeSource source(10000);
    FakeList list(&source);
    const int screenful = static_cast<int>(std::ceil(1920.0f / 160.0f)) + 1 + 2 * FakeList::kMargin;
    // Row 5000 starts at 20 + 5000 * 160 = 800020, with 20 of padding and 160 for each row with
    // its spacing.
    list.physics.AnimateTo(list.layout.OffsetToShow(5000, list.viewport), 0.2f);
    // The animation takes 0.2 s, which is 12 frames; the thirteenth leaves room for rounding in
    // the summed frame times.
    for (int i = 0; i < 13; ++i) list.Frame();
    ASSERT_FALSE(list.physics.IsMoving());
    list.ExpectCellsMatchTheRows();
    const FakeCell* cell = list.recycler.ShownCell(5000);
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->start - list.physics.Offset(), 0.0f) << "row 5000's leading edge at the viewport's top";
    EXPECT_LE(list.recycler.MadeCount(), screenful);
    // An instant jump far away binds the new rows into the old cells.
    list.physics.SetOffset(list.layout.OffsetToShow(200, list.viewport));
    list.Refresh();
    list.ExpectCellsMatchTheRows();
    EXPECT_LE(list.recycler.MadeCount(), screenful);
}

TEST(CellRecycler, RowsOfTwoKindsOnlyEverGetCellsOfTheirKind) {
    FakeSource source(3000, true);
    FakeList list(&source);
    // A pair of rows takes 150 + 10 + 60 + 10 = 230 units. Steps of 217 fall a little short of
    // that, so the viewport's edge cuts the rows at changing places and both kinds keep entering
    // and leaving.
    for (int step = 0; step < 400; ++step) {
        list.physics.SetOffset(static_cast<float>(step) * 217.0f);
        list.Refresh();
        list.ExpectCellsMatchTheRows();
    }
    // Each kind's pool holds about a screenful of that kind; never one per row.
    EXPECT_LT(list.recycler.MadeCount(), 60);
}

TEST(CellRecycler, AReloadBindsTheNewRowsIntoTheSameCells) {
    FakeSource source(50);
    FakeList list(&source);
    const int made = list.recycler.MadeCount();
    const int bindsBefore = source.binds;
    // With the source unchanged, the released cells go back into use, so the number made must not
    // grow while each shown row is bound afresh.
    list.Reload();
    list.ExpectCellsMatchTheRows();
    EXPECT_EQ(list.recycler.MadeCount(), made);
    EXPECT_EQ(source.binds - bindsBefore, list.recycler.ShownCount()) << "every row in sight bound once again";
    // Refreshing without a reload binds nothing.
    const int bindsAfter = source.binds;
    list.Refresh();
    EXPECT_EQ(source.binds, bindsAfter);
}

TEST(CellRecycler, AListShorterThanTheViewportShowsEveryRow) {
    FakeSource source(3);
    FakeList list(&source);
    // Three rows need 20 + 3 * 150 + 2 * 10 + 20 = 510 units of the 1920, so the margin has no
    // further rows to add and the range stops at the last one.
    EXPECT_EQ(list.recycler.ShownRange(), (CellRange{0, 2}));
    FakeSource none(0);
    FakeList empty(&none);
    EXPECT_EQ(empty.recycler.ShownCount(), 0);
    EXPECT_EQ(empty.recycler.MadeCount(), 0);
}

TEST(CellRecycler, ASourceThatMakesNoCellLeavesTheRowEmptyWithOneErrorLine) {
    // Must exist before the list, whose constructor already asks for cells and is refused. The
    // single error counted below covers that attempt and the one after the scroll.
    ScopedLogCapture log;
    FakeSource source(100);
    source.refuse = true;
    FakeList list(&source);
    list.recycler.SetName("song list");
    list.physics.SetOffset(400);
    list.Refresh();
    EXPECT_EQ(list.recycler.ShownCount(), 0);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    source.refuse = false;
    // The offset has not changed since the last refresh, so this shows that rows left without a
    // cell are tried again.
    list.Refresh();
    list.ExpectCellsMatchTheRows();
}

TEST(CellRecycler, ANewDataSourceDiscardsTheOldCells) {
    FakeSource first(100);
    FakeSource second(100);
    FakeList list(&first);
    const int made = list.recycler.MadeCount();
    ASSERT_GT(made, 0);
    // Both pointers are changed before Reload, so that the sizes and the cells come from the same
    // source.
    list.source = &second;
    list.recycler.SetDataSource(&second);
    list.Reload();
    list.ExpectCellsMatchTheRows();
    // The old cells can still be read because the first source owns them; discarding them only
    // ended the recycler's use of them.
    for (const auto& cell : first.cells) {
        EXPECT_TRUE(cell->discarded);
        EXPECT_FALSE(cell->shown);
    }
    // The new source had to make a cell for each shown row, so none of the old ones was carried
    // over.
    EXPECT_EQ(static_cast<int>(second.cells.size()), list.recycler.ShownCount());
}

}  // namespace
}  // namespace mivo
