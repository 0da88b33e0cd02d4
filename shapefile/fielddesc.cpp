#include "fielddesc.h"

zrFieldDescDialog::zrFieldDescDialog(TWindow* parent, TResId resid, TModule* module)
    : TDialog(parent, resid, module) {
    DBFFieldSelectorSpread = new zrSuperSpread(this, IDC_FIELDSELECTORSPREAD, nullptr);
}

zrFieldDescDialog::~zrFieldDescDialog() = default;
