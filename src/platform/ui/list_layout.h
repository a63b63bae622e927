#pragma once
// Where the cells of a list lie along its axis, and which of them a viewport sees.
//
//   | padding.start | cell 0 | spacing | cell 1 | ... | cell n-1 | padding.end |
//
// Positions count from the content's start in its reading direction, in the same
// units as the scroll offset (ScrollPhysics). Cells of one size are pure arithmetic
// (10,000 rows cost nothing); cells of their own sizes keep running sums, so a
// lookup is a binary search and the whole list costs one float per row.
//
// Sizes, spacing and padding must be finite and not negative (a cell's size must
// be positive); a bad one is logged once per call, naming the list and the first
// bad cell, and replaced (a cell by the fallback size, spacing and padding by 0).
// Plain value type; the recycling list view owns one.

#include <string>
#include <vector>

namespace mivo {

// Cells first..last, both included; empty when last < first.
struct CellRange {
    int first = 0;
    int last = -1;

    bool Empty() const { return last < first; }
    int Count() const { return Empty() ? 0 : last - first + 1; }
    bool Contains(int index) const { return index >= first && index <= last; }
    bool operator==(const CellRange&) const = default;
};

class ListLayout {
public:
    static constexpr float kDefaultFallbackSize = 100.0f;

    // Named in log lines, e.g. "song list".
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Name() const { return m_name; }

    void SetPadding(float start, float end);
    void SetSpacing(float spacing);
    float PaddingStart() const { return m_padStart; }
    float PaddingEnd() const { return m_padEnd; }
    float Spacing() const { return m_spacing; }

    // `count` cells of one size.
    void SetUniformCells(int count, float size);
    // One size per cell; a bad size counts as `fallbackSize`.
    void SetCellSizes(const std::vector<float>& sizes, float fallbackSize = kDefaultFallbackSize);

    int Count() const { return m_count; }
    float ContentSize() const;
    float CellStart(int index) const;
    float CellSize(int index) const;
    float CellEnd(int index) const { return CellStart(index) + CellSize(index); }

    // Cells that overlap [offset, offset + viewport], widened by `margin` cells on
    // each side (so a cell is bound just before it scrolls into sight), within the
    // list. Empty for an empty list or a viewport wholly outside the content.
    CellRange VisibleRange(float offset, float viewport, int margin = 1) const;

    // The offset that puts the point `cellAnchor` of the cell (0 its leading edge,
    // 1 its trailing edge) at `viewportAnchor` of the viewport (0 its top or left
    // edge, 0.5 its middle), kept within [0, max(0, ContentSize() - viewport)].
    // An index outside the list is taken as the nearest cell.
    float OffsetToShow(int index, float viewport, float viewportAnchor = 0, float cellAnchor = 0) const;

private:
    int ClampIndex(int index) const;
    // First cell whose trailing edge lies past `position` (Count() when none).
    int FirstEndingAfter(float position) const;
    // Last cell whose leading edge lies before `position` (-1 when none).
    int LastStartingBefore(float position) const;
    float Checked(float value, const char* what) const;

    std::string m_name = "list";
    float m_padStart = 0;
    float m_padEnd = 0;
    float m_spacing = 0;
    int m_count = 0;
    bool m_uniform = true;
    float m_uniformSize = 0;
    // For cells of their own sizes: m_starts[i] is cell i's leading edge counted
    // without the padding; m_starts[n] is the sum of all cells and spacings.
    std::vector<float> m_sizes;
    std::vector<double> m_starts;
};

}  // namespace mivo
