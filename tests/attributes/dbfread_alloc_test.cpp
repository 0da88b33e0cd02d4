// Running out of memory while the attribute reader keeps the texts of a large
// table: nothing escapes the reader, the records read before the failure keep
// their texts, and it says why the reading stopped. The executable replaces
// the global allocation functions, so it is one of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "attrtest.h"
#include "testsupport.h"

namespace {

// While armed, the allocation of at least kLarge bytes numbered `failLarge`
// (from 0) throws: each entry's texts take blocks of their own, so the third
// is the long field's second block.
constexpr std::size_t kLarge = std::size_t{1} << 20;
bool armed = false;
long failLarge = -1;
long large = 0;

void* Allocate(std::size_t n) {
    if (armed && n >= kLarge && large++ == failLarge) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(DBFReaderAlloc, OutOfMemoryMidTable_RecordsReadKeepTheirTexts) {
    const std::vector<std::size_t> widths{199, 57};
    constexpr unsigned long kRecords = 30000;  // 6 MB of long texts (two blocks), 1.7 MB of short
    zrtest::TempDir dir;
    std::string path = dir.File("large.dbf");
    zrtest::WriteFileBytes(path, attrtest::CharTable(widths, kRecords));
    usersim::UserInterface ui;
    attrtest::Answer(ui, {{1, "Long"}, {2, "Short"}}, IDOK);
    armed = true;
    large = 0;
    failLarge = 2;
    {
        zrArcViewDBFReader reader(path.data(), attrtest::Selector({"(none)", "Long", "Short"}));
        armed = false;
        EXPECT_EQ(large, 3);
        EXPECT_EQ(reader.GetOpenError(), nullptr);
        ASSERT_NE(reader.GetReadError(), nullptr);
        EXPECT_STREQ(reader.GetReadError(), "out of memory");
        ASSERT_EQ(reader.GetNumRecords(), kRecords);
        ASSERT_NE(reader.GetData(), nullptr);
        // The first record not read whole: before it every text, after it none.
        unsigned long cut = 0;
        while (cut < kRecords && attrtest::Slot(reader, 1, cut) != "<null>") ++cut;
        EXPECT_GT(cut, 0u);
        EXPECT_LT(cut, kRecords);
        for (unsigned long r = 0; r < kRecords; ++r) {
            for (std::size_t k = 0; k < widths.size(); ++k) {
                const std::string slot = attrtest::Slot(reader, static_cast<int>(k), r);
                if (r < cut || (r == cut && k == 0 && slot != "<null>")) {
                    ASSERT_EQ(slot, attrtest::CharValue(r, k, widths[k])) << r << " " << k;
                } else {
                    ASSERT_EQ(slot, "<null>") << r << " " << k;
                }
            }
        }
    }
    EXPECT_TRUE(attrtest::EngineIdle());
    EXPECT_EQ(owl::PendingModalScripts(), 0u);
}

}  // namespace
