// The coefficients --match-names picks for the fields of a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <usersim/user.h>

#include "dbfread.h"
#include "picks.h"
#include "testsupport.h"

namespace {

using zrimport::FieldPick;

TEST(NameKey, Names_MeetIgnoringCaseSpacesAndUnderscores) {
    struct Case {
        const char* field;
        const char* coefficient;
        bool meet;
    };
    const Case cases[] = {
        {"AREA", "Area", true},
        {"LAND_USE", "Land use", true},
        {"landuse", "Land_Use", true},
        {"POP_2020", "pop 2020", true},
        {"_NAME_", "name", true},
        {"POP", "Population", false},
        {"AREA2", "Area", false},
        {"AREA-KM", "Area km", false},  // a dash is not a space
        {"ÄREA", "äREA", false},        // only ASCII letters change case
        {"X", "x ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.coefficient);
        EXPECT_EQ(zrimport::NameKey(c.field) == zrimport::NameKey(c.coefficient), c.meet);
    }
}

TEST(MatchNames, Fields_PickedByNameWithAssignWinning) {
    using Assignments = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::vector<std::string> coefficients;
        Assignments assignments;
        std::vector<FieldPick> picks;
    };
    const std::vector<std::string> sample{"NAME", "AREA", "POP"};
    const Case cases[] = {
        {"two of three match",
         sample,
         {"Name", "Area", "Population"},
         {},
         {{0, "Name"}, {1, "Area"}}},
        {"nothing matches", sample, {"Population", "Size"}, {}, {}},
        {"an --assign takes the field",
         sample,
         {"Name", "Area"},
         {{"AREA", "Name"}},
         {}},  // AREA is taken by Name, and Name is given by --assign
        {"an --assign takes the coefficient",
         sample,
         {"Name", "Area"},
         {{"POP", "Area"}},
         {{0, "Name"}}},
        {"the first of two matching fields",
         {"POP_2020", "POP 2020", "pop2020"},
         {"Pop2020"},
         {},
         {{0, "Pop2020"}}},
        {"one coefficient a field", {"AREA"}, {"Area", "area"}, {}, {{0, "Area"}}},
        {"picks in row order", {"B", "A"}, {"a", "b"}, {}, {{0, "b"}, {1, "a"}}},
        {"a coefficient of spaces only", {"__"}, {" "}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zrimport::MatchNames(c.fields, c.coefficients, c.assignments), c.picks);
    }
}

// The picks go into the real dialog of the attribute reader through its
// grid, and the watch sees the choices when OK is pressed, also after a
// later change in the same row.
TEST(PickInGrid, SampleTable_PicksMadeAndSeenAtOk) {
    std::vector<std::string> refused, atOk, shown;
    usersim::UserInterface ui;
    ui.OnNextModal([&](usersim::UserScript& user) {
        HWND grid = user.Control(101);
        zrimport::OkWatch watch(user.Dialog().HWindow, grid);
        refused = zrimport::PickInGrid(
            grid, {{0, "Name"}, {1, "Population"}, {2, "Nothing"}, {7, "Area"}});
        zrimport::PickInGrid(grid, {{1, "Area"}});
        shown = zrimport::GridChoices(grid);
        user.Press(IDOK);
        atOk = watch.Choices();
    });
    CharStarArray selector;
    for (const char* c : {"(none)", "Name", "Area", "Population"}) selector.AddString(c, -1);
    std::string path = zrtest::DataPath("sample/regions.dbf");
    zrArcViewDBFReader reader(path.data(), selector);
    EXPECT_EQ(refused, (std::vector<std::string>{"Nothing", "Area"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Name", "Area", "(none)"}));
    EXPECT_EQ(atOk, shown);
    ASSERT_NE(reader.GetData(), nullptr);
    ASSERT_NE(reader.GetData()[1].Pointers[0], nullptr);  // Area from AREA
    EXPECT_EQ(reader.GetData()[2].Pointers[0], nullptr);  // Population left
}

}  // namespace
