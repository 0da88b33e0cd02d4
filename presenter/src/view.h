#pragma once
// Internals of the presenter: one FLTK window per open modal dialog and one
// peer widget per headless control window. Includes the toolkit; never
// included by a public header.
#include <win/win32.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <vector>

namespace zrpresent_detail {

class DialogView;

// What every peer does besides being a widget.
class Peer {
  public:
    Peer(HWND h, DialogView& view) : H(h), View(view) {}
    virtual ~Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    virtual Fl_Widget& Widget() = 0;
    // Reads the headless window and redraws when anything shown changed;
    // `marked` says the window was marked for repainting since the last time.
    virtual void Sync(bool marked);
    // A key while this control has the model's focus; false leaves it to the
    // dialog (Tab, Enter, Escape).
    virtual bool Key(int key, const char* text, bool shift, bool ctrl);
    // Whether Tab goes to this control rather than moving the focus.
    virtual bool TakesTab() const { return false; }

    const HWND H;
    DialogView& View;

  protected:
    // Rectangle, visibility, enabled state and text as last shown.
    RECT Shown_{};
    bool Visible_ = false;
    bool Enabled_ = true;
    bool Focused_ = false;
    bool First_ = true;
    std::string Text_;
};

// The window text of a headless window.
std::string TextOf(HWND h);
// Draws the focus mark inside a widget's box.
void DrawFocus(const Fl_Widget& w);
// Sends one printable character or backspace as WM_CHAR per byte of `text`.
void SendChars(HWND h, const char* text);

std::unique_ptr<Peer> MakeGridPeer(HWND h, DialogView& view, int x, int y, int w, int h2);

class DialogView : public Fl_Double_Window {
  public:
    explicit DialogView(HWND dialog);
    ~DialogView() override;

    int handle(int event) override;
    // Rebuilds the peers when the window tree changed, then syncs each.
    void Sync();
    // Syncs the peers there are, without rebuilding.
    void SyncPeers();
    // The rectangle of a headless window within this dialog's client area.
    RECT Place(HWND h) const;
    HWND Dialog() const { return Dialog_; }
    // Gives the model's focus to a control, as a click on it would.
    void FocusControl(HWND h);

  private:
    int Route(int event);
    void Build();
    void DropPeers();
    // Places and sizes the window as the dialog's client area.
    void Reframe();
    std::vector<HWND> Tree() const;
    void MoveFocus(int step);
    void PressDefault();
    void PressCancel();
    Peer* PeerOf(HWND h);
    static void CloseBox(Fl_Widget*, void* self);

    HWND Dialog_;
    std::vector<HWND> Built_;
    std::vector<std::unique_ptr<Peer>> Peers_;
    RECT Frame_{};
    std::string Caption_;
};

// Handles marked for repainting since they were last taken.
bool TakeMarked(HWND h);

}  // namespace zrpresent_detail
