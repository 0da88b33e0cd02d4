#pragma once
// The date entry control: the edit kit's date-time window showing and taking
// dates as mm/dd/yyyy, moving one zrDate through the dialog's data transfer
// and accepting dates within a range.
#include <editkit/fpedit.h>

#include "zrdate.h"
#include "zrutils_export.h"

class ZRUTILS_EXPORT zrDateEdit2 : public CfpDateTime {
  public:
    zrDateEdit2(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    zrDateEdit2(TWindow* parent, int id, TModule* module = nullptr);
    ~zrDateEdit2() override;

    void SetupWindow() override;
    // The transfer record holds the zrDate itself. Setting shows it; any other
    // direction reads the control back, leaving the date as it was when the
    // control is empty. Returns the size of a zrDate.
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
    // The earliest and latest dates accepted; neither is checked.
    void SetRange(zrDate FirstDate, zrDate LastDate);
};
