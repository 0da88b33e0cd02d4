#pragma once
// Shared helpers of the attribute reader tests: selector lists, a scripted
// user for the field matching dialog, and what the reader delivered.
#include <bde/idapi.h>
#include <gtest/gtest.h>
#include <gridkit/gridkit.h>
#include <usersim/grid.h>
#include <usersim/user.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ZRARRAYS.h"
#include "dbfread.h"

namespace attrtest {

constexpr int kGrid = 101;

inline CharStarArray Selector(std::initializer_list<const char*> items) {
    CharStarArray list;
    for (const char* item : items) list.AddString(item, -1);
    return list;
}

// What the user saw while the dialog was open.
struct Seen {
    bool Opened = false;
    std::string Caption;
    std::string Corner;
    std::string ColumnTitle;
    std::vector<std::string> RowTitles;
    std::vector<std::string> Cells;  // the text each row's cell shows
    long Columns = 0;
};

inline std::string GridText(HWND grid, long col, long row) {
    char text[256] = {};
    SSGetData(grid, col, row, text);
    return text;
}

// Queues a user who looks at the dialog, picks `picks` (grid row, item) in
// column 1 and presses `button`.
inline void Answer(usersim::UserInterface& ui, std::vector<std::pair<long, const char*>> picks,
                   int button, Seen* seen = nullptr) {
    ui.OnNextModal([picks = std::move(picks), button, seen](usersim::UserScript& user) {
        HWND grid = user.Control(kGrid);
        if (seen) {
            seen->Opened = true;
            char caption[128] = {};
            GetWindowText(user.Dialog().GetHandle(), caption, sizeof caption);
            seen->Caption = caption;
            seen->Corner = GridText(grid, SS_HEADER, SS_HEADER);
            seen->ColumnTitle = GridText(grid, 1, SS_HEADER);
            seen->Columns = SSGetMaxCols(grid);
            for (long r = 1; r <= SSGetMaxRows(grid); ++r) {
                seen->RowTitles.push_back(GridText(grid, SS_HEADER, r));
                seen->Cells.push_back(GridText(grid, 1, r));
            }
        }
        usersim::GridUser gridUser(grid);
        for (const auto& [row, item] : picks) {
            EXPECT_TRUE(gridUser.PickListItem(1, row, item)) << "row " << row << " " << item;
        }
        user.Press(button);
    });
}

// The text of slot r of entry k, or "<null>".
inline std::string Slot(const zrArcViewDBFReader& reader, int k, unsigned long r) {
    const char* text = reader.GetData()[k].Pointers[r];
    return text ? text : "<null>";
}

inline std::vector<std::string> Column(const zrArcViewDBFReader& reader, int k) {
    std::vector<std::string> texts;
    for (unsigned long r = 0; r < reader.GetNumRecords(); ++r) texts.push_back(Slot(reader, k, r));
    return texts;
}

inline bool EngineIdle() {
    zrbde::EngineState s = zrbde::GetEngineState();
    return !s.Initialised && s.OpenHandles() == 0;
}

}  // namespace attrtest
