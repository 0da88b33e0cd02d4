// List-cell texts: the text buffer's GetSelectedText and the mixed buffer's
// GetCombo on any stored text, and on texts built from a list and a selection.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZRARRAYS.h"
#include "zrspread_buffers.h"
#include "zrspread_super.h"
#include "harness.h"

namespace zrfuzz {
namespace {

// The text of cell (1, 1) read back at MaxLength, in a buffer of exactly
// MaxLength + 1 characters so that any overrun shows. False when the text
// came back unterminated.
bool Selected(zrTextSpreadTransferBuffer& tb, int maxLength, std::string& got) {
    std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(maxLength) + 1]);
    text[0] = 'x';
    tb.GetSelectedText(1, 1, text.get(), maxLength);
    got.clear();
    if (maxLength == 0) return true;
    if (std::memchr(text.get(), '\0', static_cast<std::size_t>(maxLength) + 1) == nullptr)
        return false;
    got = text.get();
    return true;
}

// The same for GetCombo of cell (1, 1) of a mixed buffer.
bool Combo(zrSuperSpreadTransferBuffer& tb, int maxLength, std::string& got) {
    std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(maxLength) + 1]);
    text[0] = 'x';
    tb.GetCombo(1, 1, text.get(), maxLength);
    got.clear();
    if (std::memchr(text.get(), '\0', static_cast<std::size_t>(maxLength) + 1) == nullptr)
        return false;
    got = text.get();
    return true;
}

}  // namespace

std::string ListCells(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return {};
    const int maxLength = data[0];
    const int choice = data[1];
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

    zrTextSpreadTransferBuffer tb;
    tb.AllocateArrays(2, 2);
    zrSuperSpreadTransferBuffer super;
    super.AllocateArrays(2, 2);

    // Any text at all as the cell's text.
    tb.SetText(1, 1, rest.c_str());
    std::string got;
    if (!Selected(tb, maxLength, got)) return "GetSelectedText left the text unterminated";
    if (got.size() > static_cast<std::size_t>(maxLength))
        return "GetSelectedText gave more than MaxLength characters";
    super.SetCombo(1, 1, rest.c_str());
    if (!Combo(super, maxLength, got)) return "GetCombo left the text unterminated";
    if (got.size() > static_cast<std::size_t>(maxLength))
        return "GetCombo gave more than MaxLength characters";
    super.SetText(1, 1, rest.c_str());
    if (!Combo(super, maxLength, got)) return "GetCombo of a text cell left it unterminated";

    // The same text as a list of lines, one of them (or none) selected.
    std::vector<std::string> items;
    CharStarArray list;
    bool tabs = false;
    const char* s = rest.c_str();
    while (true) {
        // Lists grow by one exact-size table per item, so long ones cost the
        // square of their length; past 220 items the rest is the last item
        // (a selection character counts no further than item 207).
        const char* end = items.size() < 220 ? std::strchr(s, '\n') : nullptr;
        std::string item = end ? std::string(s, end) : std::string(s);
        if (item.find('\t') != std::string::npos) tabs = true;
        items.push_back(item);
        list.AddString(item.c_str(), list.Number);
        if (!end) break;
        s = end + 1;
    }
    // A choice past the items selects a text that is (almost always) none of them.
    const std::string select =
        choice < static_cast<int>(items.size()) ? items[choice] : std::string("\n");
    int last = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == select) last = static_cast<int>(i);
    if (last > 207) return {};  // past what one selection character can count
    const auto cut = [maxLength](const std::string& item) {
        return item.substr(0, static_cast<std::size_t>(maxLength));
    };

    // With nothing selected GetSelectedText gives the first item, GetCombo none.
    tb.SetText(1, 1, list, select.c_str());
    if (!Selected(tb, maxLength, got)) return "GetSelectedText left a list text unterminated";
    std::string expected = cut(last >= 0 ? items[static_cast<std::size_t>(last)] : items[0]);
    if (!tabs && got != expected) return "GetSelectedText gave another item than the one selected";

    super.SetCombo(1, 1, list, select.c_str());
    if (!Combo(super, maxLength, got)) return "GetCombo left a list text unterminated";
    expected = last >= 0 ? cut(items[static_cast<std::size_t>(last)]) : std::string();
    if (!tabs && got != expected) return "GetCombo gave another item than the one selected";

    // Cells outside the shape give an empty text.
    char outside[4] = {'x', 'x', 'x', 'x'};
    tb.GetSelectedText(7, 0, outside, 3);
    if (outside[0] != '\0') return "GetSelectedText outside the shape gave a text";
    return {};
}

}  // namespace zrfuzz
