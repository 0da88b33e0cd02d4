#pragma once
// Runs a modal dialog holding one grid (control 101) with a transfer record;
// a scripted user acts on the grid and then presses OK.
#include <gtest/gtest.h>
#include <owl/dialog.h>
#include <usersim/grid.h>

#include <functional>
#include <string>

#include "ZRSPREAD.h"
#include "griddialog.h"

namespace keyedtest {

using zrtest::kGridId;

class KeyedDialogTest : public ::testing::Test {
  protected:
    KeyedDialogTest() { Module.AddDialog("KEYEDDLG", zrtest::GridDialogTemplate()); }
    ~KeyedDialogTest() override {
        owl::ClearModalScripts();
        zrwin::ReleaseAllKeys();
    }

    using Script = zrtest::GridScript;

    // Executes dlg with the record; the script acts, then OK is pressed.
    int Run(TDialog& dlg, void* record, const Script& script) {
        return zrtest::RunGridDialog(dlg, record, script);
    }

    static std::string Data(HWND h, long col, long row) { return zrtest::CellText(h, col, row); }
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
