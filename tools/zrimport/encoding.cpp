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
    while (!bytes.empty()) {
        const size_t n = Utf8Length(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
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
    e.Name = utf8 ? "UTF-8" : "ISO-8859-1";
    e.Source = utf8 ? EncodingSource::Utf8Texts : EncodingSource::Latin1Fallback;
    return e;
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
        case EncodingSource::Latin1Fallback:
            break;
    }
    return e.Name + (e.Ignored.empty() ? " (no code page given;" : " (no usable code page;") +
           " the texts are not UTF-8)";
}

std::string EncodingWarning(const Encoding& e) {
    if (e.Ignored.empty()) return "";
    return "warning: " + e.Ignored + "; used instead: " + DescribeEncoding(e);
}

struct TextConverter::State {
    iconv_t Cd = reinterpret_cast<iconv_t>(-1);
};

TextConverter::TextConverter(const std::string& codePage) : State_(std::make_unique<State>()) {
    if (codePage.find('/') == std::string::npos) State_->Cd = iconv_open("UTF-8", codePage.c_str());
}

TextConverter::~TextConverter() {
    if (Ok()) iconv_close(State_->Cd);
}

bool TextConverter::Ok() const { return State_->Cd != reinterpret_cast<iconv_t>(-1); }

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
