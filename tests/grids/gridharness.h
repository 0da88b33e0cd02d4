#pragma once
// Runs a modal dialog holding one grid (control 101) with a transfer record,
// a scripted user acting on the grid and then pressing OK.
#include <gtest/gtest.h>
#include <owl/dialog.h>
#include <usersim/grid.h>

#include <functional>
#include <string>

#include "ZRSPREAD.h"
#include "griddialog.h"

namespace gridtest {

class GridDialogTest : public ::testing::Test {
  protected:
    GridDialogTest() { Module.AddDialog("GRIDDLG", zrtest::GridDialogTemplate()); }
    ~GridDialogTest() override {
        owl::ClearModalScripts();
        zrwin::ReleaseAllKeys();
    }

    // Executes dlg with the record; the script acts, then OK is pressed.
    int Run(TDialog& dlg, void* record,
            const std::function<void(TDialog&, const usersim::GridUser&)>& script) {
        return zrtest::RunGridDialog(dlg, record,
                                     [&](TDialog& d, HWND, const usersim::GridUser& user) {
                                         if (script) script(d, user);
                                     });
    }

    static std::string Data(HWND h, long col, long row) { return zrtest::CellText(h, col, row); }

    TModule Module{"gridtests"};
};

}  // namespace gridtest
