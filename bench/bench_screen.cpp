// The real-number grid of 10,000 rows and 20 columns on a screen: its set
// transfer, beside opening the dialog in a real window until it is drawn,
// with the first cell active and with the last row's (which scrolls the grid
// to its end). Needs an X display (run under scripts/with-xvfb); without one the
// screen cases report an error and the transfer alone is measured.
#include <benchmark/benchmark.h>
#include <owl/dialog.h>
#include <present/present.h>

#include <string>

#include "ZRSPREAD.h"

namespace {

constexpr long kColumns = 20;
constexpr long kRows = 10000;
constexpr int kGridId = 101;

TModule& BenchModule() {
    static TModule* module = [] {
        auto* m = new TModule("benchscreen");
        TDialogTemplate t;
        t.W = 400;
        t.H = 300;
        t.Caption = "10,000 x 20 reals";
        t.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t.Items.push_back({kGridId, "va32Spread25", "", 8, 8, 380, 280, WS_BORDER | WS_VISIBLE});
        m->AddDialog("BENCHSCREEN", t);
        return m;
    }();
    return *module;
}

struct Setup {
    Setup() : Dialog(nullptr, "BENCHSCREEN", &BenchModule()) {
        Grid = new zrDoubleSpread(&Dialog, kGridId);
        Buffer.AllocateArrays(kRows, kColumns);
        for (long r = 0; r < kRows; ++r)
            for (long c = 0; c < kColumns; ++c) Buffer.SetValue(r, c, 0.5 * r + c / 7.0);
        Record = &Buffer;
        Dialog.Create();
        Grid->Transfer(&Record, tdSetData);
    }
    ~Setup() { Dialog.Destroy(); }

    TDialog Dialog;
    zrDoubleSpread* Grid;
    zrDoubleSpreadTransferBuffer Buffer;
    zrDoubleSpreadTransferBuffer* Record;
};

void SetTransfer(benchmark::State& state) {
    Setup s;
    for (auto _ : state) s.Grid->Transfer(&s.Record, tdSetData);
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void Open(benchmark::State& state) {
    std::string why;
    if (!zrpresent::IsInstalled() && !zrpresent::InstallIfDisplay(true, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Setup s;
    if (state.range(0)) s.Grid->SSSetActiveCell(kColumns, kRows);
    for (auto _ : state)
        if (!zrpresent::DrawOnce(s.Dialog.GetHandle())) state.SkipWithError("not drawn");
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

BENCHMARK(SetTransfer)->Name("screen/grid/double/set")->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Name("screen/grid/double/open")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Name("screen/grid/double/open_at_end")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
