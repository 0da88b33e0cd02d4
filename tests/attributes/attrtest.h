#pragma once
// Shared helpers of the attribute reader tests: selector lists, a scripted
// user for the field matching dialog, and what the reader delivered.
#include <bde/idapi.h>
#include <gtest/gtest.h>
#include <gridkit/gridkit.h>
#include <usersim/grid.h>
#include <usersim/user.h>

#include <cstddef>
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

// The text of field `field` (of `width`) in record r of CharTable's tables:
// the record's and the field's numbers, padded with dots.
inline std::string CharValue(unsigned long r, std::size_t field, std::size_t width) {
    std::string text = std::to_string(r) + "/" + std::to_string(field);
    text.resize(width, '.');
    return text;
}

// A dBASE III table of character fields F0, F1, ... of the given widths and
// `records` records holding CharValue.
inline std::vector<unsigned char> CharTable(const std::vector<std::size_t>& widths,
                                            unsigned long records) {
    const std::size_t headerLength = 32 + 32 * widths.size() + 1;
    std::size_t recordLength = 1;
    for (std::size_t w : widths) recordLength += w;
    std::vector<unsigned char> b(32, 0);
    b[0] = 0x03;
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(records >> (8 * i));
    b[8] = headerLength & 0xFF, b[9] = headerLength >> 8;
    b[10] = recordLength & 0xFF, b[11] = recordLength >> 8;
    for (std::size_t f = 0; f < widths.size(); ++f) {
        std::vector<unsigned char> d(32, 0);
        d[0] = 'F';
        d[1] = static_cast<unsigned char>('0' + f);
        d[11] = 'C';
        d[16] = widths[f] & 0xFF;
        d[17] = static_cast<unsigned char>(widths[f] >> 8);
        b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    for (unsigned long r = 0; r < records; ++r) {
        b.push_back(' ');
        for (std::size_t f = 0; f < widths.size(); ++f) {
            const std::string text = CharValue(r, f, widths[f]);
            b.insert(b.end(), text.begin(), text.end());
        }
    }
    b.push_back(0x1A);
    return b;
}

inline bool EngineIdle() {
    zrbde::EngineState s = zrbde::GetEngineState();
    return !s.Initialised && s.OpenHandles() == 0;
}

}  // namespace attrtest
