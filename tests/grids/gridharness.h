#pragma once
// Runs a modal dialog holding one grid (control 101) with a transfer record,
// a scripted user acting on the grid and then pressing OK.
#include <gtest/gtest.h>
#include <owl/dialog.h>
#include <usersim/grid.h>

#include <functional>
#include <string>

#include "ZRSPREAD.h"

namespace gridtest {

class GridDialogTest : public ::testing::Test {
  protected:
    GridDialogTest() {
        TDialogTemplate t;
        t.W = 300;
        t.H = 200;
        t.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t.Items.push_back({101, "va32Spread25", "", 8, 8, 200, 150, WS_BORDER | WS_VISIBLE});
        t.Items.push_back({IDOK, "BUTTON", "OK", 220, 8, 40, 14, WS_VISIBLE});
        Module.AddDialog("GRIDDLG", t);
    }
    ~GridDialogTest() override {
        owl::ClearModalScripts();
        zrwin::ReleaseAllKeys();
    }

    // Executes dlg with the record; the script acts, then OK is pressed.
    int Run(TDialog& dlg, void* record,
            const std::function<void(TDialog&, const usersim::GridUser&)>& script) {
        dlg.SetTransferBuffer(record);
        owl::QueueModalScript([&](TDialog& d) {
            usersim::GridUser user(d.GetDlgItem(101));
            if (script) script(d, user);
            if (d.GetHandle()) zrwin::Click(d.GetDlgItem(IDOK));
        });
        return dlg.Execute();
    }

    static std::string Data(HWND h, long col, long row) {
        char buf[256];
        SSGetData(h, col, row, buf);
        return buf;
    }

    TModule Module{"gridtests"};
};

}  // namespace gridtest
