// The resources of the field matching dialog. The custom control classes of
// the template ("BorDlg_Gray", "BorShade", "BorBtn", "BorStatic") are provided
// by the GUI library; the buttons carry no text, as their class gives each
// standard id its face.
#include "fielddesc.h"

namespace {

constexpr unsigned long kShadeHorizontalDip = 2;

TDialogTemplateItem Item(int id, const char* cls, const char* text, int x, int y, int w, int h,
                         unsigned long style) {
    TDialogTemplateItem item;
    item.Id = id;
    item.ClassName = cls;
    item.Text = text;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    item.Style = style | WS_CHILD | WS_VISIBLE;
    return item;
}

TDialogTemplate FieldDescTemplate() {
    TDialogTemplate t;
    t.X = 112;
    t.Y = 26;
    t.W = 235;
    t.H = 230;
    t.ClassName = "BorDlg_Gray";
    t.Caption = "ArcView Shape File Fields";
    t.FontName = "MS Sans Serif";
    t.FontSize = 8;
    t.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.Items = {
        Item(-1, "BorShade", "", 4, 191, 228, 1, kShadeHorizontalDip),
        Item(IDOK, "BorBtn", "", 39, 200, 43, 25, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item(IDCANCEL, "BorBtn", "", 95, 200, 43, 25, WS_TABSTOP),
        Item(IDHELP, "BorBtn", "", 151, 200, 43, 25, WS_TABSTOP),
        Item(IDC_FIELDSELECTORSPREAD, "va32Spread25", "", 8, 28, 220, 152, WS_BORDER | WS_TABSTOP),
        Item(-1, "BorStatic",
             "Match the GIS shape file fields with the appropriate model coefficients.", 51, 4, 131,
             20, SS_CENTER | WS_GROUP),
    };
    return t;
}

}  // namespace

void RegisterFieldDescResources(TModule& module) {
    module.AddDialog("FIELDDESCDIALOG", FieldDescTemplate());
    module.AddString(IDS_FIELDCORNERTITLE, "Shape file field");
    module.AddString(IDS_FIELDCOLUMNTITLE, "Model coefficient");
}
