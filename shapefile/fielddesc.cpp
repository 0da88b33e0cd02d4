#include "fielddesc.h"

#include <map>
#include <string>

namespace {

// The field selector: a coefficient belongs to one field at a time, so a
// choice a person makes for one field is taken back from any other field that
// had it (that field goes back to the first choice, the one that stores
// nothing), where the person sees it. Without this the earlier field would
// silently lose the coefficient when the values are read.
class zrFieldSelectorSpread : public zrSuperSpread {
  public:
    using zrSuperSpread::zrSuperSpread;

    std::map<int, std::string> Notes;  // by row, from 1

    void SetupWindow() override {
        zrSuperSpread::SetupWindow();
        for (const auto& [row, note] : Notes)
            gridkit::SetCellNote(GetHandle(), SS_HEADER, row, note.c_str());
    }

    long DataChanged(unsigned int wParam, long lParam) override {
        zrSuperSpread::DataChanged(wParam, lParam);
        auto* at = reinterpret_cast<ss_cellcoord*>(lParam);
        ss_celltype type{};
        if (!at || !SSGetCellType(at->Col, at->Row, &type) || type.Type != SS_TYPE_COMBOBOX)
            return 0;
        LRESULT picked = SSComboBoxSendMessage(at->Col, at->Row, CB_GETCURSEL, 0, 0);
        if (picked <= 0) return 0;
        for (long row = 1; row <= SSGetMaxRows(); ++row) {
            if (row == at->Row || SSComboBoxSendMessage(at->Col, row, CB_GETCURSEL, 0, 0) != picked)
                continue;
            SSComboBoxSendMessage(at->Col, row, CB_SETCURSEL, 0, 0);
        }
        return 0;
    }
};

}  // namespace

zrFieldDescDialog::zrFieldDescDialog(TWindow* parent, TResId resid, TModule* module)
    : TDialog(parent, resid, module) {
    DBFFieldSelectorSpread = new zrFieldSelectorSpread(this, IDC_FIELDSELECTORSPREAD, nullptr);
}

zrFieldDescDialog::~zrFieldDescDialog() = default;

void zrFieldDescDialog::SetFieldNote(int field, const char* note) {
    if (field >= 0 && note)
        static_cast<zrFieldSelectorSpread*>(DBFFieldSelectorSpread)->Notes[field + 1] = note;
}
