#pragma once
// The application object. Its main window is, unless the application sets
// its own, a TMainWindow that records every message it receives, so tests
// can read what the libraries sent to the application.
#include <owl/window.h>

#include <vector>

#include "zrowl_export.h"

struct TReceivedMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

class ZROWL_EXPORT TMainWindow : public TWindow {
  public:
    TMainWindow();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    std::vector<TReceivedMessage> Received;
};

class ZROWL_EXPORT TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The main window, created with its platform window on first use.
    TWindow* GetMainWindow();
    void SetMainWindow(TWindow* window);
    // The recording main window, or null when the application set its own.
    TMainWindow* GetRecordingMainWindow();

  private:
    TWindow* MainWindow_ = nullptr;
    TMainWindow* Recording_ = nullptr;
};

// The process's application object.
ZROWL_EXPORT TApplication* GetApplicationObject();
