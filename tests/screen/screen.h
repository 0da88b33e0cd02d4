#pragma once
// Driving programs in real windows with real X input (xdotool), for the
// screen tests. Every wait has a time limit, and a program still running when
// its test ends is killed, so a test never hangs.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace screentest {

// Runs a shell command and gives its standard output.
std::string Capture(const std::string& command);

// A program started with its output going to a file.
class App {
  public:
    // `env` are NAME=VALUE settings added to the environment of the program.
    explicit App(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool Started() const { return Pid_ > 0; }
    // Waits for the program to end; false when it is still running after
    // `seconds` (it is then killed). `status` gets the exit status.
    bool WaitExit(int seconds, int* status = nullptr);
    // Standard output and error so far.
    std::string Output() const;
    std::string Errors() const;

  private:
    pid_t Pid_ = -1;
    std::string Dir_;
};

struct Geometry {
    int X = 0, Y = 0, W = 0, H = 0;
};

// The id of the visible window whose title is exactly `title`, waiting for
// it at most `seconds`; 0 when none appeared.
unsigned long WaitWindow(const std::string& title, int seconds = 10);
// Whether a visible window of that title exists now.
bool WindowShown(const std::string& title);
// Waits at most `seconds` for the window of that title to go; false when it
// is still shown.
bool WaitGone(const std::string& title, int seconds = 10);
Geometry GeometryOf(unsigned long window);

// The size of the screen.
Geometry ScreenSize();

// Real input: a click at a point of a window, keys by their X names, text.
void Click(unsigned long window, int x, int y);
// A drag with the first button from one point of a window to another.
void Drag(unsigned long window, int x, int y, int x2, int y2);
void Keys(const std::string& names);
void Type(const std::string& text);

// The clipboard's text (xclip), and text put there by xclip for a while.
std::string Clipboard();
void SetClipboard(const std::string& text);

// The pixels of a rectangle of a window, as raw RGB bytes.
std::string Pixels(unsigned long window, int x, int y, int w, int h);
// Whether raw RGB pixels hold a pixel of clearly red colour.
bool HasRed(const std::string& pixels);
// Whether raw RGB pixels hold a dark (text-coloured) pixel.
bool HasInk(const std::string& pixels);

// A property of a window as xprop prints it.
std::string Property(unsigned long window, const std::string& name);

}  // namespace screentest
