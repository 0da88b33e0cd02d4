#include "encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zrimport {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Language driver ids of dBASE and ArcGIS tables and their code pages, as
// the table writers of the field use them.
struct DriverCodePage {
    int Id;
    const char* CodePage;
};
constexpr DriverCodePage kDrivers[] = {
    {0x01, "CP437"},
    {0x02, "CP850"},
    {0x03, "CP1252"},
    {0x04, "MACINTOSH"},
    {0x08, "CP865"},
    {0x09, "CP437"},
    {0x0A, "CP850"},
    {0x0B, "CP437"},
    {0x0D, "CP437"},
    {0x0E, "CP850"},
    {0x0F, "CP437"},
    {0x10, "CP850"},
    {0x11, "CP437"},
    {0x12, "CP850"},
    {0x13, "CP932"},
    {0x14, "CP850"},
    {0x15, "CP437"},
    {0x16, "CP850"},
    {0x17, "CP865"},
    {0x18, "CP437"},
    {0x19, "CP437"},
    {0x1A, "CP850"},
    {0x1B, "CP437"},
    {0x1C, "CP863"},
    {0x1D, "CP850"},
    {0x1F, "CP852"},
    {0x22, "CP852"},
    {0x23, "CP852"},
    {0x24, "CP860"},
    {0x25, "CP850"},
    {0x26, "CP866"},
    {0x37, "CP850"},
    {0x40, "CP852"},
    {0x4D, "CP936"},
    {0x4E, "CP949"},
    {0x4F, "CP950"},
    {0x50, "CP874"},
    {0x57, "CP1252"},
    {0x58, "CP1252"},
    {0x59, "CP1252"},
    {0x64, "CP852"},
    {0x65, "CP866"},
    {0x66, "CP865"},
    {0x67, "CP861"},
    {0x6A, "CP737"},
    {0x6B, "CP857"},
    {0x6C, "CP863"},
    {0x78, "CP950"},
    {0x79, "CP949"},
    {0x7A, "CP936"},
    {0x7B, "CP932"},
    {0x7C, "CP874"},
    {0x7D, "CP1255"},
    {0x7E, "CP1256"},
    {0x86, "CP737"},
    {0x87, "CP852"},
    {0x88, "CP857"},
    {0x96, "MACCYRILLIC"},
    {0x97, "MAC-CENTRALEUROPE"},
    {0xC8, "CP1250"},
    {0xC9, "CP1251"},
    {0xCA, "CP1254"},
    {0xCB, "CP1253"},
    {0xCC, "CP1257"},
};

std::string Trim(std::string_view s) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The name of a numeric code page of Windows or ISO 8859 as .cpg files give them.
std::string NumericCodePage(const std::string& digits) {
    if (digits.size() > 6) return "";
    const int n = std::stoi(digits);
    if (n == 65001) return "UTF-8";
    // Windows' numbers of the encodings that are not ASCII supersets, so that
    // a warning names them.
    if (n == 65000) return "UTF-7";
    if (n == 1200) return "UTF-16LE";
    if (n == 1201) return "UTF-16BE";
    if (n == 12000) return "UTF-32LE";
    if (n == 12001) return "UTF-32BE";
    if (n == 37) return "CP037";
    if (n == 20127) return "ASCII";
    if (n >= 28591 && n <= 28606) return "ISO-8859-" + std::to_string(n - 28590);
    if (digits.rfind("8859", 0) == 0 && digits.size() > 4) return "ISO-8859-" + digits.substr(4);
    return "CP" + digits;
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when there is none.
size_t Utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// Whether every byte of `s` is below 0x80 (ASCII, itself well-formed UTF-8).
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string CodePageOfLanguageDriver(int id) {
    for (const DriverCodePage& d : kDrivers)
        if (d.Id == id) return d.CodePage;
    return "";
}

bool IsKnownEncoding(const std::string& name) {
    // iconv reads "//" as the start of options; a code page name has none.
    if (name.empty() || name.find('/') != std::string::npos) return false;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

bool IsAsciiSuperset(const std::string& name) {
    // Letters, digits, punctuation and line ends must read as themselves;
    // stateful encodings (ISO-2022) also take ESC, SO and SI as switches.
    // Backslash and tilde are left out: Shift-JIS readers differ on them.
    static const std::string probe =
        "\t\n\r !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}\x0e\x0f\x1b$B\x1b(B";
    if (name.empty() || name.find('/') != std::string::npos) return false;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string out(probe.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(probe.data());
    size_t inLeft = probe.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    const bool whole = r != static_cast<size_t>(-1) && inLeft == 0 &&
                       iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return whole && out == probe;
}

std::string CodePageOfCpg(std::string_view text) {
    const std::string name = NameOfCpg(text);
    return IsAsciiSuperset(name) ? name : "";
}

std::string NameOfCpg(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // byte order mark
    std::string t = Upper(Trim(text));
    if (t.empty()) return "";
    std::string name;
    if (t == "UTF-8" || t == "UTF8") {
        name = "UTF-8";
    } else if (AllDigits(t)) {
        name = NumericCodePage(t);
    } else if (t.rfind("ANSI", 0) == 0 && AllDigits(Trim(std::string_view(t).substr(4)))) {
        // "ANSI 1252", also written "ANSI_1252"
        name = NumericCodePage(Trim(std::string_view(t).substr(4)));
    } else if (t.rfind("ANSI_", 0) == 0 && AllDigits(t.substr(5))) {
        name = NumericCodePage(t.substr(5));
    } else {
        // "ISO 8859-1", "ISO88591", "8859_15": the part number after 8859.
        std::string compact;
        for (char c : t)
            if (std::isalnum(static_cast<unsigned char>(c))) compact += c;
        if (compact.rfind("ISO", 0) == 0) compact.erase(0, 3);
        if (compact.rfind("8859", 0) == 0 && compact.size() > 4 && AllDigits(compact))
            name = "ISO-8859-" + compact.substr(4);
        else
            name = t;  // a name iconv may know as it stands: CP1252, KOI8-R, LATIN1
    }
    return IsKnownEncoding(name) ? name : "";
}

bool IsValidUtf8(std::string_view bytes) {
    if (IsAscii(bytes)) return true;
    while (!bytes.empty()) {
        const size_t n = Utf8Length(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t n = Utf8Length(text);
        if (n == 0) {
            out += kReplacement;
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

Encoding ChooseEncoding(const EncodingClues& clues, const std::vector<std::string>& texts) {
    Encoding e;
    if (!clues.Option.empty()) {
        e.Name = clues.Option;
        e.Source = EncodingSource::Option;
        return e;
    }
    if (clues.Cpg) {
        const std::string named = NameOfCpg(*clues.Cpg);
        if (IsAsciiSuperset(named)) {
            e.Name = named;
            e.Source = EncodingSource::CpgFile;
            return e;
        }
        const std::string file =
            clues.CpgPath.empty() ? std::string("the .cpg file") : clues.CpgPath;
        if (!named.empty()) {
            e.Ignored = file + " names " + named +
                        ", which is not a table's code page (letters and digits are not "
                        "stored as ASCII in it)";
        } else {
            std::string text = Trim(*clues.Cpg);
            if (text.substr(0, 3) == "\xEF\xBB\xBF") text.erase(0, 3);
            if (text.size() > 60) text = text.substr(0, 60) + "...";
            e.Ignored = file + " names '" + text + "', which is no code page this system knows";
        }
    }
    if (clues.LanguageDriver > 0) {
        e.Name = CodePageOfLanguageDriver(clues.LanguageDriver);
        if (!e.Name.empty()) {
            e.Source = EncodingSource::LanguageDriver;
            e.LanguageDriver = clues.LanguageDriver;
            return e;
        }
        char id[8];
        std::snprintf(id, sizeof id, "0x%02X", static_cast<unsigned>(clues.LanguageDriver & 0xFF));
        if (e.Ignored.empty())
            e.Ignored = std::string("the table's language driver ") + id + " is not known";
    }
    const bool utf8 = std::all_of(texts.begin(), texts.end(),
                                  [](const std::string& t) { return IsValidUtf8(t); });
    if (utf8) {
        e.Name = "UTF-8";
        e.Source = EncodingSource::Utf8Texts;
        return e;
    }
    Encoding guess = GuessCodePage(texts);
    guess.Ignored = e.Ignored;
    return guess;
}

EncodingClues CluesOfTable(const std::string& dbfPath) {
    EncodingClues clues;
    std::filesystem::path cpg(dbfPath);
    for (const char* ext : {".cpg", ".CPG"}) {
        cpg.replace_extension(ext);
        if (!IsRegularFile(cpg)) continue;
        std::ifstream in(cpg, std::ios::binary);
        char buf[256];
        in.read(buf, sizeof buf);
        if (in.gcount() <= 0 && !in.eof()) continue;
        clues.Cpg = std::string(buf, static_cast<size_t>(in.gcount()));
        clues.CpgPath = cpg.string();
        break;
    }
    if (IsRegularFile(dbfPath)) {
        std::ifstream in(dbfPath, std::ios::binary);
        char header[30];
        if (in.read(header, sizeof header))
            clues.LanguageDriver = static_cast<unsigned char>(header[29]);
    }
    return clues;
}

std::string DescribeEncoding(const Encoding& e) {
    switch (e.Source) {
        case EncodingSource::Option:
            return e.Name + " (from --encoding)";
        case EncodingSource::CpgFile:
            return e.Name + " (from the .cpg file)";
        case EncodingSource::LanguageDriver: {
            char id[8];
            std::snprintf(id, sizeof id, "0x%02X", static_cast<unsigned>(e.LanguageDriver & 0xFF));
            return e.Name + " (from the table's language driver " + id + ")";
        }
        case EncodingSource::Utf8Texts:
            return e.Name +
                   (e.Ignored.empty() ? " (no code page given;" : " (no usable code page;") +
                   " the texts are valid UTF-8)";
        case EncodingSource::GuessedFromTexts:
            break;
    }
    return e.Name + (e.Ignored.empty() ? " (no code page given;" : " (no usable code page;") +
           " the texts are not UTF-8" + (e.Why.empty() ? "" : "; " + e.Why) + ")";
}

std::string EncodingWarning(const Encoding& e) {
    if (e.Ignored.empty()) return "";
    return "warning: " + e.Ignored + "; used instead: " + DescribeEncoding(e);
}

namespace {

// The code points of a UTF-8 text (valid UTF-8 assumed).
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = std::max<size_t>(Utf8Length(s.substr(i)), 1);
        const auto b = [&](size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]));
        };
        char32_t c = b(0);
        if (n == 2) c = (c & 0x1F) << 6 | (b(1) & 0x3F);
        if (n == 3) c = (c & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        if (n == 4) c = (c & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return c >= 0x370 && c <= 0x4FF;  // Greek and Cyrillic
}

// Characters that a text of this kind would not hold: what a wrong code
// page makes of its letters.
bool IsSurelyWrong(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xFFFD || (c >= 0x2500 && c <= 0x25FF);
}

bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

// A capital of Latin-1's accented letters after a small letter ("JoÆo"): what
// a DOS text read as Latin-1 shows; words do not change case that way.
bool IsCapitalInsideWord(const std::vector<char32_t>& cps, size_t k) {
    const char32_t c = cps[k];
    return c >= 0xC0 && c <= 0xDE && c != 0xD7 && k > 0 && IsLower(cps[k - 1]);
}

// Punctuation a text holds between words: quotes, dashes, the euro, the
// Latin-1 signs (° ½ « »).
bool IsPunctuation(char32_t c) {
    return (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F) || c == 0x20AC;
}

// How unlikely the converted texts are: 10 for each surely wrong character,
// 3 for a symbol between two letters, 2 for an accented capital after a
// small letter, 1 for a symbol elsewhere that is not punctuation. `unlikely` counts the characters
// that scored.
long Unlikeliness(const std::vector<std::string>& texts, const TextConverter& converter,
                  long& unlikely) {
    long score = 0;
    unlikely = 0;
    for (const std::string& t : texts) {
        if (IsValidUtf8(t) && std::all_of(t.begin(), t.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x80;
            }))
            continue;
        const std::vector<char32_t> cps = CodePoints(converter.ToUtf8(t));
        for (size_t k = 0; k < cps.size(); ++k) {
            const char32_t c = cps[k];
            if (c < 0x80) continue;
            if (IsLetter(c)) {
                if (IsCapitalInsideWord(cps, k)) score += 2, ++unlikely;
                continue;
            }
            const bool inWord =
                k > 0 && k + 1 < cps.size() && IsLetter(cps[k - 1]) && IsLetter(cps[k + 1]);
            const long points = IsSurelyWrong(c) ? 10 : inWord ? 3 : IsPunctuation(c) ? 0 : 1;
            score += points;
            if (points > 0) ++unlikely;
        }
    }
    return score;
}

std::string UnlikelyText(long n) {
    if (n == 0) return "no unlikely characters";
    return std::to_string(n) + (n == 1 ? " unlikely character" : " unlikely characters");
}

}  // namespace

Encoding GuessCodePage(const std::vector<std::string>& texts) {
    // The Windows code page: ISO-8859-1 unless the texts use the bytes
    // 0x80 to 0x9F, where CP1252 has its extra characters.
    bool windowsExtras = false;
    for (const std::string& t : texts)
        for (char ch : t) {
            const unsigned char b = static_cast<unsigned char>(ch);
            windowsExtras = windowsExtras || (b >= 0x80 && b <= 0x9F);
        }
    const char* const candidates[] = {windowsExtras ? "CP1252" : "ISO-8859-1", "CP850", "CP437"};
    struct Score {
        const char* Name;
        long Value, Unlikely;
    };
    std::vector<Score> scores;
    for (const char* name : candidates) {
        TextConverter converter(name);
        long unlikely = 0;
        const long value = Unlikeliness(texts, converter, unlikely);
        scores.push_back({name, value, unlikely});
    }
    // The first of the lowest wins: the Windows code page on a tie.
    const Score best =
        *std::min_element(scores.begin(), scores.end(),
                          [](const Score& a, const Score& b) { return a.Value < b.Value; });
    Encoding e;
    e.Name = best.Name;
    e.Source = EncodingSource::GuessedFromTexts;
    // Told against the best of the other kind (Windows or DOS).
    const Score& other = best.Name == scores[0].Name
                             ? (scores[2].Value < scores[1].Value ? scores[2] : scores[1])
                             : scores[0];
    e.Why = std::string("guessed from the texts: read as ") + best.Name + " they hold " +
            UnlikelyText(best.Unlikely) + ", read as " + other.Name + " " +
            UnlikelyText(other.Unlikely) +
            " (control characters, box drawing, and symbols or capitals inside words mark a wrong "
            "guess); "
            "--encoding names the code page";
    return e;
}

struct TextConverter::State {
    iconv_t Cd = reinterpret_cast<iconv_t>(-1);
    // Every ASCII byte converts to itself on its own: an ASCII text then
    // converts to itself without iconv (code pages that shift state or give
    // some ASCII byte another meaning fail this test and always convert).
    bool AsciiKept = false;
};

TextConverter::TextConverter(const std::string& codePage) : State_(std::make_unique<State>()) {
    if (codePage.find('/') == std::string::npos) State_->Cd = iconv_open("UTF-8", codePage.c_str());
    if (!Ok()) return;
    bool kept = true;
    for (int b = 0; b < 0x80 && kept; ++b) {
        const char c = static_cast<char>(b);
        kept = ToUtf8(std::string_view(&c, 1)) == std::string_view(&c, 1);
    }
    State_->AsciiKept = kept;
}

TextConverter::~TextConverter() {
    if (Ok()) iconv_close(State_->Cd);
}

bool TextConverter::Ok() const { return State_->Cd != reinterpret_cast<iconv_t>(-1); }

bool TextConverter::KeepsAscii() const { return !Ok() || State_->AsciiKept; }

std::string TextConverter::ToUtf8(std::string_view bytes) const {
    std::string out;
    if (!Ok()) {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                out += kReplacement;
        return out;
    }
    if (State_->AsciiKept && IsAscii(bytes)) return std::string(bytes);
    iconv(State_->Cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(State_->Cd, &in, &inLeft, &o, &outLeft);
        const int err = errno;
        out.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1)) continue;
        if (err == E2BIG) continue;
        // A sequence that does not convert (EILSEQ) or ends early (EINVAL):
        // one replacement for its first byte, then go on after it.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(State_->Cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Shift states end here.
    char* o = buf;
    size_t outLeft = sizeof buf;
    iconv(State_->Cd, nullptr, nullptr, &o, &outLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    // iconv's own UTF-8 reader may let an ill-formed sequence through.
    return IsValidUtf8(out) ? out : ValidUtf8(out);
}

}  // namespace zrimport
