#pragma once
// One coefficient's values, one per physical record, kept end to end in one
// buffer: a table of a million records costs its texts and four bytes a
// record, not a string object a record. Values are appended in record order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrimport {

class TextColumn {
  public:
    // Ends are kept relative to the start of their block of records, so that
    // four bytes a record hold any column: a value of a dBASE field is at most
    // 64 KiB (under 200 KiB in UTF-8), so a block's texts stay below 1 GiB.
    static constexpr unsigned long kBlock = 4096;

    unsigned long size() const { return static_cast<unsigned long>(Ends_.size()); }
    bool empty() const { return Ends_.empty(); }
    // Makes room for `records` values (appending beyond is still allowed).
    void reserve(unsigned long records, size_t chars);
    void push_back(std::string_view value);
    std::string_view operator[](unsigned long record) const {
        const size_t base = Bases_[record / kBlock];
        const std::uint32_t start = record % kBlock == 0 ? 0 : Ends_[record - 1];
        return std::string_view(Chars_.data() + base + start, Ends_[record] - start);
    }
    std::vector<std::string> Strings() const;  // a copy of every value, for tests and checks

  private:
    std::string Chars_;
    std::vector<std::uint32_t> Ends_;  // per record: where it ends, from its block's base
    std::vector<size_t> Bases_;        // per block: where its first record starts in Chars_
};

}  // namespace zrimport
