#pragma once
// Filled in by the grid work; kept so that ZRSPREAD.h always compiles.
