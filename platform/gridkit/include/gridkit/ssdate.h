#pragma once
// Date and time records of the grid kit stand-in, kept in a header of their
// own so that date code can use them without the rest of the kit. Every field
// is a 32-bit signed integer, in the order the kit's records give them; the
// kit stores whatever values it is handed and checks none of them.

struct tagSS_DATE {
    int nDay;
    int nMonth;
    int nYear;
};
using SS_DATE = tagSS_DATE;

struct tagSS_TIME {
    int nHour;
    int nMinute;
    int nSecond;
};
using SS_TIME = tagSS_TIME;

static_assert(sizeof(tagSS_DATE) == 12, "a kit date record is three 32-bit integers");
static_assert(sizeof(tagSS_TIME) == 12, "a kit time record is three 32-bit integers");
