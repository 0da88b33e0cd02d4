/*
 * Writes and reads tab-separated text lines through file streams: a header, then fields, each
 * followed by a tab. The writer holds back the line feed: LineOpen says that one is owed, and
 * EndLine() puts it out when the next line starts or the file closes. The reader takes fields
 * through TakeField(), which stops before a line feed, so it needs SetupNextLine() to reach the
 * next line, and an absent field reads as zero. Remaining() may move the stream onto a copy in
 * memory, Whole_; later reads use that copy until ReadFromFile() goes back to the file.
 */
#include "zrstream/zrstream.h"

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace zrstream_internal {

constexpr char FieldEnd = '\t';
constexpr char LineEnd = '\n';

// Field text cut to this many characters is still long enough for any number.
constexpr int FieldMax = 64;

// Skips the leading blanks and plus sign that from_chars does not take.
const char* NumberStart(const char* First, const char* Last) {
    while (First != Last && (*First == ' ' || *First == '\r')) ++First;
    // The plus is skipped only when something other than a minus follows: "+7" parses as 7, but
    // "+-7" keeps its plus, so from_chars fails and the value is 0.
    if (First != Last && *First == '+' && First + 1 != Last && First[1] != '-') ++First;
    return First;
}

// Text after the number is ignored, so "12ab" gives 12; no number, or one outside the range of
// long, gives 0.
long ParseLong(const char* Text) {
    const char* last = Text + std::strlen(Text);
    long value = 0;
    auto result = std::from_chars(NumberStart(Text, last), last, value);
    return result.ec == std::errc() ? value : 0;
}

double ParseDouble(const char* Text) {
    const char* last = Text + std::strlen(Text);
    double value = 0.0;
    auto result = std::from_chars(NumberStart(Text, last), last, value);
    return result.ec == std::errc() ? value : 0.0;
}

// Moves past the rest of the current field and the tab that ends it, stopping
// before a line feed or at the end of the file. At most Capacity of its
// characters go to Text (not terminated), counted in Kept; returns the whole
// field's length, saturating at the limit of int.
int TakeField(std::istream& In, char* Text, int Capacity, int& Kept) {
    using traits = std::char_traits<char>;
    std::streambuf* buf = In.rdbuf();
    int length = 0;
    Kept = 0;
    for (int c = buf->sgetc();; c = buf->sgetc()) {
        if (c == traits::eof()) {
            In.setstate(std::ios::eofbit);
            break;
        }
        // Checked before the character is consumed, so further calls on a finished line yield
        // empty fields instead of running into the next line.
        if (c == LineEnd) break;
        buf->sbumpc();
        if (c == FieldEnd) break;
        if (length < 0x7fffffff) ++length;
        if (Text && Kept < Capacity) Text[Kept++] = static_cast<char>(c);
    }
    return length;
}

}  // namespace zrstream_internal

using namespace zrstream_internal;

zrofstream::zrofstream() = default;

zrofstream::zrofstream(const char* FileName, std::ios::openmode Mode)
    : std::ofstream(FileName, Mode | std::ios::out) {}

zrofstream::~zrofstream() { EndLine(); }

void zrofstream::open(const char* FileName, std::ios::openmode Mode) {
    EndLine();
    std::ofstream::open(FileName, Mode | std::ios::out);
}

void zrofstream::close() {
    EndLine();
    std::ofstream::close();
}

void zrofstream::EndLine() {
    if (!LineOpen) return;
    LineOpen = false;
    if (is_open()) put(LineEnd);
}

void zrofstream::SetupNextLine(int, const char* Header, int) {
    EndLine();
    LineOpen = true;
    if (Header) {
        std::string header(Header);
        // A tab or line feed inside the header would be read back as the end of the field or line.
        for (char& c : header) {
            if (c == FieldEnd || c == LineEnd || c == '\r') c = ' ';
        }
        write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    put(FieldEnd);
}

void zrofstream::PutField(const char* Text, std::size_t Length) {
    LineOpen = true;
    write(Text, static_cast<std::streamsize>(Length));
    put(FieldEnd);
}

void zrofstream::SetLong(long Value) {
    char text[FieldMax];
    auto result = std::to_chars(text, text + sizeof text, Value);
    PutField(text, static_cast<std::size_t>(result.ptr - text));
}

void zrofstream::SetDouble(double Value) {
    char text[FieldMax];
    auto result = std::to_chars(text, text + sizeof text, Value);
    PutField(text, static_cast<std::size_t>(result.ptr - text));
}

zrifstream::zrifstream() = default;

zrifstream::zrifstream(const char* FileName, std::ios::openmode Mode)
    : std::ifstream(FileName, Mode | std::ios::in) {}

zrifstream::~zrifstream() { ReadFromFile(); }

void zrifstream::ReadFromFile() {
    if (!Whole_) return;
    // The stream must point at its file buffer again before Whole_ is freed, or it would keep a
    // dangling pointer.
    std::ios::rdbuf(std::ifstream::rdbuf());
    Whole_.reset();
}

void zrifstream::open(const char* FileName, std::ios::openmode Mode) {
    InLine = false;
    ReadFromFile();
    std::ifstream::open(FileName, Mode | std::ios::in);
}

void zrifstream::close() {
    InLine = false;
    ReadFromFile();
    std::ifstream::close();
}

void zrifstream::SetupNextLine(int, char* Header, int* HeaderLength) {
    using traits = std::char_traits<char>;
    std::streambuf* buf = std::ios::rdbuf();
    clear();
    if (!is_open()) {
        setstate(std::ios::failbit);
        if (Header && HeaderSize >= 0) Header[0] = '\0';
        if (HeaderLength) *HeaderLength = 0;
        return;
    }
    // Drops what is left of the current line: with fields 1 and 2 and only the first one read,
    // this skips "2", its tab and the line feed, so the next header starts the following line.
    if (InLine) {
        for (int c = buf->sbumpc(); c != traits::eof(); c = buf->sbumpc()) {
            if (c == LineEnd) break;
        }
    }
    InLine = true;

    // The header runs to the first tab; a line without one has no fields, and
    // the read position stays before its line feed.
    int kept = 0;
    const int length = TakeField(*this, Header, HeaderSize, kept);
    // Header needs room for HeaderSize + 1 characters. HeaderLength gets the uncut length, so a
    // caller can tell that a header was shortened.
    if (Header && HeaderSize >= 0) Header[kept] = '\0';
    if (HeaderLength) *HeaderLength = length;
}

void zrifstream::NextField(char* Field, int Capacity) {
    int kept = 0;
    if (is_open()) TakeField(*this, Field, Capacity - 1, kept);
    Field[kept] = '\0';
}

long zrifstream::GetLong() {
    char field[FieldMax];
    NextField(field, FieldMax);
    return ParseLong(field);
}

double zrifstream::GetDouble() {
    char field[FieldMax];
    NextField(field, FieldMax);
    return ParseDouble(field);
}

long zrifstream::Remaining() {
    if (!is_open()) return -1;
    std::streambuf* buf = std::ios::rdbuf();
    std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    // A source that cannot seek, such as a pipe, is read to its end into memory, so that the rest
    // can be measured and still be read afterwards.
    if (here == std::streampos(-1) && !Whole_) {
        std::string rest;
        char chunk[1 << 16];
        for (std::streamsize n; (n = buf->sgetn(chunk, sizeof chunk)) > 0;)
            rest.append(chunk, static_cast<std::size_t>(n));
        Whole_ = std::make_unique<std::stringbuf>(std::move(rest), std::ios::in);
        const std::ios::iostate state = rdstate();
        std::ios::rdbuf(Whole_.get());
        // Changing the buffer with rdbuf() clears the state bits, so the saved ones are put back.
        setstate(state);
        buf = Whole_.get();
        here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    }
    if (here == std::streampos(-1)) return -1;
    const std::streampos end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    buf->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1) || end < here) return -1;
    return static_cast<long>(end - here);
}
