// What a recycling list of 10,000 rows costs a frame while it scrolls, and what
// rebuilding its rows costs (a catalogue refresh), on a 540 x 960 screen:
//   bench_ui_list --benchmark_filter=.
// ScrollFrame: the list moved by a third of a row, then the UI's frame (layout,
// input routing, every element's update with the rows re-bound) and its draw list.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_recycling_list.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

class Rows : public ListDataSource<UiNode> {
public:
    UiRecyclingList* list = nullptr;
    int CellCount() override { return 10000; }
    float CellSize(int row) override { return row % 5 == 0 ? 180.0f : 140.0f; }
    UiNode* MakeCell(int) override {
        UiNode& cell = list->Content().Add<UiNode>("cell");
        cell.Add<UiImage>("shade", "art/ui/rounded_rect").rect = UiRectTransform::Stretch(6);
        cell.Add<UiText>("label", "", 44).rect = UiRectTransform::Stretch(20);
        return &cell;
    }
    void BindCell(UiNode& cell, int row) override {
        static_cast<UiText*>(cell.Children()[1].get())->text = "Song number " + std::to_string(row + 1);
    }
};

struct ListScreen {
    Engine engine;
    UiSystem ui{engine};
    UiCanvas canvas{ui, "bench"};
    Rows rows;
    UiRecyclingList& list = canvas.Add<UiRecyclingList>("songs");

    ListScreen() {
        engine.GetInput().SetScreenSize({540, 960});
        list.rect = UiRectTransform::Stretch(40);
        rows.list = &list;
        list.SetDataSource(&rows);
        ui.ProcessFrame();
    }
};

void BM_ScrollFrame(benchmark::State& state) {
    ListScreen screen;
    DrawList drawList;
    float offset = 0;
    for (auto _ : state) {
        offset += 50;
        if (offset > screen.list.MaxOffset().y) offset = 0;
        screen.list.SetOffset({0, offset});
        screen.ui.ProcessFrame();
        drawList.Clear();
        screen.ui.Build(drawList);
        benchmark::DoNotOptimize(drawList.items.data());
    }
    state.counters["cells"] = screen.list.Recycler().MadeCount();
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_ReloadTenThousandRows(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        screen.list.ReloadData(false);
        benchmark::DoNotOptimize(screen.list.Layout().ContentSize());
    }
}
BENCHMARK(BM_ReloadTenThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mivo
