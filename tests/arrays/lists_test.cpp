/*
 * Pins down the behaviour of the pointer lists from ZRARRAYS.h: searching, moving, removing,
 * adding, copying and who frees the entries. List builds a string list from literals, a test
 * changes it, and Of turns the result into texts so that order and null slots can be compared in
 * one expectation. The lists own their entries by default, so a test that takes entries out, or
 * switches ShouldDelete off, must free them itself or hand ownership back before the list is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZRARRAYS.h"

namespace {

// Entries of a list as texts; a null entry shows as "(null)".
std::vector<std::string> Of(const CharStarArray& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Number; ++i)
        texts.push_back(list.Pointers[i] ? list.Pointers[i] : "(null)");
    return texts;
}

// Location -1 appends, so the entries keep the order of the literals. AddString stores copies,
// which is why the list may own and free its entries although the texts passed in are literals.
CharStarArray List(const std::vector<const char*>& texts) {
    CharStarArray list;
    for (const char* t : texts) list.AddString(t, -1);
    return list;
}

// String is the index expected from FindString, which compares whole entries, and SubString the
// one from FindSubString; -1 means no match.
struct FindCase {
    std::vector<const char*> Entries;
    const char* Match;
    bool CaseSensitive;
    int String;
    int SubString;
};

// Both searches report the last match: "a" in {a, b, a} gives 2. Ignoring case, "ALPHA" equals
// only entry 0 but is also contained in "alphabet", so the two results differ, 0 against 1.
TEST(CharStarArray, Find_LastMatch) {
    const FindCase cases[] = {
        {{"a", "b", "a"}, "a", true, 2, 2},
        {{"abc", "x"}, "ABC", false, 0, 0},
        {{"abc", "x"}, "ABC", true, -1, -1},
        {{"Alpha", "alphabet", "beta"}, "ALPHA", false, 0, 1},
        {{"one", "two", "three"}, "", true, -1, 2},
        {{}, "", true, -1, -1},
        {{"a", "b"}, nullptr, true, -1, -1},
        {{"[x]", "@"}, "[X]", false, 0, 0},
    };
    for (const auto& c : cases) {
        const CharStarArray list = List(c.Entries);
        EXPECT_EQ(list.FindString(c.Match, c.CaseSensitive), c.String)
            << (c.Match ? c.Match : "null");
        EXPECT_EQ(list.FindSubString(c.Match, c.CaseSensitive), c.SubString)
            << (c.Match ? c.Match : "null");
    }
}

TEST(CharStarArray, Find_SkipsNullEntries) {
    CharStarArray list = List({"a", "b", "c"});
    // DeletePointer frees the entry but keeps its slot as null, so Number stays 3 and later
    // indices do not shift. Searches then have to step over the null.
    list.DeletePointer(2);
    EXPECT_EQ(list.Number, 3);
    EXPECT_EQ(list.Pointers[2], nullptr);
    EXPECT_EQ(list.FindSubString("", true), 1);
    EXPECT_EQ(list.FindString("c", true), -1);
    // Slot 2 is null at this point, yet looking for a null pointer still reports -1.
    EXPECT_EQ(list.GetPointerLocation(nullptr), -1);
    EXPECT_EQ(list.GetPointerLocation(list.Pointers[1]), 1);
    char other[] = "b";
    EXPECT_EQ(list.GetPointerLocation(other), -1) << "matches addresses, not texts";
}

struct MoveCase {
    int From;
    int To;
    std::vector<std::string> Expected;
};

// To is an index into the list before the move, and the entry lands in front of whatever stood
// there. From 0 to 2 puts A ahead of C, giving B, A, C, D; from 1 to 2 changes nothing because B
// already precedes C. A target of -1, or at or past the end, moves to the end, and a From past the
// end leaves the list alone.
TEST(FlexArray, MovePointer_EndsInFrontOfTarget) {
    const MoveCase cases[] = {
        {0, 2, {"B", "A", "C", "D"}}, {3, 1, {"A", "D", "B", "C"}}, {1, 2, {"A", "B", "C", "D"}},
        {0, 4, {"B", "C", "D", "A"}}, {1, 9, {"A", "C", "D", "B"}}, {2, -1, {"A", "B", "D", "C"}},
        {2, 0, {"C", "A", "B", "D"}}, {7, 0, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        CharStarArray list = List({"A", "B", "C", "D"});
        // Taken before the move, while From still names the entry; the bounds check keeps the case
        // with From 7 from reading past the four pointers.
        const void* moved = c.From < list.Number ? list.Pointers[c.From] : nullptr;
        list.MovePointer(c.From, c.To);
        EXPECT_EQ(Of(list), c.Expected) << c.From << " to " << c.To;
        if (moved) {
            EXPECT_NE(list.GetPointerLocation(const_cast<void*>(moved)), -1)
                << "the entry itself moves";
        }
    }
}

struct RemoveCase {
    int Location;
    std::vector<std::string> Expected;
};

// Locations -1 and 3 both take the last of three entries. Removing the only entry also leaves
// Pointers null, and removing from an empty list does nothing.
TEST(FlexArray, RemovePointer_LocationClamped) {
    const RemoveCase cases[] = {
        {0, {"B", "C"}}, {1, {"A", "C"}}, {2, {"A", "B"}}, {3, {"A", "B"}}, {-1, {"A", "B"}},
    };
    for (const auto& c : cases) {
        CharStarArray list = List({"A", "B", "C"});
        list.RemovePointer(c.Location, true);
        EXPECT_EQ(Of(list), c.Expected) << c.Location;
    }
    CharStarArray one = List({"A"});
    one.RemovePointer(0, true);
    EXPECT_EQ(one.Number, 0);
    EXPECT_EQ(one.Pointers, nullptr);
    CharStarArray empty;
    empty.RemovePointer(0, true);
    EXPECT_EQ(empty.Number, 0);
}

TEST(FlexArray, RemovePointer_WithoutDeleteGivesEntryBack) {
    CharStarArray list = List({"keep", "x"});
    char* entry = list.Pointers[0];
    list.RemovePointer(0, false);
    EXPECT_EQ(Of(list), std::vector<std::string>{"x"});
    EXPECT_STREQ(entry, "keep");
    // Passing false made the caller the owner, and the string is a char array, hence delete[].
    delete[] entry;
}

TEST(FlexArray, AddPointer_TakesThePointerItself) {
    CharStarArray list = List({"a", "c"});
    char* b = new char[2]{'b', '\0'};
    list.AddPointer(b, 1);
    EXPECT_EQ(list.Pointers[1], b);
    EXPECT_EQ(Of(list), (std::vector<std::string>{"a", "b", "c"}));
    // A location past the end appends, and null is stored as an entry that counts in Number.
    list.AddPointer(nullptr, 99);
    EXPECT_EQ(Of(list), (std::vector<std::string>{"a", "b", "c", "(null)"}));
}

TEST(CharStarArray, AddUniqueString_ReturnsLastOccurrence) {
    CharStarArray list = List({"x", "y"});
    list.AddString("x", -1);
    // The text is already there twice, at 0 and 2, so nothing is added and the later index comes
    // back.
    EXPECT_EQ(list.AddUniqueString("x", true), 2);
    EXPECT_EQ(list.Number, 3);
    EXPECT_EQ(list.AddUniqueString("Y", false), 1);
    EXPECT_EQ(list.AddUniqueString("Y", true), 3);
    EXPECT_EQ(Of(list), (std::vector<std::string>{"x", "y", "x", "Y"}));
    const char text[] = "z";
    list.AddString(text, 0);
    EXPECT_NE(list.Pointers[0], text) << "AddString stores a copy";
}

TEST(CharStarArray, ShouldDeleteFalse_LeavesStringsToTheirOwner) {
    std::vector<char*> kept;
    {
        CharStarArray list = List({"one", "two"});
        list.ShouldDelete = false;
        // The addresses must be copied out before the block ends, because the list is destroyed
        // there.
        kept.assign(list.Pointers, list.Pointers + list.Number);
    }
    EXPECT_STREQ(kept[0], "one");
    EXPECT_STREQ(kept[1], "two");
    for (char* s : kept) delete[] s;
}

TEST(CharStarArray, CopyAndAssign_OwnCopiesNullsStayNull) {
    CharStarArray source = List({"a", "b", "c"});
    source.DeletePointer(1);
    // Cleared so that the copy's ShouldDelete shows that a copy owns its strings whatever the
    // source's flag says.
    source.ShouldDelete = false;
    CharStarArray copy(source);
    EXPECT_TRUE(copy.ShouldDelete);
    EXPECT_EQ(Of(copy), (std::vector<std::string>{"a", "(null)", "c"}));
    EXPECT_NE(copy.Pointers[0], source.Pointers[0]);

    CharStarArray target = List({"old"});
    target.ShouldDelete = false;
    char* old = target.Pointers[0];
    target = copy;
    EXPECT_FALSE(target.ShouldDelete) << "assignment leaves ShouldDelete alone";
    EXPECT_EQ(Of(target), Of(copy));
    (void)old;  // deleted by the assignment whatever ShouldDelete says; the leak check sees it
    target.ShouldDelete = true;
    // Self-assignment must not free the entries before they are read.
    target = target;
    EXPECT_EQ(Of(target), (std::vector<std::string>{"a", "(null)", "c"}));

    // Ownership goes back to source, whose destructor then frees its strings.
    source.ShouldDelete = true;
}

TEST(DoubleCharStarArray, AddUniqueAndRemove_KeepListsInStep) {
    DoubleCharStarArray list;
    EXPECT_EQ(list.AddUniqueString("a", true), 0);
    EXPECT_EQ(list.AddUniqueString("b", true), 1);
    // Changed from the 1.0 a new string gets, so that the copy and the later assignment can be
    // seen to carry the value.
    list.Multipliers.Values[1] = 2.5;
    EXPECT_EQ(list.AddUniqueString("B", false), 1);
    EXPECT_EQ(list.Strings.Number, 2);
    EXPECT_EQ(list.Multipliers.Number, 2);
    EXPECT_EQ(list.Multipliers.Values[0], 1.0);
    EXPECT_EQ(list.FindString("B", false), 1);

    DoubleCharStarArray copy(list);
    // Location -1 drops "b" together with its multiplier; the copy made just before keeps both.
    list.RemovePointer(-1, true);
    EXPECT_EQ(Of(list.Strings), std::vector<std::string>{"a"});
    EXPECT_EQ(list.Multipliers.Number, 1);
    EXPECT_EQ(copy.Multipliers.Values[1], 2.5);
    list = copy;
    EXPECT_EQ(Of(list.Strings), (std::vector<std::string>{"a", "b"}));
    list = list;
    EXPECT_EQ(list.Multipliers.Number, 2);
}

TEST(zrDoubleArrayArray, Copy_IsDeep) {
    zrDoubleArrayArray list;
    auto* first = new zrDoubleArray;
    first->AddValue(1.5, -1);
    list.AddPointer(first, -1);
    list.AddPointer(new zrDoubleArray, -1);
    list.AddPointer(nullptr, -1);
    // Gives a slot emptied by deletion beside the one added as null; a copy must keep both as
    // null.
    list.DeletePointer(1);

    zrDoubleArrayArray copy(list);
    ASSERT_EQ(copy.Number, 3);
    EXPECT_NE(copy.Pointers[0], first);
    EXPECT_TRUE(*copy.Pointers[0] == *first);
    EXPECT_EQ(copy.Pointers[1], nullptr);
    EXPECT_EQ(copy.Pointers[2], nullptr);

    zrDoubleArrayArray other;
    other.AddPointer(new zrDoubleArray, -1);
    other = list;
    EXPECT_EQ(other.Number, 3);
    other = other;
    EXPECT_EQ(other.Number, 3);
    // The target equals Number, so the filled array goes to the end and the two nulls move up.
    other.MovePointer(0, 3);
    EXPECT_EQ(other.Pointers[0], nullptr);
    EXPECT_EQ(other.Pointers[2]->Values[0], 1.5);
    other.RemovePointer(-1, true);
    EXPECT_EQ(other.Number, 2);
}

}  // namespace
