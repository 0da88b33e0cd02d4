#pragma once
// Controls of the GUI class library stand-in: a TControl either creates its
// own child window (the constructor with a position) or, constructed with a
// resource id, attaches to the control with that id when its parent dialog's
// window is created.
//
// Standard window classes registered by this library (all also reached by a
// user through zrwin::Click / zrwin::TypeText):
// - "BUTTON" and the custom "BorBtn": a click sends WM_COMMAND (id, BN_CLICKED)
//   to the parent.
// - "EDIT": typed characters are appended to the text (backspace removes
//   one) and EN_CHANGE is sent to the parent.
// - "STATIC", "BorStatic", "BorShade": show text, react to nothing.
// - "#32770" and "BorDlg_Gray": dialog frames.
// - "OWLWindow": plain windows made by TWindow::Create.
#include <owl/window.h>

#include "zrowl_export.h"

class ZROWL_EXPORT TControl : public TWindow {
  public:
    TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
             TModule* module = nullptr);
    TControl(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~TControl() override;

    bool Create() override;
    bool IsFromResource() const { return FromResource_; }

  private:
    bool FromResource_ = false;
};

class ZROWL_EXPORT TButton : public TControl {
  public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
            bool isDefault = false, TModule* module = nullptr);
    TButton(TWindow* parent, int resourceId, TModule* module = nullptr);
    const char* GetClassName() override;
};

// An edit control whose transfer data is a character buffer of TextLimit
// bytes (the text and its terminating zero).
class ZROWL_EXPORT TEdit : public TControl {
  public:
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
          unsigned textLimit = 0, TModule* module = nullptr);
    TEdit(TWindow* parent, int resourceId, unsigned textLimit = 0, TModule* module = nullptr);
    const char* GetClassName() override;
    unsigned int Transfer(void* buffer, TTransferDirection direction) override;

    unsigned TextLimit;
};

namespace owl {
// Registers the standard window classes; done when the library loads, and
// safe to call again.
ZROWL_EXPORT void RegisterStandardClasses();
}  // namespace owl
