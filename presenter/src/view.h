#pragma once
// Internals of the presenter: one FLTK window per open modal dialog and one
// peer widget per headless control window. Includes the toolkit; never
// included by a public header.
#include <win/win32.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <vector>

namespace zrpresent_detail {

class DialogView;

// Screen pixels per stand-in pixel (see zrpresent::InstallIfDisplay).
double Scale();
// A length of the stand-in in screen pixels.
int Px(double length);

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
    // Whether the focus may leave the control: false (after a beep) while it
    // holds an entry it refuses.
    virtual bool LetGo() { return true; }
    // The reason the control's entry is refused, and the point (window
    // coordinates) under which to show it; false when nothing is refused.
    virtual bool Problem(std::string& text, int& x, int& y);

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
// Sends a key with the keyboard state of the event (Shift, Control) and
// gives what the window's procedure returned.
LRESULT SendKey(HWND h, int vk);
// `text` cut to fit `width` pixels in the current font, ending in "..."
// when it had to be cut.
std::string Fit(const std::string& text, int width);

std::unique_ptr<Peer> MakeGridPeer(HWND h, DialogView& view, int x, int y, int w, int h2);

class DialogView : public Fl_Double_Window {
  public:
    // `owner` is the dialog this one opens over (null for the first), on
    // which it is centred.
    DialogView(HWND dialog, DialogView* owner);
    ~DialogView() override;

    int handle(int event) override;
    // Rebuilds the peers when the window tree changed, then syncs each.
    void Sync();
    // Syncs the peers there are, without rebuilding.
    void SyncPeers();
    // The rectangle of a headless window within this dialog's client area.
    RECT Place(HWND h) const;
    HWND Dialog() const { return Dialog_; }
    // Gives the model's focus to a control, as a click on it would; false
    // when the control that has it holds a refused entry.
    bool FocusControl(HWND h);
    // Focuses the first control in Tab order unless a control has the focus.
    void FocusFirst();

  private:
    int Route(int event);
    void Build();
    void DropPeers();
    // Places and sizes the window as the dialog's client area.
    void Reframe();
    std::vector<HWND> Tree() const;
    void MoveFocus(int step);
    bool LetGoFocus();
    bool PressMnemonic(int key);
    void ShowNote();
    void PressDefault();
    void PressCancel();
    Peer* PeerOf(HWND h);
    static void CloseBox(Fl_Widget*, void* self);

    HWND Dialog_;
    std::vector<HWND> Built_;
    std::vector<std::unique_ptr<Peer>> Peers_;
    DialogView* Owner_;
    bool Placed_ = false;
    int Width_ = 0, Height_ = 0;
    std::string Caption_;
    // The reason shown under a control whose entry is refused.
    Fl_Box Note_;
    std::string NoteText_;
};

// Handles marked for repainting since they were last taken.
bool TakeMarked(HWND h);

}  // namespace zrpresent_detail
