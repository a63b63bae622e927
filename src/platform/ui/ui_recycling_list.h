#pragma once
// A scroll view whose rows come from a data source and only the rows in sight
// have a cell: a cell that scrolls out is bound to the row that scrolls in
// (CellRecycler), so 10,000 songs cost a screenful of cells.
//
//     class SongRows : public ListDataSource<UiNode> {
//         int CellCount() override { return int(songs.size()); }
//         float CellSize(int) override { return 180; }
//         UiNode* MakeCell(int) override { return &list->Content().Add<SongCell>(); }
//         void BindCell(UiNode& cell, int row) override { static_cast<SongCell&>(cell).Show(songs[row]); }
//     };
//     UiRecyclingList& list = screen.Add<UiRecyclingList>("songs");
//     list.SetDataSource(&rows);   // also reloads
//
// MakeCell must add the cell under Content() (the list places it there and hides
// it while it is idle); the list destroys the cells of a data source it is no
// longer given. Rows run down a vertical list (left to right along a horizontal
// one), each stretched across the list, `spacing` apart, inside `padding`.
// A fixed cell size skips asking the source row by row.
//
// ReloadData() after the rows changed; JumpTo() to bring a row into sight (the
// song list's "current song"), animated or at once. CellAt(row) is the cell that
// shows a row now, or null when the row is out of sight.

#include <optional>

#include "platform/ui/cell_recycler.h"
#include "platform/ui/list_layout.h"
#include "platform/ui/ui_scroll_view.h"

namespace mivo {

class UiRecyclingList : public UiScrollView {
public:
    explicit UiRecyclingList(std::string id = {}, bool vertical = true);
    ~UiRecyclingList() override;

    // Rows bound ahead of sight on each side, so a fast fling shows no hole.
    int margin = 1;
    std::optional<float> fixedCellSize;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;

    // Null: no rows. Reloads with the list at its top.
    void SetDataSource(ListDataSource<UiNode>* source);
    ListDataSource<UiNode>* DataSource() const { return m_recycler.DataSource(); }

    // Asks the source again for its rows and binds the rows in sight afresh; the
    // offset stays (within the new length) unless `toTop`.
    void ReloadData(bool toTop = true);
    // Brings `row` to `viewportAnchor` of the view (0 top, 0.5 middle, 1 bottom),
    // meeting it at `cellAnchor` of the row, in `seconds` (0: at once, ease-out).
    void JumpTo(int row, float seconds = 0, float viewportAnchor = 0, float cellAnchor = 0);

    UiNode* CellAt(int row) const { return m_recycler.ShownCell(row); }
    int RowCount() const { return m_layout.Count(); }
    const ListLayout& Layout() const { return m_layout; }
    const CellRecycler<UiNode>& Recycler() const { return m_recycler; }

    void OnUpdate(float realDeltaSeconds) override;

protected:
    void OnOffsetChanged() override;

private:
    void RebuildLayout();
    void Refresh();
    void PlaceCell(UiNode& cell, float start, float size);
    float ViewportLength() const;

    ListLayout m_layout;
    CellRecycler<UiNode> m_recycler;
    bool m_refreshing = false;
    bool m_loggedForeignCell = false;
};

}  // namespace mivo
