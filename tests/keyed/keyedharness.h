#pragma once
// Runs a modal dialog holding one grid (control 101) with a transfer record;
// a scripted user acts on the grid and then presses OK.
#include <gtest/gtest.h>
#include <owl/dialog.h>
#include <usersim/grid.h>

#include <functional>
#include <string>

#include "ZRSPREAD.h"

namespace keyedtest {

constexpr int kGridId = 101;

class KeyedDialogTest : public ::testing::Test {
  protected:
    KeyedDialogTest() {
        TDialogTemplate t;
        t.W = 300;
        t.H = 200;
        t.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t.Items.push_back({kGridId, "va32Spread25", "", 8, 8, 200, 150, WS_BORDER | WS_VISIBLE});
        t.Items.push_back({IDOK, "BUTTON", "OK", 220, 8, 40, 14, WS_VISIBLE});
        Module.AddDialog("KEYEDDLG", t);
    }
    ~KeyedDialogTest() override {
        owl::ClearModalScripts();
        zrwin::ReleaseAllKeys();
    }

    using Script = std::function<void(TDialog&, HWND, const usersim::GridUser&)>;

    // Executes dlg with the record; the script acts, then OK is pressed.
    int Run(TDialog& dlg, void* record, const Script& script) {
        dlg.SetTransferBuffer(record);
        owl::QueueModalScript([&](TDialog& d) {
            HWND grid = d.GetDlgItem(kGridId);
            usersim::GridUser user(grid);
            if (script) script(d, grid, user);
            if (d.GetHandle()) zrwin::Click(d.GetDlgItem(IDOK));
        });
        return dlg.Execute();
    }

    static std::string Data(HWND h, long col, long row) {
        char buf[256];
        SSGetData(h, col, row, buf);
        return buf;
    }
    static SS_CELLTYPE TypeOf(HWND h, long col, long row) {
        SS_CELLTYPE t{};
        SSGetCellType(h, col, row, &t);
        return t;
    }
    static double Width(HWND h, long col) {
        double w = 0;
        SSGetColWidth(h, col, &w);
        return w;
    }

    TModule Module{"keyedtests"};
};

}  // namespace keyedtest
