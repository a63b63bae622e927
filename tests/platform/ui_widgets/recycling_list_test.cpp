#include "platform/ui/ui_recycling_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "platform/ui_widgets/widget_bench.h"

namespace mivo {
namespace {

// Rows of buttons labelled with their row; a click records the row.
class ButtonRows : public ListDataSource<UiNode> {
public:
    explicit ButtonRows(int count) : m_count(count) {}
    UiRecyclingList* list = nullptr;
    int clicked = -1;

    int CellCount() override { return m_count; }
    float CellSize(int row) override { return row % 3 == 0 ? 200.0f : 150.0f; }
    UiNode* MakeCell(int) override {
        UiButton& cell = list->Content().Add<UiButton>("cell");
        UiText& label = cell.Add<UiText>("label", "", 40);
        label.rect = UiRectTransform::Stretch();
        m_subs.push_back(cell.OnClick.Subscribe([this, &label] { clicked = std::stoi(label.text); }));
        return &cell;
    }
    void BindCell(UiNode& cell, int row) override {
        static_cast<UiText*>(cell.Children()[0].get())->text = std::to_string(row);
    }

private:
    int m_count;
    std::vector<Subscription> m_subs;
};

// A list 800 x 1200 in the middle of the canvas: its top edge at y 1560.
struct ListBench : WidgetBench {
    ButtonRows rows;
    UiRecyclingList& list;

    explicit ListBench(int count) : rows(count), list(canvas.Add<UiRecyclingList>("list")) {
        list.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {800, 1200});
        rows.list = &list;
        list.SetDataSource(&rows);
        Frame();
    }
    // Most cells that can show at once: the viewport over the shortest rows, cut at
    // both ends, and the margin on each side.
    int Screenful() const { return static_cast<int>(std::ceil(1200.0f / 150.0f)) + 1 + 2 * list.margin; }
};

TEST(UiRecyclingList, TenThousandRowsFlungEndToEndBuildAScreenfulOfCells) {
    ListBench b(10000);
    ASSERT_NE(b.list.CellAt(0), nullptr);
    int flings = 0;
    while (b.list.Offset().y < b.list.MaxOffset().y && flings < 2000) {
        b.Drag({540, 700}, {540, 1500}, 4);  // a quick upward flick
        b.Frames(30);
        ++flings;
    }
    b.Frames(120);
    EXPECT_EQ(b.list.Offset().y, b.list.MaxOffset().y);
    EXPECT_NE(b.list.CellAt(9999), nullptr);
    EXPECT_LE(b.list.Recycler().MadeCount(), b.Screenful());
    EXPECT_EQ(static_cast<int>(b.list.Content().Children().size()), b.list.Recycler().MadeCount());
}

TEST(UiRecyclingList, JumpToARowBringsItToTheTopAndATapReachesIt) {
    ListBench b(10000);
    b.list.JumpTo(5000, 0.2f);
    b.Frames(15);
    UiNode* cell = b.list.CellAt(5000);
    ASSERT_NE(cell, nullptr);
    b.Frame();
    const Rect r = cell->CanvasRect();
    EXPECT_NEAR(r.y + r.height, 1560, 0.5f) << "row 5000's top at the list's top";
    b.Tap(Centre(r));
    EXPECT_EQ(b.rows.clicked, 5000);
}

TEST(UiRecyclingList, AReloadShowsTheNewRowsInTheSameCells) {
    ListBench b(50);
    b.list.JumpTo(20);
    b.Frame();
    const int made = b.list.Recycler().MadeCount();
    b.list.ReloadData(false);
    b.Frame();
    EXPECT_EQ(b.list.Recycler().MadeCount(), made);
    ASSERT_NE(b.list.CellAt(20), nullptr);
    EXPECT_EQ(static_cast<UiText*>(b.list.CellAt(20)->Children()[0].get())->text, "20");
    b.list.ReloadData();
    b.Frame();
    EXPECT_EQ(b.list.Offset().y, 0.0f);
    EXPECT_NE(b.list.CellAt(0), nullptr);
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiRecyclingList, AHorizontalListRunsItsRowsLeftToRight) {
    WidgetBench b;
    ButtonRows rows(40);
    UiRecyclingList& list = b.canvas.Add<UiRecyclingList>("strip", false);
    list.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {800, 300});  // x 140..940
    list.fixedCellSize = 250;
    list.spacing = 10;
    rows.list = &list;
    list.SetDataSource(&rows);
    b.Frames(2);  // cells bound in a frame's update are laid out by the next layout
    ASSERT_NE(list.CellAt(0), nullptr);
    EXPECT_NEAR(list.CellAt(0)->CanvasRect().x, 140, 0.5f);
    EXPECT_NEAR(list.CellAt(1)->CanvasRect().x, 140 + 260, 0.5f);
    EXPECT_NEAR(list.CellAt(0)->CanvasRect().height, 300, 0.5f) << "a row spans the list's height";
    EXPECT_EQ(list.CellAt(10), nullptr);
    // A finger moving left by two rows brings row 2 to the left edge.
    b.Drag({700, 960}, {700 - 520, 960}, 5, false);
    b.Frame();
    ASSERT_NE(list.CellAt(2), nullptr);
    EXPECT_NEAR(list.CellAt(2)->CanvasRect().x, 140, 0.5f);
}

}  // namespace
}  // namespace mivo
