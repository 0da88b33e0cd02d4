#pragma once
/// @file
/// The modal dialog where an attribute table's fields are paired with the
/// model's coefficients: a mixed-cell grid (control 101), one row per field,
/// each row's list cell offering the coefficients. The dialog's transfer
/// buffer, one pointer to a zrSuperSpreadTransferBuffer, carries everything
/// in and out.
#include <owl/dialog.h>

#include "ZRSPREAD.h"
#include "zravshp_export.h"

/// The field matching dialog: one row per table field, where the user picks the coefficient each
/// field feeds.
class ZRAVSHP_EXPORT zrFieldDescDialog : public TDialog {
  public:
    /// The dialog from template resid, with its mixed-cell grid bound to control 101.
    zrFieldDescDialog(TWindow* parent, TResId resid, TModule* module = nullptr);
    /// The grid object goes with the dialog's child windows.
    ~zrFieldDescDialog() override;
    /// A note on row `field` (from 0) of the grid, which a screen shows in
    /// place of the row's title: the field's name with its type and width, as
    /// "POP (N 10)". The title stays the field's name. Set before Execute.
    void SetFieldNote(int field, const char* note);

  protected:
    /// The grid of fields and coefficients; owned as a child window of the dialog.
    zrSuperSpread* DBFFieldSelectorSpread;
};

///@{
/// The grid's control id in the template "FIELDDESCDIALOG", and the numbers of the string resources
/// (expected from the application) that title the grid's corner and its column.
constexpr int IDC_FIELDSELECTORSPREAD = 101;
constexpr int IDS_FIELDCORNERTITLE = 51686;
constexpr int IDS_FIELDCOLUMNTITLE = 51687;
///@}

/// Enters the dialog template and its strings into the library's module; called
/// once when the library loads. Internal to the library: not exported.
void RegisterFieldDescResources(TModule& module);
