// Uses each installed library through its installed headers.
#include <cstdio>

#include "ZRARRAYS.h"
#include "zrdate.h"
#include "shpread.h"

int main() {
    zrIntArray values;
    values.AddValue(3, -1);
    zrDate date;
    date.SetDate("19980704");
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(nullptr);
    bool ok = values.Number == 1 && date.nMonth == 7 && reader->GetNumShapes() == 0;
    DeleteShapeReader(reader);
    std::printf(ok ? "consumer ok\n" : "consumer wrong\n");
    return ok ? 0 : 1;
}
