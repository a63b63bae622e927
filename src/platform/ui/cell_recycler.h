#pragma once
// The cells of a recycling list: only the rows in sight (and a margin) have a cell,
// and a cell that scrolls out of sight is handed to the next row that scrolls in,
// so a list of 10,000 rows builds about as many cells as fit on the screen.
//
// The rows come from a ListDataSource: how many, how long each is along the axis,
// which kind of cell each takes (cells of one kind are interchangeable; a list of
// songs and headers has two kinds), a new cell of a kind, and binding a row into a
// cell. The recycler owns no cell: MakeCell's cell belongs to whoever made it (the
// list view's content node); the recycler only keeps it idle or shown, through
// the two hooks its owner gives it.
//
// Main thread only, like the scene. Data sources must outlive the recycler's use
// of them (SetDataSource(nullptr) before a source goes away).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/platform_log.h"
#include "platform/ui/list_layout.h"

namespace mivo {

template <class Cell>
class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual int CellCount() = 0;
    // Length of row `index` along the list's axis. A list with a fixed cell size
    // does not ask.
    virtual float CellSize(int index) = 0;
    // Rows of one kind share a pool of cells.
    virtual int CellKind(int /*index*/) { return 0; }
    // A new cell of `kind`, asked only when no idle one is left. Null means the
    // row stays empty (logged once per reload).
    virtual Cell* MakeCell(int kind) = 0;
    // Shows row `index` in `cell`: a new cell, or one that showed another row.
    virtual void BindCell(Cell& cell, int index) = 0;
};

template <class Cell>
struct CellHooks {
    // Shows (true) or hides (false) a cell: a hidden cell is idle.
    std::function<void(Cell&, bool shown)> setShown;
    // Puts a shown cell at `start` along the axis, `size` long.
    std::function<void(Cell&, int index, float start, float size)> place;
    // A cell the recycler lets go of for good (its data source was replaced): its
    // maker may destroy it.
    std::function<void(Cell&)> discard;
};

template <class Cell>
class CellRecycler {
public:
    explicit CellRecycler(CellHooks<Cell> hooks) : m_hooks(std::move(hooks)) {}

    void SetName(std::string name) { m_name = std::move(name); }
    // A new source's rows are bound afresh into cells it makes itself: the old
    // source's cells are discarded.
    void SetDataSource(ListDataSource<Cell>* source) {
        if (source == m_source) return;
        ReleaseAll();
        for (auto& [kind, cells] : m_idle) {
            for (Cell* cell : cells) {
                if (m_hooks.discard) m_hooks.discard(*cell);
            }
        }
        m_idle.clear();
        m_source = source;
    }
    ListDataSource<Cell>* DataSource() const { return m_source; }

    // The rows changed: every shown cell becomes idle, to be bound again by the
    // next Show().
    void ReleaseAll() {
        for (Shown& s : m_shown) Retire(s);
        m_shown.clear();
        m_loggedMissingCell = false;
    }

    // Shows exactly the rows of `range` (within the source's count), each placed
    // where `layout` puts it; cells of rows that left `range` go idle first, so
    // they are the ones the new rows get.
    void Show(CellRange range, const ListLayout& layout) {
        const int count = m_source ? layout.Count() : 0;
        range.first = std::max(range.first, 0);
        range.last = std::min(range.last, count - 1);
        std::vector<Shown> kept;
        kept.reserve(static_cast<std::size_t>(std::max(0, range.Count())));
        for (Shown& s : m_shown) {
            if (range.Contains(s.index)) kept.push_back(s);
            else Retire(s);
        }
        m_shown.clear();
        std::size_t k = 0;
        for (int index = range.first; index <= range.last; ++index) {
            if (k < kept.size() && kept[k].index == index) {
                m_shown.push_back(kept[k++]);
                continue;
            }
            Shown fresh{index, m_source->CellKind(index), nullptr};
            fresh.cell = Take(fresh.kind, index);
            if (!fresh.cell) continue;
            m_source->BindCell(*fresh.cell, index);
            m_shown.push_back(fresh);
        }
        for (const Shown& s : m_shown) {
            if (m_hooks.place) m_hooks.place(*s.cell, s.index, layout.CellStart(s.index), layout.CellSize(s.index));
        }
    }

    // The cell that shows row `index`, or null when that row has none.
    Cell* ShownCell(int index) const {
        auto it = std::lower_bound(m_shown.begin(), m_shown.end(), index,
                                   [](const Shown& s, int i) { return s.index < i; });
        return (it != m_shown.end() && it->index == index) ? it->cell : nullptr;
    }
    CellRange ShownRange() const {
        if (m_shown.empty()) return {};
        return {m_shown.front().index, m_shown.back().index};
    }
    int ShownCount() const { return static_cast<int>(m_shown.size()); }
    int IdleCount() const {
        std::size_t n = 0;
        for (const auto& [kind, cells] : m_idle) n += cells.size();
        return static_cast<int>(n);
    }
    // Cells the data source made since the recycler began: the figure that must
    // stay near a screenful however long the list.
    int MadeCount() const { return m_made; }

private:
    struct Shown {
        int index;
        int kind;
        Cell* cell;
    };

    void Retire(const Shown& s) {
        if (m_hooks.setShown) m_hooks.setShown(*s.cell, false);
        m_idle[s.kind].push_back(s.cell);
    }

    Cell* Take(int kind, int index) {
        auto& idle = m_idle[kind];
        if (!idle.empty()) {
            Cell* cell = idle.back();
            idle.pop_back();
            if (m_hooks.setShown) m_hooks.setShown(*cell, true);
            return cell;
        }
        Cell* cell = m_source->MakeCell(kind);
        if (!cell) {
            if (!m_loggedMissingCell) {
                PlatformLog::Error(m_name + ": the data source made no cell of kind " + std::to_string(kind) +
                                   " for row " + std::to_string(index) + "; the row stays empty");
                m_loggedMissingCell = true;
            }
            return nullptr;
        }
        ++m_made;
        if (m_hooks.setShown) m_hooks.setShown(*cell, true);
        return cell;
    }

    CellHooks<Cell> m_hooks;
    std::string m_name = "list";
    ListDataSource<Cell>* m_source = nullptr;
    std::vector<Shown> m_shown;  // by row, ascending
    std::map<int, std::vector<Cell*>> m_idle;
    int m_made = 0;
    bool m_loggedMissingCell = false;
};

}  // namespace mivo
