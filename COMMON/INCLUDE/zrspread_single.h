#pragma once
// Grids whose cells are all of one kind: texts, drop-down lists, integers
// and reals, and a real-number grid that keeps a chart control.
#include <chart/vtchart.h>

#include "zrspread_base.h"
#include "zrspread_buffers.h"
#include "zrutils_export.h"

class ZRUTILS_EXPORT zrTextSpread : public zrSpread {
  public:
    zrTextSpread(TWindow* AParent, int ResourceID, TModule* module = nullptr);
    ~zrTextSpread() override;
    void* GetTransferPointer(void* DataPtr) override;
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
};

// Each cell holds a list-cell text: the selection character, then the items.
class ZRUTILS_EXPORT zrComboSpread : public zrSpread {
  public:
    zrComboSpread(TWindow* AParent, int ResourceID, TModule* module = nullptr);
    ~zrComboSpread() override;
    void* GetTransferPointer(void* DataPtr) override;
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
};

class ZRUTILS_EXPORT zrLongSpread : public zrSpread {
  public:
    zrLongSpread(TWindow* AParent, int ResourceID, TModule* module = nullptr);
    ~zrLongSpread() override;
    void* GetTransferPointer(void* DataPtr) override;
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
};

// Reals: each cell's decimals follow from its value, or from a number of
// significant figures; a cell is plain text while the user edits it.
class ZRUTILS_EXPORT zrDoubleSpread : public zrSpread {
  public:
    zrDoubleSpread(TWindow* AParent, int ResourceID, TModule* module = nullptr);
    ~zrDoubleSpread() override;
    void* GetTransferPointer(void* DataPtr) override;
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
    // Formats and fills one grid cell; true when the grid took the value.
    virtual bool SetFloat(long Col, long Row, double Value);
    virtual long StartEdit(unsigned int, long lParam);
    virtual long EndEdit(unsigned int, long lParam);

    void SetSigFigs(int Figures) { SigFigs = Figures; }
    // Value rounded to SigFigs significant figures; DecimalPlaces gets the
    // decimals that suit it.
    double SigFigRound(double Value, int& DecimalPlaces);

  protected:
    char OriginalValue[32];
    // The cell of the edit notification being handled; null otherwise.
    ss_cellcoord* EditCell;
    bool CellValueRequired;
    int SigFigs;

    DECLARE_RESPONSE_TABLE(zrDoubleSpread);
};

// A real-number grid given a chart control, which it keeps but never calls.
class ZRUTILS_EXPORT zrDoubleChartSpread : public zrDoubleSpread {
  public:
    zrDoubleChartSpread(TWindow* AParent, int ResourceID, LVbxVtChChart* aChart,
                        TModule* module = nullptr);
    ~zrDoubleChartSpread() override;
    unsigned int Transfer(void* DataPtr, TTransferDirection TransferFlag) override;
    long EndEdit(unsigned int, long lParam) override;

  protected:
    LVbxVtChChart* Chart;
};
