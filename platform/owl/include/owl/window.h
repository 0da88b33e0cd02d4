#pragma once
// Windows of the GUI class library stand-in.
//
// A TWindow is an object bound to a platform window (HWindow) while that
// exists. Children are kept in creation order (GetFirstChild, then Next until
// null) and are destroyed with their parent object. Creating a window creates
// the platform window, binds it, and runs SetupWindow, which creates the
// child windows and, when a transfer buffer is set, transfers it into the
// controls. Messages reach the object's response table (Find), searched from
// the most derived class to its bases; what no table handles goes on to the
// window class's own procedure.
//
// Data transfer: TransferData visits the transfer-enabled children in child
// order; each child's Transfer moves its data at the current position of the
// transfer buffer and returns the number of bytes it covers, and the position
// advances by that much.
#include <owl/eventhan.h>
#include <owl/geometry.h>
#include <owl/module.h>
#include <owl/streambl.h>
#include <owl/transfer.h>

#include <vector>

#include "zrowl_export.h"

class TApplication;

struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, W = 0, H = 0;
    int Id = 0;
};

class ZROWL_EXPORT TWindow : public TEventHandler, public TStreamableBase {
  public:
    TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Creation and set-up.
    virtual bool Create();
    virtual void SetupWindow();
    virtual const char* GetClassName();
    virtual bool CanClose();
    // Destroys the platform window (and its children's); the objects remain.
    virtual void Destroy(int retVal = 0);
    virtual void CloseWindow(int retVal = 0);

    // Message processing.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT DefaultProcessing();
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void EvClose();

    // Data transfer.
    virtual unsigned int Transfer(void* buffer, TTransferDirection direction);
    virtual void TransferData(TTransferDirection direction);
    void SetTransferBuffer(void* buffer) { TransferBuffer = buffer; }
    void EnableTransfer() { TransferEnabled_ = true; }
    void DisableTransfer() { TransferEnabled_ = false; }
    bool IsTransferEnabled() const { return TransferEnabled_; }

    // Relations.
    TWindow* GetParentO() const { return Parent; }
    TWindow* GetFirstChild() const;
    TWindow* GetLastChild() const;
    TWindow* Next() const;  // next sibling in creation order, null after the last
    TWindow* ChildWithId(int id) const;
    int NumChildren() const { return static_cast<int>(Children_.size()); }
    TApplication* GetApplication() const;
    TModule* GetModule() const { return Module; }
    void SetModule(TModule* module) { Module = module; }
    int GetId() const { return Attr.Id; }

    // The platform window.
    HWND GetHandle() const { return HWindow; }
    operator HWND() const { return HWindow; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(HWindow, id); }
    bool IsWindow() const { return HWindow && ::IsWindow(HWindow); }
    bool ShowWindow(int cmdShow) { return ::ShowWindow(HWindow, cmdShow) != 0; }
    bool IsWindowVisible() const { return ::IsWindowVisible(HWindow) != 0; }
    bool EnableWindow(bool enable) { return ::EnableWindow(HWindow, enable) != 0; }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(HWindow) != 0; }
    HWND SetFocus() { return ::SetFocus(HWindow); }
    TRect GetWindowRect() const;
    void GetWindowRect(TRect& rect) const { rect = GetWindowRect(); }
    TRect GetClientRect() const;
    void ScreenToClient(TPoint& point) const { ::ScreenToClient(HWindow, &point); }
    void ClientToScreen(TPoint& point) const { ::ClientToScreen(HWindow, &point); }
    void MapWindowPoints(HWND to, TPoint* points, int count) const;
    bool SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
        return ::SetWindowPos(HWindow, insertAfter, x, y, w, h, flags) != 0;
    }
    bool SetWindowPos(HWND insertAfter, const TRect& r, UINT flags) {
        return SetWindowPos(insertAfter, r.left, r.top, r.Width(), r.Height(), flags);
    }
    void InvalidateRect(const TRect& rect, bool erase = true) {
        ::InvalidateRect(HWindow, &rect, erase);
    }
    void Invalidate(bool erase = true) { ::InvalidateRect(HWindow, nullptr, erase); }
    void SetCaption(const char* title);
    const char* GetCaption() const { return Title; }
    int GetWindowText(char* buffer, int size) const {
        return ::GetWindowText(HWindow, buffer, size);
    }
    void SetWindowText(const char* text) { ::SetWindowText(HWindow, text); }

    // Binds the object to an existing platform window (a control of a dialog
    // template) and runs SetupWindow.
    bool Attach(HWND hWnd);

    TWindowAttr Attr;
    HWND HWindow = nullptr;
    TWindow* Parent = nullptr;
    char* Title = nullptr;

  protected:
    // Creates the child windows that do not exist yet.
    virtual bool CreateChildren();
    // Makes the platform window; the base creates one of GetClassName().
    virtual HWND PerformCreate();
    void* TransferBuffer = nullptr;
    TModule* Module = nullptr;

  private:
    friend struct TWindowAccess;
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);
    void Bind(HWND hWnd);
    void Unbind();

    std::vector<TWindow*> Children_;
    bool TransferEnabled_ = false;
    WNDPROC PrevProc_ = nullptr;
    UINT CurrentMsg_ = 0;
    WPARAM CurrentWParam_ = 0;
    LPARAM CurrentLParam_ = 0;
};
