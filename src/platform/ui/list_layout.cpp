/*
 * Turns cell sizes, spacing and padding into positions, and positions back into cell indices. The
 * setters replace bad lengths, so the queries can divide and search without checking them again.
 * Equal cells are answered by a formula, cells of their own sizes from a table of running sums,
 * and m_uniform picks the branch. The visible range joins two edge searches, and scrolling to a
 * cell builds on its start and size.
 */
#include "platform/ui/list_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

bool UsableSize(float size) { return std::isfinite(size) && size > 0; }

// First index in [0, count) for which `pred` is false, for a `pred` that is true
// on a prefix: the list's positions grow with the index.
template <class Pred>
int PartitionPoint(int count, Pred pred) {
    // Below lo the predicate holds, and from hi on it fails; the loop closes the gap, and a count
    // of 0 returns 0.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pred(mid)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

}  // namespace

float ListLayout::Checked(float value, const char* what) const {
    if (std::isfinite(value) && value >= 0) return value;
    PlatformLog::Warning(m_name + ": " + what + " " + std::to_string(value) +
                         " must be a length of 0 or more; using 0");
    return 0;
}

void ListLayout::SetPadding(float start, float end) {
    m_padStart = Checked(start, "padding");
    m_padEnd = Checked(end, "padding");
}

void ListLayout::SetSpacing(float spacing) { m_spacing = Checked(spacing, "spacing"); }

void ListLayout::SetUniformCells(int count, float size) {
    if (count < 0) {
        PlatformLog::Warning(m_name + ": a cell count of " + std::to_string(count) + " is no count; showing none");
        count = 0;
    }
    if (!UsableSize(size)) {
        PlatformLog::Warning(m_name + ": cell size " + std::to_string(size) + " is not a positive length; using " +
                             std::to_string(kDefaultFallbackSize));
        size = kDefaultFallbackSize;
    }
    m_count = count;
    m_uniform = true;
    m_uniformSize = size;
    m_sizes.clear();
    m_starts.clear();
}

void ListLayout::SetCellSizes(const std::vector<float>& sizes, float fallbackSize) {
    if (!UsableSize(fallbackSize)) fallbackSize = kDefaultFallbackSize;
    m_uniform = false;
    m_count = static_cast<int>(sizes.size());
    m_sizes.resize(sizes.size());
    m_starts.resize(sizes.size() + 1);
    int bad = 0;
    int firstBad = -1;
    // Summed in double so that rounding does not pile up over a long list.
    double sum = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        float size = sizes[i];
        if (!UsableSize(size)) {
            if (bad++ == 0) firstBad = static_cast<int>(i);
            size = fallbackSize;
        }
        m_sizes[i] = size;
        // Starts leave out the spacing. CellStart adds it per index, so SetSpacing may come after
        // this call without a rebuild.
        m_starts[i] = sum;
        sum += size;
    }
    m_starts[sizes.size()] = sum;
    if (bad > 0) {
        PlatformLog::Warning(m_name + ": " + std::to_string(bad) + " cell(s) have no positive size (first: cell " +
                             std::to_string(firstBad) + ", size " + std::to_string(sizes[firstBad]) +
                             "); they take " + std::to_string(fallbackSize));
    }
}

int ListLayout::ClampIndex(int index) const {
    assert(index >= 0 && index < m_count && "ListLayout: no cell at that index");
    return std::clamp(index, 0, std::max(0, m_count - 1));
}

float ListLayout::CellSize(int index) const {
    if (m_count == 0) return 0;
    if (m_uniform) return m_uniformSize;
    return m_sizes[static_cast<std::size_t>(ClampIndex(index))];
}

float ListLayout::CellStart(int index) const {
    if (m_count == 0) return m_padStart;
    const int i = ClampIndex(index);
    if (m_uniform) return m_padStart + static_cast<float>(i) * (m_uniformSize + m_spacing);
    // Sizes 10, 20, 30 with spacing 5 and start padding 8 put cell 2 at 8 + 30 + 2 * 5 = 48.
    return static_cast<float>(m_padStart + m_starts[static_cast<std::size_t>(i)] + static_cast<double>(i) * m_spacing);
}

float ListLayout::ContentSize() const {
    if (m_count == 0) return m_padStart + m_padEnd;
    const double cells = m_uniform ? static_cast<double>(m_uniformSize) * m_count : m_starts.back();
    return static_cast<float>(m_padStart + cells + static_cast<double>(m_count - 1) * m_spacing + m_padEnd);
}

int ListLayout::FirstEndingAfter(float position) const {
    if (m_uniform) {
        // Solves for the index whose trailing edge is at the position; floor plus 1 then skips a
        // cell ending exactly there. With size 100, spacing 10 and no padding, position 100 gives
        // x = 0 and so cell 1.
        const double x = (static_cast<double>(position) - m_padStart - m_uniformSize) / (m_uniformSize + m_spacing);
        const double first = std::floor(x) + 1;
        // Clamped while still a double, since casting a value beyond int's range is undefined.
        return static_cast<int>(std::clamp(first, 0.0, static_cast<double>(m_count)));
    }
    return PartitionPoint(m_count, [&](int i) { return CellEnd(i) <= position; });
}

int ListLayout::LastStartingBefore(float position) const {
    if (m_uniform) {
        const double x = (static_cast<double>(position) - m_padStart) / (m_uniformSize + m_spacing);
        // A cell starting exactly at the position is left out: in the same list, 110 gives x = 1
        // and so cell 0.
        const double last = std::ceil(x) - 1;
        return static_cast<int>(std::clamp(last, -1.0, static_cast<double>(m_count - 1)));
    }
    return PartitionPoint(m_count, [&](int i) { return CellStart(i) < position; }) - 1;
}

CellRange ListLayout::VisibleRange(float offset, float viewport, int margin) const {
    // Written as a negated comparison so that a NaN viewport is refused too.
    if (m_count == 0 || !(viewport > 0) || !std::isfinite(offset) || !std::isfinite(viewport)) return {};
    int first = FirstEndingAfter(offset);
    int last = LastStartingBefore(offset + viewport);
    // Every cell ends before the viewport, or every cell starts after it.
    if (first >= m_count || last < 0) return {};
    margin = std::max(0, margin);
    // A viewport inside the gap between cells 0 and 1 arrives here as first 1, last 0. That stays
    // empty with margin 0, while margin 1 turns it into both neighbours, 0 to 1.
    first = std::max(0, first - margin);
    last = std::min(m_count - 1, last + margin);
    return {first, last};
}

float ListLayout::OffsetToShow(int index, float viewport, float viewportAnchor, float cellAnchor) const {
    if (m_count == 0) return 0;
    const int i = std::clamp(index, 0, m_count - 1);
    // To centre a cell of 100 starting at 500 in a viewport of 400, both anchors are 0.5: 500 + 50
    // - 200 = 350.
    const float offset = CellStart(i) + cellAnchor * CellSize(i) - viewportAnchor * viewport;
    const float max = std::max(0.0f, ContentSize() - viewport);
    // Clamp would let a NaN through, so an offset that is not finite becomes 0 first.
    return std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, max);
}

}  // namespace mivo
