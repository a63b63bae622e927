/*
 * Shows a long list through a few cells by joining a scroll offset, a layout of row positions and
 * a recycler of cells. RebuildLayout asks the source for its rows and sets the content length.
 * Refresh then hands the visible range to the recycler, which calls back into PlaceCell. Offset
 * changes and frame updates both end in Refresh, so the cells follow scrolling as well as
 * resizing.
 */
#include "platform/ui/ui_recycling_list.h"

#include <vector>

#include "platform/log/platform_log.h"

namespace mivo {

// An idle cell is only deactivated. The last callback drops the pointer RemoveChild returns, which
// destroys the cell.
UiRecyclingList::UiRecyclingList(std::string id, bool vertical)
    : UiScrollView(std::move(id), vertical, !vertical),
      m_recycler({[](UiNode& cell, bool shown) { cell.SetActive(shown); },
                  [this](UiNode& cell, int, float start, float size) { PlaceCell(cell, start, size); },
                  [this](UiNode& cell) { Content().RemoveChild(cell); }}) {
    // The id parameter was moved into the base, so the name must come from this->id.
    const std::string name = this->id.empty() ? std::string("recycling list") : "list '" + this->id + "'";
    m_layout.SetName(name);
    m_recycler.SetName(name);
}

UiRecyclingList::~UiRecyclingList() = default;

void UiRecyclingList::SetDataSource(ListDataSource<UiNode>* source) {
    m_recycler.SetDataSource(source);
    ReloadData(true);
}

float UiRecyclingList::ViewportLength() const {
    const Vec2 view = ViewportSize();
    return Vertical() ? view.y : view.x;
}

void UiRecyclingList::RebuildLayout() {
    ListDataSource<UiNode>* source = m_recycler.DataSource();
    int count = source ? source->CellCount() : 0;
    if (count < 0) {
        PlatformLog::Warning(m_layout.Name() + ": the data source counts " + std::to_string(count) +
                             " rows; showing none");
        count = 0;
    }
    m_layout.SetPadding(paddingStart, paddingEnd);
    m_layout.SetSpacing(spacing);
    if (fixedCellSize) {
        m_layout.SetUniformCells(count, *fixedCellSize);
    } else {
        // Asks for every row's size, not just those in sight: 10,000 rows mean 10,000 CellSize
        // calls on each reload.
        std::vector<float> sizes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) sizes[static_cast<std::size_t>(i)] = source->CellSize(i);
        m_layout.SetCellSizes(sizes);
    }
    // Must come last: it may change the offset, and that runs Refresh against m_layout.
    SetContentLength(m_layout.ContentSize());
}

void UiRecyclingList::ReloadData(bool toTop) {
    m_recycler.ReleaseAll();
    RebuildLayout();
    if (toTop) SetOffset({0, 0});
    // SetOffset refreshes only when the offset changes, so a list already at its top needs this
    // call to bind its rows.
    Refresh();
}

void UiRecyclingList::JumpTo(int row, float seconds, float viewportAnchor, float cellAnchor) {
    RefreshExtents();
    const float along = m_layout.OffsetToShow(row, ViewportLength(), viewportAnchor, cellAnchor);
    const Vec2 target = Vertical() ? Vec2{0, along} : Vec2{along, 0};
    if (seconds > 0) ScrollTo(target, seconds);
    else SetOffset(target);
    Refresh();
}

void UiRecyclingList::Refresh() {
    // Binding a row may move things (a cell that sets the offset); one pass at a time.
    if (m_refreshing) return;
    m_refreshing = true;
    // The offset is read once per pass. If binding a row moves it, the nested Refresh returns at
    // once and the next OnUpdate catches up.
    const float offset = Vertical() ? Offset().y : Offset().x;
    m_recycler.Show(m_layout.VisibleRange(offset, ViewportLength(), margin), m_layout);
    m_refreshing = false;
}

void UiRecyclingList::PlaceCell(UiNode& cell, float start, float size) {
    // Logged once per list; the cell is still given its rect below.
    if (cell.Parent() != &Content() && !m_loggedForeignCell) {
        m_loggedForeignCell = true;
        PlatformLog::Error(m_layout.Name() + ": a cell from the data source is not under the list's content (cell '" +
                           cell.id + "'); MakeCell must add it there");
    }
    UiRectTransform& r = cell.rect;
    if (Vertical()) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        // Canvas y grows up while start grows down the list: a row with start 360 has its top edge
        // 360 below the content's top.
        r.anchoredPosition = {0, -start};
        r.sizeDelta = {0, size};
    } else {
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.pivot = {0, 0.5f};
        r.anchoredPosition = {start, 0};
        r.sizeDelta = {size, 0};
    }
}

void UiRecyclingList::OnUpdate(float realDeltaSeconds) {
    UiScrollView::OnUpdate(realDeltaSeconds);
    // The view may have been laid out to a new size: the rows in sight change too.
    Refresh();
}

void UiRecyclingList::OnOffsetChanged() {
    // The base raises OnScrolled first, so its subscribers run before the rows for the new offset
    // are bound.
    UiScrollView::OnOffsetChanged();
    Refresh();
}

}  // namespace mivo
