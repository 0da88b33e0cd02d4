#pragma once
// The window class of every grid: moves a transfer buffer's shape, titles
// and row and column access into the grid control and reads shape and
// titles back, sizes the headers from the titles, lets the user insert and
// delete rows with Ctrl+Insert and Ctrl+Delete, and keeps a changed flag.
// Grid rows and columns count from 1, buffer rows and columns from 0.
#include <gridkit/spread.h>
#include <owl/dialog.h>

#include "zrspread_buffers.h"
#include "zrutils_export.h"

class ZRUTILS_EXPORT zrSpread : public TSpread {
  public:
    zrSpread(TWindow* AParent, int ResourceID, TModule* module = nullptr);
    ~zrSpread() override;

    void SetupWindow() override;
    // Element ActiveSet of the buffer array whose address the transfer
    // record holds at DataPtr; null when there is none.
    virtual void* GetTransferPointer(void* DataPtr);
    // Returns the size of the pointer in the transfer record.
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
    virtual long DataChanged(unsigned int, long);
    virtual long SpreadSheetKeyDown(unsigned int, long lParam);

    // Length of the longest line of Header; 0 for null or empty.
    int GetHeaderWidth(const char* Header);
    void SetActiveSet(int Set) { ActiveSet = Set; }
    bool HasDataChanged() { return HasChanged; }
    void SetHasChanged(bool Changed) { HasChanged = Changed; }
    void SetAllowResize(bool Allow) { AllowResize = Allow; }

  protected:
    // Element ActiveSet of an array of buffers of elementSize bytes.
    void* TransferElement(void* DataPtr, size_t elementSize);

    int ActiveSet;
    bool HasChanged;
    bool AllowResize;

    DECLARE_RESPONSE_TABLE(zrSpread);
};
