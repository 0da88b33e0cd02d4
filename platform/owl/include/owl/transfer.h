#pragma once
// Directions of the dialog data transfer.
enum TTransferDirection {
    tdGetData = 0,   // control to buffer
    tdSetData = 1,   // buffer to control
    tdSizeData = 2,  // only report the size of the control's data
};
