#pragma once
// Dialog building blocks: a dialog with a Help command, a dialog that moves,
// shows and hides its controls at run time, and a tabbed main dialog hosting
// one page (a child dialog) per tab.
//
// Layout operations work in pixels in the dialog's client coordinates and act
// only while the dialog's window exists. A category is the run of controls
// with ids first..last, both included; ids without a control are skipped.
#include <owl/dialog.h>

#include <typeinfo>

#include "zrdialog_export.h"

class ZRDIALOG_EXPORT TMyDialog : public TDialog {
  public:
    TMyDialog(TWindow* parent, const char* name, long HelpContextId = 0, TModule* module = nullptr);
    TMyDialog(TWindow* parent, int id, long HelpContextId = 0, TModule* module = nullptr);
    ~TMyDialog() override;

    // The Help button (command 998): sends WM_USER + 1002 with HelpContextId
    // to the application's main window, which shows the topic.
    void ShowHelp();
    virtual void* GetTransferBuffer();

    long HelpContextId;

    DECLARE_RESPONSE_TABLE(TMyDialog);
};

class ZRDIALOG_EXPORT TDynamicDialog : public TMyDialog {
  public:
    TDynamicDialog(TWindow* parent, const char* name, long HelpContextId = 0,
                   TModule* module = nullptr);
    TDynamicDialog(TWindow* parent, int id, long HelpContextId = 0, TModule* module = nullptr);
    ~TDynamicDialog() override;

    // Moves the control by dx, dy and grows it by dw, dh, without redrawing.
    virtual void ShiftControl(TWindow* control, int dx, int dy, int dw, int dh);
    // Gives the control exactly the rectangle of control `id`.
    virtual void ShiftControl(TWindow* control, int id);
    // The rectangle of control `id`; `rect` is left as it was when the dialog
    // has no window or no control with that id.
    virtual void GetDlgCtlRect(int id, TRect& rect);
    virtual void ShowCategory(int first, int last, bool show);
    // Moves the category by the offset from control `from` to control `to`;
    // nothing moves when either of them names no control.
    virtual void MoveCategory(int first, int last, int from, int to);
    // Marks the rectangle of control `id` for repainting with its background.
    virtual void InvalidateChildRect(int id);
};

class zrTabbedSubDialog;

class ZRDIALOG_EXPORT zrTabbedMainDialog : public TDynamicDialog {
  public:
    zrTabbedMainDialog(TWindow* parent, const char* name);
    // Releases the table of pages but not the pages: those are left to their
    // parent window objects, which delete their children.
    ~zrTabbedMainDialog() override;

    // Creates every page's window, lets the pages take part in the transfer
    // and hides them all.
    void SetupWindow() override;
    // Shows page `index` and takes over its help topic; any other index hides
    // every page. The focus moves to this dialog either way.
    void NewTabSelected(int index);
    // The first page whose class is exactly `type`, or null.
    virtual zrTabbedSubDialog* GetSubDialog(const std::type_info& type);

    int NumSubDialogs;
    // Allocated with new[] and filled by the derived dialog, in tab order.
    zrTabbedSubDialog** SubDialogs;
};

class ZRDIALOG_EXPORT zrTabbedSubDialog : public TMyDialog {
  public:
    zrTabbedSubDialog(TWindow* parent, zrTabbedMainDialog* mainDialog, const char* name,
                      long HelpContextId = 0, TModule* module = nullptr);
    zrTabbedSubDialog(TWindow* parent, zrTabbedMainDialog* mainDialog, int id,
                      long HelpContextId = 0, TModule* module = nullptr);
    // A page whose parent window is the main dialog itself.
    zrTabbedSubDialog(zrTabbedMainDialog* mainDialog, const char* name, long HelpContextId = 0,
                      TModule* module = nullptr);
    ~zrTabbedSubDialog() override;

    // The page's transfer-enabled controls' data, laid end to end in child
    // order; returns the number of bytes covered.
    unsigned int Transfer(void* buffer, TTransferDirection direction) override;
    // A close request on a page cancels the whole main dialog.
    void EvClose() override;

    zrTabbedMainDialog* MainDialog;

    DECLARE_RESPONSE_TABLE(zrTabbedSubDialog);
};
