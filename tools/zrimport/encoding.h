#pragma once
// The code page of an attribute table and the conversion of its texts to
// UTF-8.
//
// The libraries hand over the table's bytes as they are stored; the tool
// writes UTF-8. Where the code page comes from, first found wins:
//   1. the --encoding option,
//   2. the .cpg file beside the table, when it names a code page a table can
//      be in (a superset of ASCII),
//   3. the language driver byte (offset 29) of the table's header,
//   4. UTF-8 when the texts are valid UTF-8; else the code page under which
//      the texts read most like words: the Windows one (ISO-8859-1, or
//      CP1252 when the texts use its extra characters) or a DOS one (CP850,
//      CP437), told apart by the characters a wrong guess produces.
// Conversion goes through the system's iconv. A byte sequence that does not
// convert becomes U+FFFD, so the output is always valid UTF-8.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrimport {

// Where a code page was found.
enum class EncodingSource {
    Option,            // --encoding
    CpgFile,           // the .cpg file
    LanguageDriver,    // byte 29 of the table's header
    Utf8Texts,         // no clue, and the texts are valid UTF-8
    GuessedFromTexts,  // no clue, the texts are not valid UTF-8: GuessCodePage
};

// What is known about a table's code page before choosing one.
struct EncodingClues {
    std::string Option;              // --encoding NAME; empty when not given
    std::optional<std::string> Cpg;  // the .cpg file's text, when there is one
    std::string CpgPath;             // where it was read (for messages)
    int LanguageDriver = -1;         // byte 29 of the table, -1 when not read
};

// The chosen code page.
struct Encoding {
    std::string Name;  // an iconv name, e.g. "CP1252", "UTF-8"
    EncodingSource Source = EncodingSource::GuessedFromTexts;
    // A clue that was there but not understood (a .cpg text or a language
    // driver this table does not know), for a note to the user; else empty.
    std::string Ignored;
    int LanguageDriver = -1;  // the byte, when the code page came from it
    std::string Why;          // how a guess was made, for the user; else empty
};

// The guess for texts that are neither UTF-8 nor marked: each candidate code
// page converts them, and the one whose result holds the fewest unlikely
// characters wins (C1 control characters, undefined bytes and box drawing
// count most, other symbols inside words next); a tie keeps the Windows code
// page. Name and Why are set, Source is GuessedFromTexts.
Encoding GuessCodePage(const std::vector<std::string>& texts);

// The iconv name of a dBASE language driver id, or "" for 0 and ids that
// name no code page the system converts.
std::string CodePageOfLanguageDriver(int id);

// The iconv name for the text of a .cpg file ("UTF-8", "1252", "ANSI 1251",
// "88591", "ISO-8859-15", "CP850", ...), or "" when it names no code page
// known to iconv or one that cannot be a table's (IsAsciiSuperset). Spaces
// and line ends around the text are ignored.
std::string CodePageOfCpg(std::string_view text);
// The iconv name the text of a .cpg file names, whether or not a table can
// be in it; "" when iconv knows none.
std::string NameOfCpg(std::string_view text);

// True when iconv reads the ASCII letters, digits, punctuation and line ends
// as themselves in `name`. A dBASE table's names, numbers and dates are
// ASCII, so UTF-16, UTF-32, UTF-7, the ISO-2022 family and EBCDIC cannot be
// its code page.
bool IsAsciiSuperset(const std::string& name);

// True when `name` is a code page iconv can convert to UTF-8.
bool IsKnownEncoding(const std::string& name);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Chooses the code page in the order above. `texts` are the table's values,
// looked at only when no clue names a code page. An --encoding that iconv
// does not know is the caller's to refuse first (IsKnownEncoding).
Encoding ChooseEncoding(const EncodingClues& clues, const std::vector<std::string>& texts);

// The clues beside a table: its .cpg file (same name, ".cpg" or ".CPG") and
// its language driver byte. Files that cannot be read give no clue.
EncodingClues CluesOfTable(const std::string& dbfPath);

// "CP1252 (from the .cpg file)", "UTF-8 (the texts are valid UTF-8)", ...
std::string DescribeEncoding(const Encoding& encoding);
// The warning about a clue that was there but not used (encoding.Ignored)
// and what was used instead; empty when there is none.
std::string EncodingWarning(const Encoding& encoding);

// Converts texts of one code page to UTF-8. Not for use from two threads at
// once (iconv keeps state).
class TextConverter {
  public:
    // A converter from `codePage`; Ok() is false when iconv does not know it.
    explicit TextConverter(const std::string& codePage);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    bool Ok() const;
    // The UTF-8 form of `bytes`. A sequence that does not convert (and every
    // byte when the converter is not Ok) becomes U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    // An ASCII text converts to itself.
    bool KeepsAscii() const;

  private:
    struct State;
    std::unique_ptr<State> State_;
};

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace zrimport
