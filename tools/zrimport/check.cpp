/*
 * Checks a shapefile before an import and gathers what it sees as findings, each with a level, a
 * topic, a text and optional evidence. A Checker runs once: it reads the main file twice, through
 * the library's reader and through a plain walk over the record headers, and the later steps
 * compare index, table and points with those two results. The main file has to come first because
 * the other steps use what it stored, and the table has to be read before the code page and the
 * fields are judged. CheckText and CheckJson then turn the finished report into output without
 * looking at the files again.
 */
#include "check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli.h"
#include "encoding.h"
#include "outcome.h"
#include "reproject.h"
#include "shpload.h"
#include "shapes.h"
#include "table.h"
#include "visible.h"

namespace zrimport {
namespace {

// Records whose texts are looked at to tell UTF-8 from ISO-8859-1, as the
// import does.
constexpr unsigned long kGuessRecords = 100000;
// Record numbers quoted as evidence.
constexpr size_t kQuoted = 5;

// A length in 16-bit words, as the file gives it, in bytes.
std::uint64_t WordBytes(const unsigned char* p) {
    // The step through 32 unsigned bits keeps a count with its top bit set from turning negative
    // when widened, and widening before doubling keeps the product from overflowing: 0x80000000
    // words give 4294967296 bytes, 50 words give 100.
    return 2 * static_cast<std::uint64_t>(static_cast<std::uint32_t>(zrshp::LoadBE32(p)));
}

// Twelve significant digits without trailing zeros, so 12.50 prints as "12.5". That is finer than
// the tolerance of HeaderBox, so two limits it reports as different also print differently.
std::string Number(double v) {
    std::ostringstream s;
    s.precision(12);
    s << v;
    return s.str();
}

// Zero takes the plural form: "0 points", "1 point", "2 points".
std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The file beside `path` with another extension, lower case or upper case.
std::string Beside(const std::string& path, const char* lower, const char* upper) {
    // The lower case name wins when both exist, and it is also returned when neither does, so that
    // a message can still name a path. The error code overload of exists answers false on a
    // failure instead of throwing.
    std::filesystem::path a(path), b(path);
    a.replace_extension(lower);
    b.replace_extension(upper);
    std::error_code ec;
    if (!std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return b.string();
    return a.string();
}

// Record numbers (1-based) where something was seen, the first few kept.
struct Places {
    // Counts calls of Add, not distinct records: three bad points in one record make 3 here and
    // one entry in First.
    std::uint64_t Count = 0;
    std::vector<long> First;
    void Add(long record) {
        // Comparing with the last kept number is enough to drop repeats, because the callers add
        // records in ascending order. Adding 3, 3 and 7 leaves First as {3, 7} and Count at 3.
        if (First.empty() || First.back() != record) {
            if (First.size() < kQuoted) First.push_back(record);
        }
        ++Count;
    }
    // Gives "record 7" or "records 3, 7". At most kQuoted numbers appear, so the total has to come
    // from Count.
    std::string Records() const {
        std::string s = First.size() == 1 ? "record " : "records ";
        for (size_t k = 0; k < First.size(); ++k) s += (k ? ", " : "") + std::to_string(First[k]);
        return s;
    }
};

// A record of the main file as its header gives it.
struct RawRecord {
    std::uint64_t Offset = 0;   // of the record header
    std::uint64_t Content = 0;  // content bytes
    std::int32_t Type = -1;     // the content's shape type; -1 when too short
};

// The main file as a walk over its record headers finds it, independent of the library's reader. A
// file that cannot be read leaves the defaults: size 0 and no records.
struct RawMain {
    std::uint64_t Size = 0;
    std::uint64_t StatedLength = 0;  // bytes
    zrshp::MainHeader Header;
    std::vector<RawRecord> Records;
    std::uint64_t End = zrshp::kHeaderSize;  // where the walk stopped
};

// Follows the chain of record headers from the end of the file header and stops at the first one
// whose content would not fit in the file. It reports no error; the caller sees an early stop by
// End being less than Size.
RawMain ReadRawMain(const std::string& path) {
    RawMain m;
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (!in || end < static_cast<std::streamoff>(zrshp::kHeaderSize)) return m;
    m.Size = static_cast<std::uint64_t>(end);
    in.seekg(0);
    unsigned char h[zrshp::kHeaderSize];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return m;
    m.Header = zrshp::LoadMainHeader(h);
    // The file header keeps its total length in 16-bit words at byte 24, big-endian, and the index
    // file does the same.
    m.StatedLength = WordBytes(h + 24);
    std::uint64_t at = zrshp::kHeaderSize;
    // `at` never passes Size, because a record is accepted only if it fits; the unsigned
    // difference therefore cannot wrap around.
    while (m.Size - at >= zrshp::kRecordHeaderSize) {
        // Eight bytes of record header plus the first four of the content, which hold the shape
        // type. The last record of a file may have less content than that, so the read is cut to
        // what is left and the rest stays zero.
        unsigned char r[12] = {};
        in.seekg(static_cast<std::streamoff>(at));
        const std::uint64_t want = std::min<std::uint64_t>(12, m.Size - at);
        if (!in.read(reinterpret_cast<char*>(r), static_cast<std::streamsize>(want))) break;
        const std::int32_t words = zrshp::LoadRecordHeader(r).Words;
        // Has to be tested before the cast below, which would make a huge unsigned length of a
        // negative one.
        if (words < 0) break;
        const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(words);
        // Written as a subtraction so that nothing can overflow; the loop condition guarantees
        // that the 8 bytes of the header are there.
        if (bytes > m.Size - at - 8) break;
        // A record at offset 100 with 10 words of content is stored with 20 content bytes, and the
        // next one is looked for at 100 + 8 + 20 = 128.
        m.Records.push_back({at, bytes, bytes >= 4 ? zrshp::LoadLE32(r + 8) : -1});
        at += 8 + bytes;
    }
    // Reached after a break as well, so End is then the start of the record that could not be
    // followed.
    m.End = at;
    return m;
}

// An index entry: the record's offset and content length, in words.
constexpr std::uint64_t kIndexEntry = 8;

// Where the index and the main file disagree, with the first of each.
struct IndexMismatch {
    Places Offsets, Lengths;
    std::string FirstOffset, FirstLength;
};

// Compares the index's entries `e` with the records the main file holds.
IndexMismatch CompareIndex(const std::vector<unsigned char>& e,
                           const std::vector<RawRecord>& records) {
    // The caller must pass no more entries than there are records, since records[k] is read
    // without a range check; IndexEntries cuts the entries to the smaller count.
    IndexMismatch m;
    const std::uint64_t n = e.size() / kIndexEntry;
    for (std::uint64_t k = 0; k < n; ++k) {
        // An entry holds two big-endian word counts, the offset first and the length four bytes
        // later. A stored offset of 50 stands for byte 100.
        const std::uint64_t off = WordBytes(e.data() + kIndexEntry * k);
        const std::uint64_t len = WordBytes(e.data() + kIndexEntry * k + 4);
        const RawRecord& r = records[static_cast<size_t>(k)];
        if (off != r.Offset) {
            // The text is built before Add raises the count, so it describes the first
            // disagreement only.
            if (m.Offsets.Count == 0)
                m.FirstOffset = "record " + std::to_string(k + 1) + ": index " +
                                std::to_string(off) + ", file " + std::to_string(r.Offset);
            m.Offsets.Add(static_cast<long>(k) + 1);
        }
        // Judged apart from the offset: one wrong length earlier in a file can shift the offsets
        // after it while their lengths still agree.
        if (len != r.Content) {
            if (m.Lengths.Count == 0)
                m.FirstLength = "record " + std::to_string(k + 1) + ": index " +
                                std::to_string(len) + " bytes, file " + std::to_string(r.Content) +
                                " bytes";
            m.Lengths.Add(static_cast<long>(k) + 1);
        }
    }
    return m;
}

// The box of the finite points of points, lines, polygons and multipoints;
// empty (x0 > x1) when there are none.
struct PointsBox {
    // The reversed infinities make the first finite point set all four limits, with no flag for
    // "nothing yet". The order of the members matters, as the later ones are initialised from x0.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    void Take(const zrArcViewPoint& p) {
        // A point with one bad coordinate is left out whole. An infinity would otherwise swallow
        // the box, and NaN would make the comparisons of min and max meaningless.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
};

PointsBox BoxOfPoints(const zrArcViewAnyShapeReader& reader) {
    PointsBox box;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        // Points keep their coordinates directly, the other kinds in parts. A shape that is
        // neither fails both casts and adds nothing to the box.
        if (auto* point = dynamic_cast<zrArcViewPointShape*>(shape)) {
            box.Take(point->Point);
        } else if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            for (long p = 0; p < arc->NumParts; ++p)
                for (long q = 0; q < arc->ShapePart[p].NumPoints; ++q)
                    box.Take(arc->ShapePart[p].Points[q]);
        }
    }
    return box;
}

std::vector<std::string> Converted(const TextConverter& converter,
                                   const std::vector<std::string>& texts) {
    // Keeps order and number of the texts, since OtherReadings and BrokenTexts pair both lists by
    // position.
    std::vector<std::string> as;
    for (const std::string& t : texts) as.push_back(converter.ToUtf8(t));
    return as;
}

// What the other candidate code pages would make of the texts, `as` being
// the texts as `chosen` reads them; empty when they read them alike.
std::string OtherReadings(const EncodingClues& clues, const std::string& chosen,
                          const std::vector<std::string>& texts,
                          const std::vector<std::string>& as) {
    std::vector<std::string> candidates{"UTF-8", "ISO-8859-1", "CP1252", "CP850", "CP437"};
    if (clues.Cpg) candidates.push_back(CodePageOfCpg(*clues.Cpg));
    if (clues.LanguageDriver >= 0)
        candidates.push_back(CodePageOfLanguageDriver(clues.LanguageDriver));
    // Starting with the chosen page keeps it from being compared with itself, and a page that both
    // the list and a clue name is tried once.
    std::vector<std::string> seen{chosen};
    std::string changes;
    for (const std::string& name : candidates) {
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        TextConverter other(name);
        // A page the converter cannot open is passed over, so it does not show up as a different
        // reading.
        if (!other.Ok()) continue;
        std::uint64_t changed = 0;
        std::string example;
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::string t = other.ToUtf8(texts[k]);
            // Only differences count. The byte 0xE9 chosen as ISO-8859-1 reads as é, and so it
            // does in CP1252, which is then not mentioned; CP850 makes Ú of it and is listed with
            // that example.
            if (t == as[k]) continue;
            if (changed++ == 0) example = "'" + as[k] + "' as '" + t + "'";
        }
        if (changed)
            changes += (changes.empty() ? "" : "; ") + name + " would change " +
                       Plural(changed, "text", "texts") + " (" + example + ")";
    }
    return changes;
}

// What the values of one field are, over the live records.
struct FieldStats {
    // Tally puts each value into exactly one of these four counts, so together they give the
    // number of values looked at.
    std::uint64_t Numbers = 0, Blank = 0, Overflowed = 0, Other = 0;
    // Mean something only when Numbers is above 0.
    double Low = 0, High = 0;
    // In bytes of the table's code page after trimming, not in characters.
    size_t Longest = 0;
    std::string FirstOther;
    bool Fits = true;
    // Where the field starts in a record, counted from the deletion flag at byte 0.
    unsigned Offset = 0;
};

// Counts one stored value `text` into `s`.
void Tally(FieldStats& s, std::string text, const TextConverter& converter) {
    // Only blanks are trimmed. A value of nothing else is counted as Blank and leaves Longest
    // alone.
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        ++s.Blank;
        return;
    }
    // For "  42 " b is 2 and the last character that is not a blank is at 3, so 3 - 2 + 1 = 2
    // characters remain: "42".
    text = text.substr(b, text.find_last_not_of(' ') - b + 1);
    s.Longest = std::max(s.Longest, text.size());
    // The text is not empty here, so finding no other character means it is all asterisks. This
    // comes before the number test, which would count the value as Other.
    if (text.find_first_not_of('*') == std::string::npos) {
        ++s.Overflowed;
        return;
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left from an
    // earlier call has to go first.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // Text left over after the number, as in "12abc", makes the value Other. So does a range
    // error, as with "1e999", and so do "nan" and "inf", which strtod accepts and isfinite turns
    // down.
    if (errno == 0 && *end == '\0' && std::isfinite(v)) {
        // The first number sets both ends; otherwise the initial 0 would enter the range, and 5
        // and 9 would give 0 to 9.
        s.Low = s.Numbers ? std::min(s.Low, v) : v;
        s.High = s.Numbers ? std::max(s.High, v) : v;
        ++s.Numbers;
    } else {
        if (s.Other == 0) s.FirstOther = converter.ToUtf8(text);
        ++s.Other;
    }
}

// The records where each fault of the shapes was seen.
struct ShapeFaults {
    Places Open, ShortRing, CounterClockwise, Empty, Repeated, NonFinite;
};

// The signed area by the shoelace formula, positive for counter-clockwise with y up. No edge is
// added from the last point to the first, so it relies on the ring repeating its first point.
// (0,0), (0,1), (1,1), (1,0), (0,0) sums to -2 and gives -1: clockwise.
double RingArea(const zrArcViewPart& part) {
    double a = 0;
    for (long q = 0; q + 1 < part.NumPoints; ++q)
        a += part.Points[q].x * part.Points[q + 1].y - part.Points[q + 1].x * part.Points[q].y;
    return a / 2;
}

// Counts the edges that a ray from p to the right crosses; an odd number means inside. In the
// square from 0 to 2 the point (1,1) has the edge x=2 to its right and not x=0, so it is inside. A
// point exactly on an edge may come out either way.
bool Inside(const zrArcViewPoint& p, const zrArcViewPart& ring) {
    bool in = false;
    // r trails q by one and starts at the last point, so the closing edge is covered even in a
    // ring that does not repeat its first point.
    for (long q = 0, r = ring.NumPoints - 1; q < ring.NumPoints; r = q++) {
        const zrArcViewPoint& a = ring.Points[q];
        const zrArcViewPoint& b = ring.Points[r];
        // The first test holds only for an edge with one end above p.y and the other not, so
        // horizontal edges are skipped before the division and a corner shared by two edges is not
        // counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Part `p` of a polygon, of at least one point, as a ring.
void LookAtRing(const zrArcViewArcShape& arc, long p, long record, ShapeFaults& f) {
    const zrArcViewPart& part = arc.ShapePart[p];
    const zrArcViewPoint& first = part.Points[0];
    const zrArcViewPoint& last = part.Points[part.NumPoints - 1];
    // Compared exactly: a gap of any size makes the ring open.
    if (first.x != last.x || first.y != last.y) f.Open.Add(record);
    // A triangle already needs 4 points, as its first one is repeated at the end.
    if (part.NumPoints < 4) f.ShortRing.Add(record);
    // An outer ring lies in no other ring of its shape; the format winds it
    // clockwise, which is a negative area with y up.
    bool outer = true;
    // Only the first point of the ring is tested against the others, on the ground that rings do
    // not cross. Rings of fewer than 3 points enclose nothing and are left out.
    for (long o = 0; o < arc.NumParts && outer; ++o)
        if (o != p && arc.ShapePart[o].NumPoints >= 3 && Inside(first, arc.ShapePart[o]))
            outer = false;
    // A ring inside another is not judged by its winding, and an area of 0 passes.
    if (outer && RingArea(part) > 0) f.CounterClockwise.Add(record);
}

// Sorts the faults of one shape into `f`. `record` is 1-based, and the two flags follow from the
// type of the file, not of this shape.
void LookAtShape(zrArcViewShape* shape, long record, bool polygons, bool patches, ShapeFaults& f) {
    if (auto* point = dynamic_cast<zrArcViewPointShape*>(shape)) {
        if (!std::isfinite(point->Point.x) || !std::isfinite(point->Point.y))
            f.NonFinite.Add(record);
        // A point has no parts, so none of the tests below apply to it.
        return;
    }
    auto* arc = dynamic_cast<zrArcViewArcShape*>(shape);
    if (!arc || arc->ShapeType == zrShapeNull) return;
    // Multipoints are also arc shapes here, but their points form no line or ring; only the test
    // for finite coordinates is made for them.
    const bool multipoint = dynamic_cast<zrArcViewMultiPointShape*>(arc) != nullptr;
    for (long p = 0; p < arc->NumParts; ++p) {
        const zrArcViewPart& part = arc->ShapePart[p];
        // Counts points, not records, and runs for every part before the early exits below, so
        // multipoints and patches are covered too.
        for (long q = 0; q < part.NumPoints; ++q)
            if (!std::isfinite(part.Points[q].x) || !std::isfinite(part.Points[q].y))
                f.NonFinite.Add(record);
        if (multipoint) continue;
        // Has to come before LookAtRing, which reads the first and the last point of the part.
        if (part.NumPoints == 0) {
            f.Empty.Add(record);
            continue;
        }
        if (patches) continue;
        // Neighbours are compared exactly in x and y. Three equal points in a row count as 2, and
        // NaN equals nothing, so such points are never called repeated.
        for (long q = 0; q + 1 < part.NumPoints; ++q)
            if (part.Points[q].x == part.Points[q + 1].x &&
                part.Points[q].y == part.Points[q + 1].y)
                f.Repeated.Add(record);
        if (polygons) LookAtRing(*arc, p, record, f);
    }
}

class Checker {
  public:
    Checker(const std::string& shp, const std::string& encoding, const std::string& sourceCrs)
        : Shp_(shp), Encoding_(encoding), SourceCrs_(sourceCrs) {
        Report_.File = shp;
    }
    CheckReport Run();

  private:
    // Every finding goes through here, so VisibleLine is applied in one place to paths, field
    // names and values from the files; callers pass them as they are.
    void Add(CheckLevel level, const std::string& topic, const std::string& text,
             const std::string& evidence = "") {
        Report_.Findings.push_back(
            {level, VisibleLine(topic), VisibleLine(text), VisibleLine(evidence)});
    }
    // False when no reader came of the main file, which ends the whole check.
    bool MainFile();
    void Header();
    void HeaderLength();
    void HeaderTypes();
    void HeaderBox();
    void Index();
    bool IndexSize(const std::string& shx, std::uint64_t size, std::uint64_t entries,
                   std::uint64_t stated);
    // Clears `fine` on a disagreement and never sets it. The result is false only when the entries
    // could not be read.
    bool IndexEntries(std::ifstream& in, std::uint64_t entries, bool& fine);
    void Table();
    void CodePage();
    std::vector<std::string> TableTexts() const;
    void BrokenTexts(const std::vector<std::string>& texts, const std::vector<std::string>& as,
                     const std::string& described);
    void Fields();
    std::vector<FieldStats> FieldLayout() const;
    unsigned long TallyFields(std::vector<FieldStats>& stats, const TextConverter& converter) const;
    void ReportField(const TableField& f, const FieldStats& s, unsigned long live,
                     const TextConverter& converter);
    void Coordinates();
    void Shapes();
    void ReportShapes(const ShapeFaults& f, bool polygons);

    std::string Shp_, Encoding_, SourceCrs_;
    CheckReport Report_;
    ShapeFile File_;
    // Keeps the header and the byte positions that the index and header tests need; File_ keeps
    // the shapes themselves.
    RawMain Raw_;
    std::string Dbf_;
    TableHeader Table_;
    // Stays false when there is no table or its header could not be read; the code page and the
    // fields are then skipped.
    bool HaveTable_ = false;
    // Set by CodePage and used by Fields to turn names and values into UTF-8.
    Encoding Chosen_;
};

CheckReport Checker::Run() {
    if (!MainFile()) return Report_;
    Header();
    Index();
    Table();
    if (HaveTable_) {
        CodePage();
        Fields();
    }
    // Has to stay ahead of Coordinates, as the header tests do: that step hands the reader to the
    // import's conversion, after which the shapes may no longer hold the coordinates of the file.
    Shapes();
    Coordinates();
    return Report_;
}

bool Checker::MainFile() {
    // The later steps dereference File_.Reader, so the check ends here when the file gave none.
    if (const Outcome r = ReadShapefile(Shp_, File_); r.Failed()) {
        Add(CheckLevel::Problem, "main file", r.Message);
        return false;
    }
    Raw_ = ReadRawMain(Shp_);
    const std::string type = ShapeTypeLabel(File_.Type);
    const Outcome unusable = UnusableReason(File_);
    // Not a reason to return false: the shapes read so far are still there, and the other findings
    // may help to explain the problem.
    if (unusable.Failed()) {
        Add(CheckLevel::Problem, "main file", unusable.Message,
            File_.Stop.Stopped ? "byte offset " + std::to_string(File_.Stop.ByteOffset) : "");
    } else {
        Add(CheckLevel::Ok, "main file",
            type + " file; every record read: " +
                Plural(static_cast<std::uint64_t>(File_.Reader->GetNumShapes()), "shape", "shapes"),
            Plural(File_.Counts.Parts, "part", "parts") + ", " +
                Plural(File_.Counts.Points, "point", "points") + ", " +
                Plural(File_.Counts.Nulls, "null shape", "null shapes"));
    }
    // Bytes the record walk did not reach: after the last record, or from
    // the record where the walk stopped.
    if (Raw_.End < Raw_.Size) {
        // With 1000 bytes in the file and a walk that ended at 980, 20 bytes are stray.
        const std::uint64_t stray = Raw_.Size - Raw_.End;
        const std::string where = "from byte offset " + std::to_string(Raw_.End) + " to the end (" +
                                  std::to_string(Raw_.Size) + " bytes)";
        // If the import's reader also stopped, records may be missing, which is a problem. If it
        // did not, the bytes are only surplus behind the last record.
        if (File_.Stop.Stopped)
            Add(CheckLevel::Problem, "stray bytes",
                Plural(stray, "byte", "bytes") + " after record " +
                    std::to_string(Raw_.Records.size()) + " do not form a record",
                where);
        else
            Add(CheckLevel::Warning, "stray bytes",
                Plural(stray, "byte", "bytes") +
                    " after the last record, which the import passes "
                    "over",
                where);
    } else {
        Add(CheckLevel::Ok, "stray bytes", "the records fill the file to its end");
    }
    return true;
}

void Checker::Header() {
    HeaderLength();
    HeaderTypes();
    HeaderBox();
}

void Checker::HeaderLength() {
    // Both sides are in bytes: a header that states 500 words matches a file of 1000.
    if (Raw_.StatedLength == Raw_.Size) {
        Add(CheckLevel::Ok, "header", "the file length matches the file",
            std::to_string(Raw_.Size) + " bytes");
    } else {
        Add(CheckLevel::Warning, "header",
            "the header's file length is not the file's; readers that trust it stop early or read "
            "past the end",
            "header " + std::to_string(Raw_.StatedLength) + " bytes, file " +
                std::to_string(Raw_.Size) + " bytes");
    }
}

void Checker::HeaderTypes() {
    Places other;
    for (size_t k = 0; k < Raw_.Records.size(); ++k) {
        const std::int32_t t = Raw_.Records[k].Type;
        // Null records are allowed among the records of any type. Content too short to hold a type
        // has -1 and so counts as another type.
        if (t != zrShapeNull && t != Raw_.Header.ShapeType) other.Add(static_cast<long>(k) + 1);
    }
    if (other.Count == 0)
        Add(CheckLevel::Ok, "header", "every record is of the header's type or null",
            ShapeTypeLabel(Raw_.Header.ShapeType));
    else
        Add(CheckLevel::Problem, "header",
            Plural(other.Count, "record is", "records are") +
                " of another type than the header's " + ShapeTypeLabel(Raw_.Header.ShapeType),
            other.Records());
}

// The header's box against the points read.
void Checker::HeaderBox() {
    const PointsBox p = BoxOfPoints(*File_.Reader);
    // Without a finite point the box is still reversed and there is nothing to compare, so no
    // finding is made.
    if (p.x0 > p.x1) return;
    const zrDoubleRect& b = Raw_.Header.Box;
    const std::string stated = "header x " + Number(b.left) + " to " + Number(b.right) + ", y " +
                               Number(b.bottom) + " to " + Number(b.top);
    const std::string points = "points x " + Number(p.x0) + " to " + Number(p.x1) + ", y " +
                               Number(p.y0) + " to " + Number(p.y1);
    // Relative to the largest coordinate, since rounding grows with it: 500000 allows 0.0005, 180
    // allows 0.00000018. The 1.0 keeps the tolerance from vanishing for points near the origin.
    const double tol =
        1e-9 * std::max({1.0, std::fabs(p.x0), std::fabs(p.x1), std::fabs(p.y0), std::fabs(p.y1)});
    const bool outside =
        p.x0 < b.left - tol || p.x1 > b.right + tol || p.y0 < b.bottom - tol || p.y1 > b.top + tol;
    // A box can be too small on one side and too large on another; the test for `outside` comes
    // first below, so the more serious finding is the one reported.
    const bool larger =
        b.left < p.x0 - tol || b.right > p.x1 + tol || b.bottom < p.y0 - tol || b.top > p.y1 + tol;
    if (outside)
        Add(CheckLevel::Problem, "header",
            "points lie outside the header's box, which the map is scaled to",
            stated + "; " + points);
    else if (larger)
        Add(CheckLevel::Warning, "header",
            "the header's box is larger than the points: the map has a margin",
            stated + "; " + points);
    else
        Add(CheckLevel::Ok, "header", "the header's box is the box of the points", stated);
}

void Checker::Index() {
    const std::string shx = Beside(Shp_, ".shx", ".SHX");
    std::ifstream in(shx, std::ios::binary);
    if (!in || !InputProblem(shx).empty()) {
        Add(CheckLevel::Warning, "index",
            "no index (.shx); the import does not need one, other programs do", shx);
        return;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure. Raised to 0 it fails the size test below, where a plain cast
    // would make an enormous size of it.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    unsigned char h[zrshp::kHeaderSize];
    // The size is tested first, which also protects the subtraction further down from wrapping
    // around.
    if (size < zrshp::kHeaderSize || !in.read(reinterpret_cast<char*>(h), sizeof h) ||
        zrshp::LoadBE32(h) != zrshp::kFileCode) {
        Add(CheckLevel::Warning, "index", "the index is not an index of a shapefile",
            shx + ": " + std::to_string(size) + " bytes");
        return;
    }
    // Rounds down: an index of 120 bytes has 20 after its header, which is 2 entries. The 4 bytes
    // left over are reported by IndexSize.
    const std::uint64_t entries = (size - zrshp::kHeaderSize) / kIndexEntry;
    // Carried through both tests, so that the Ok finding appears only when neither had anything to
    // say.
    bool fine = IndexSize(shx, size, entries, WordBytes(h + 24));
    if (!IndexEntries(in, entries, fine)) return;
    if (fine)
        Add(CheckLevel::Ok, "index", "the index lists every record at its offset and length",
            Plural(entries, "entry", "entries"));
}

bool Checker::IndexSize(const std::string& shx, std::uint64_t size, std::uint64_t entries,
                        std::uint64_t stated) {
    const std::uint64_t held = Raw_.Records.size();
    bool fine = true;
    // A warning only, and the comparison of entries still runs over the records that both files
    // have.
    if (entries != held) {
        fine = false;
        Add(CheckLevel::Warning, "index",
            "the index lists " + std::to_string(entries) + " records where the main file holds " +
                std::to_string(held) +
                "; the import reads the main file, programs that go by the index read " +
                std::to_string(std::min(entries, held)),
            shx + ": " + std::to_string(size) + " bytes");
    }
    // Expects size to be at least the header's, which Index has made sure of. This test is
    // separate from the count above, so one index can get both findings.
    if (stated != size || (size - zrshp::kHeaderSize) % kIndexEntry != 0) {
        fine = false;
        Add(CheckLevel::Warning, "index",
            "the index's length is not a whole number of entries or "
            "not what its header says",
            "header " + std::to_string(stated) + " bytes, file " + std::to_string(size) + " bytes");
    }
    return fine;
}

bool Checker::IndexEntries(std::ifstream& in, std::uint64_t entries, bool& fine) {
    // The smaller count keeps CompareIndex within the records. With 0 nothing is read and nothing
    // can disagree.
    const std::uint64_t n = std::min<std::uint64_t>(entries, Raw_.Records.size());
    std::vector<unsigned char> e(static_cast<size_t>(n * kIndexEntry));
    in.seekg(zrshp::kHeaderSize);
    if (n > 0 &&
        !in.read(reinterpret_cast<char*>(e.data()), static_cast<std::streamsize>(e.size())))
        return false;
    const IndexMismatch m = CompareIndex(e, Raw_.Records);
    // The first disagreement, then the records that show it when more do.
    auto evidence = [](const std::string& first, const Places& places) {
        return places.Count > 1 ? first + "; " + places.Records() : first;
    };
    if (m.Offsets.Count) {
        fine = false;
        Add(CheckLevel::Warning, "index",
            Plural(m.Offsets.Count, "record is", "records are") +
                " indexed at an offset where the record does not start",
            evidence(m.FirstOffset, m.Offsets));
    }
    if (m.Lengths.Count) {
        fine = false;
        Add(CheckLevel::Warning, "index",
            Plural(m.Lengths.Count, "record has", "records have") +
                " another content length in the index than in the main file",
            evidence(m.FirstLength, m.Lengths));
    }
    return true;
}

void Checker::Table() {
    // Kept in a member because the code page and the field values are read from the same path
    // later.
    Dbf_ = TableBeside(Shp_);
    std::string problem = InputProblem(Dbf_);
    if (!problem.empty()) {
        Add(CheckLevel::Warning, "table",
            "no attribute table: the import can draw the shapes but "
            "read no values",
            problem);
        return;
    }
    problem = ReadTableHeader(Dbf_, Table_);
    if (!problem.empty()) {
        Add(CheckLevel::Problem, "table", problem);
        return;
    }
    // Set before the counts are compared, so fields and code page are looked at even when the
    // table does not fit the shapes.
    HaveTable_ = true;
    const long shapes = File_.Reader->GetNumShapes();
    const std::string counts = Dbf_ + ": " + Plural(Table_.Records, "record", "records") +
                               " in the header, " + std::to_string(Table_.RecordsInFile) +
                               " in the file; " +
                               Plural(static_cast<std::uint64_t>(shapes), "shape", "shapes");
    // A table cut short is told first, as it can hold fewer records than its header states while
    // that stated number still equals the shapes.
    if (Table_.RecordsInFile < Table_.Records)
        Add(CheckLevel::Problem, "table",
            "the table ends before its last record: the values of the missing records are lost",
            counts);
    else if (Table_.Records != static_cast<unsigned long>(shapes))
        Add(CheckLevel::Problem, "table",
            "the table's records do not match the shapes one to one: values would go to other "
            "shapes or none",
            counts);
    else
        Add(CheckLevel::Ok, "table", "one record a shape", counts);
    const unsigned long deleted = Table_.DeletedCount();
    if (deleted > 0) {
        Places where;
        // Physical positions, counted from 1, as the shapes are.
        for (size_t r = 0; r < Table_.Deleted.size(); ++r)
            if (Table_.Deleted[r]) where.Add(static_cast<long>(r) + 1);
        Add(CheckLevel::Warning, "table",
            Plural(deleted, "record is", "records are") +
                " deleted: the import leaves their shapes off the map and their rows out of the "
                "CSV",
            where.Records());
    }
}

void Checker::CodePage() {
    // Stops before the texts are read, since no choice can be made with a name that is not known.
    if (!Encoding_.empty() && !IsKnownEncoding(Encoding_)) {
        Add(CheckLevel::Problem, "code page", "unknown encoding '" + Encoding_ + "'");
        return;
    }
    EncodingClues clues = CluesOfTable(Dbf_);
    clues.Option = Encoding_;
    const std::vector<std::string> texts = TableTexts();
    // The texts are passed only without --encoding; with it an empty list goes in, so that they
    // have no say in the choice.
    Chosen_ = ChooseEncoding(clues, Encoding_.empty() ? texts : std::vector<std::string>{});
    const std::string described = DescribeEncoding(Chosen_);
    const std::vector<std::string> as = Converted(TextConverter(Chosen_.Name), texts);
    BrokenTexts(texts, as, described);
    if (!Chosen_.Ignored.empty())
        Add(CheckLevel::Warning, "code page", "a clue to the code page was not understood",
            Chosen_.Ignored);
    const std::string changes = OtherReadings(clues, Chosen_.Name, texts, as);
    // True when the choice came from the texts alone. It leads to a warning only if another page
    // would read some text differently; a table of plain ASCII gives Ok even when guessed.
    const bool guessed = Chosen_.Source == EncodingSource::Utf8Texts ||
                         Chosen_.Source == EncodingSource::GuessedFromTexts;
    if (changes.empty())
        Add(CheckLevel::Ok, "code page", described + "; the other code pages read the texts alike",
            Plural(texts.size(), "text", "texts") + " looked at");
    else
        Add(guessed ? CheckLevel::Warning : CheckLevel::Ok, "code page",
            described +
                (guessed ? "; nothing names the code page: give --encoding or a .cpg file" : ""),
            changes);
}

// The texts the code page is judged by: values of the first records and the
// field names.
std::vector<std::string> Checker::TableTexts() const {
    std::vector<std::string> texts = ReadTableTexts(Dbf_, Table_, kGuessRecords);
    // Field names are converted with the same page as the values, so they are judged with them.
    for (const TableField& f : Table_.Fields) texts.push_back(f.Name);
    return texts;
}

void Checker::BrokenTexts(const std::vector<std::string>& texts, const std::vector<std::string>& as,
                          const std::string& described) {
    Places broken;
    std::string brokenText;
    for (size_t k = 0; k < texts.size(); ++k) {
        // These three bytes are U+FFFD in UTF-8. A text that already held them before the
        // conversion is not counted, since the character was then not put in by a failure to
        // convert.
        if (as[k].find("\xEF\xBF\xBD") != std::string::npos &&
            texts[k].find("\xEF\xBF\xBD") == std::string::npos) {
            if (broken.Count == 0) brokenText = "'" + as[k] + "'";
            // Raised directly and not by Add, because k is a position in the list of texts and no
            // record number.
            ++broken.Count;
        }
    }
    if (broken.Count)
        Add(CheckLevel::Problem, "code page",
            Plural(broken.Count, "text does", "texts do") + " not convert from " + described +
                "; what does not convert becomes U+FFFD",
            "first: " + brokenText);
}

void Checker::Fields() {
    std::vector<FieldStats> stats = FieldLayout();
    TextConverter converter(Chosen_.Name);
    const unsigned long live = TallyFields(stats, converter);
    // The stats are in the order of Table_.Fields, so one index serves both.
    for (size_t k = 0; k < stats.size(); ++k)
        ReportField(Table_.Fields[k], stats[k], live, converter);
}

std::vector<FieldStats> Checker::FieldLayout() const {
    std::vector<FieldStats> stats(Table_.Fields.size());
    // Byte 0 of a record is its deletion flag. Fields of width 10 and 5 therefore start at 1 and
    // 11 and need a record of at least 16 bytes.
    unsigned at = 1;
    for (size_t k = 0; k < Table_.Fields.size(); ++k) {
        stats[k].Offset = at;
        at += static_cast<unsigned>(Table_.Fields[k].Width);
        // `at` is now the end of this field. Once it is past the record, the fields that follow do
        // not fit either.
        stats[k].Fits = at <= Table_.RecordLength;
    }
    return stats;
}

// Reads the live records into `stats`; the number of live records read.
unsigned long Checker::TallyFields(std::vector<FieldStats>& stats,
                                   const TextConverter& converter) const {
    std::ifstream in(Dbf_, std::ios::binary);
    std::vector<char> record(Table_.RecordLength);
    in.seekg(Table_.HeaderLength);
    unsigned long live = 0;
    for (unsigned long r = 0; r < Table_.RecordsInFile; ++r) {
        // A short read ends the tally, and `live` then counts only the records that were read in
        // full.
        if (!in.read(record.data(), static_cast<std::streamsize>(record.size()))) break;
        // Skipped after the read, not before, so that the stream still moves on to the next
        // record.
        if (Table_.Deleted[r]) continue;
        ++live;
        for (size_t k = 0; k < stats.size(); ++k) {
            FieldStats& st = stats[k];
            // Copying such a field would read beyond the end of the buffer.
            if (!st.Fits) continue;
            Tally(
                st,
                std::string(record.data() + st.Offset, static_cast<size_t>(Table_.Fields[k].Width)),
                converter);
        }
    }
    return live;
}

void Checker::ReportField(const TableField& f, const FieldStats& s, unsigned long live,
                          const TextConverter& converter) {
    const std::string topic = "field " + converter.ToUtf8(f.Name);
    const std::string shape = std::string("type ") + f.Type + ", width " + std::to_string(f.Width) +
                              ", " + std::to_string(f.Decimals) + " decimals";
    if (!s.Fits) {
        Add(CheckLevel::Problem, topic, shape + ": the field reaches past the record",
            "record length " + std::to_string(Table_.RecordLength));
        return;
    }
    std::string counts = Plural(s.Numbers, "number", "numbers") + ", " + std::to_string(s.Blank) +
                         " blank, " + std::to_string(s.Overflowed) + " overflowed, " +
                         std::to_string(s.Other) + " not numbers, of " +
                         Plural(live, "live record", "live records");
    // Left out when there are no numbers, as Low and High would then be 0 without any value behind
    // them.
    if (s.Numbers) counts += "; range " + Number(s.Low) + " to " + Number(s.High);
    // Numbers are expected only in these two types. Other fields are tallied the same way, but
    // text in them is no fault, and they get the longest value instead.
    const bool numeric = f.Type == 'N' || f.Type == 'F';
    // Blank values do not lead to a warning; they show only in the counts.
    if (numeric && (s.Overflowed || s.Other)) {
        std::string text = shape + ":";
        if (s.Overflowed)
            text += " " + Plural(s.Overflowed, "value overflowed", "values overflowed") +
                    " the width (stored as asterisks)";
        // The semicolon joins the two faults when both occur: "2 values overflowed the width
        // (stored as asterisks); 1 value is not a number (first 'n/a')".
        if (s.Other)
            text += std::string(s.Overflowed ? ";" : "") + " " +
                    Plural(s.Other, "value is", "values are") + " not a number (first '" +
                    s.FirstOther + "')";
        Add(CheckLevel::Warning, topic, text, counts);
    } else {
        Add(CheckLevel::Ok, topic,
            shape +
                (numeric ? ": numbers or blank" : ", longest value " + std::to_string(s.Longest)),
            counts);
    }
}

void Checker::Shapes() {
    const zrArcViewAnyShapeReader& reader = *File_.Reader;
    const bool polygons = zrShapeTypeFamily(File_.Type) == zrShapeFamily::Polygon;
    // A multipatch's parts are strips, fans and rings of surfaces: points
    // may repeat there by design.
    const bool patches = zrShapeTypeFamily(File_.Type) == zrShapeFamily::MultiPatch;
    ShapeFaults faults;
    // Shapes are numbered from 0 in the reader and records from 1 in the findings.
    for (long i = 0; i < reader.GetNumShapes(); ++i)
        LookAtShape(reader.GetShape2(static_cast<int>(i)), i + 1, polygons, patches, faults);
    ReportShapes(faults, polygons);
}

void Checker::ReportShapes(const ShapeFaults& f, bool polygons) {
    // Says nothing for a fault that was not seen, so a report holds one line for each kind of
    // fault that was.
    auto say = [&](const Places& places, const char* one, const char* many) {
        if (places.Count)
            Add(CheckLevel::Warning, "shapes", Plural(places.Count, one, many), places.Records());
    };
    say(f.Empty, "empty part", "empty parts");
    say(f.Repeated, "repeated point (the same as the one before)",
        "repeated points (each the same as the one before)");
    if (polygons) {
        say(f.Open, "ring not closed (its last point is not its first)",
            "rings not closed (their last point is not their first)");
        say(f.ShortRing, "ring of fewer than 4 points", "rings of fewer than 4 points");
        say(f.CounterClockwise,
            "outer ring wound counter-clockwise (the format winds them clockwise; readers may "
            "take it for a hole)",
            "outer rings wound counter-clockwise (the format winds them clockwise; readers may "
            "take them for holes)");
    }
    // The only fault of the shapes that is a problem rather than a warning; it is filed under the
    // coordinates.
    if (f.NonFinite.Count)
        Add(CheckLevel::Problem, "coordinates",
            Plural(f.NonFinite.Count, "point is", "points are") + " not finite (NaN or infinite)",
            f.NonFinite.Records());
    // Non-finite points are not part of this test, so the Ok for the shapes can stand beside a
    // problem with the coordinates.
    if (!f.Empty.Count && !f.Repeated.Count && !f.Open.Count && !f.ShortRing.Count &&
        !f.CounterClockwise.Count)
        Add(CheckLevel::Ok, "shapes",
            polygons ? "rings closed, of 4 points or more, outer rings clockwise, no empty parts "
                       "or repeated points"
                     : "no empty parts or repeated points");
}

void Checker::Coordinates() {
    zrArcViewAnyShapeReader& reader = *File_.Reader;
    std::string prjPath;
    const std::optional<std::string> prj = PrjBeside(Shp_, &prjPath);
    std::string system = "no .prj";
    if (prj) {
        // Used only to describe the system in the evidence; the conversion itself is left to
        // PrepareCoordinates.
        LonLatConverter converter(*prj);
        if (converter.Ok()) {
            system = prjPath + ": " + converter.Name();
        } else {
            system = prjPath + ": " + converter.Error();
        }
    }
    // Replaces the description built from the .prj, because the option takes precedence over that
    // file.
    if (!SourceCrs_.empty())
        system = "--source-crs " + SourceCrs_ + (prj ? " instead of " + prjPath : "");
    // Taken before PrepareCoordinates runs, so that the evidence shows the coordinates as the file
    // has them and not the converted ones.
    const zrDoubleRect box = reader.GetBoundingBox();
    const std::string spans = "x " + Number(box.left) + " to " + Number(box.right) + ", y " +
                              Number(box.bottom) + " to " + Number(box.top);
    // The import's own step decides: it converts plane coordinates it has a
    // system for and refuses what it cannot draw.
    CoordinateReport report;
    if (const Outcome r = PrepareCoordinates(reader, Shp_, SourceCrs_, report); r.Failed()) {
        Add(CheckLevel::Problem, "coordinates", r.Message, system + "; " + spans);
        return;
    }
    if (report.Plane)
        Add(CheckLevel::Warning, "coordinates",
            "plane coordinates with no coordinate system: drawn as a plane, not placed on the "
            "earth; give --source-crs CRS or a .prj to place them",
            system + "; " + spans);
    else if (report.Converted)
        Add(CheckLevel::Ok, "coordinates",
            "plane coordinates, converted to longitude and latitude on import",
            system + "; " + spans);
    else
        Add(CheckLevel::Ok, "coordinates",
            std::string("longitude and latitude in degrees") +
                (prj ? "" : "; there is no .prj, and the points lie within +-180 and +-90"),
            system + "; " + spans);
}

}  // namespace

const char* CheckLevelName(CheckLevel level) {
    switch (level) {
        case CheckLevel::Ok:
            return "ok";
        case CheckLevel::Warning:
            return "warning";
        case CheckLevel::Problem:
            return "problem";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a level is added and not handled.
    return "";
}

bool CheckReport::ImportRight() const {
    // Warnings do not count against the import, and a report without findings counts as right.
    return std::none_of(Findings.begin(), Findings.end(),
                        [](const Finding& f) { return f.Level == CheckLevel::Problem; });
}

CheckReport CheckShapefile(const std::string& shp, const std::string& encoding,
                           const std::string& sourceCrs) {
    return Checker(shp, encoding, sourceCrs).Run();
}

std::string CheckText(const CheckReport& report) {
    std::string text;
    size_t problems = 0, warnings = 0;
    for (const Finding& f : report.Findings) {
        std::string level = CheckLevelName(f.Level);
        // Pads the level to 8 characters, so "ok" gets six blanks and "warning" one, and the
        // topics line up.
        level.resize(8, ' ');
        text += level + " " + f.Topic + ": " + f.Text;
        if (!f.Evidence.empty()) text += " [" + f.Evidence + "]";
        text += "\n";
        // A comparison adds 1 when true and 0 when false.
        problems += f.Level == CheckLevel::Problem;
        warnings += f.Level == CheckLevel::Warning;
    }
    // The closing line names the file and is written even without findings. Warnings are added
    // only when there are some, and they do not change the verdict before them.
    text += VisibleLine(report.File) + ": " +
            (problems ? Plural(problems, "problem", "problems") + " would make the import wrong"
                      : std::string("nothing would make the import wrong")) +
            (warnings ? ", " + Plural(warnings, "warning", "warnings") : std::string()) + "\n";
    return text;
}

std::string CheckJson(const CheckReport& report) {
    nlohmann::json findings = nlohmann::json::array();
    for (const Finding& f : report.Findings)
        findings.push_back({{"level", CheckLevelName(f.Level)},
                            {"topic", f.Topic},
                            {"text", f.Text},
                            {"evidence", f.Evidence}});
    nlohmann::json doc = {{"file", VisibleLine(report.File)},
                          {"import_right", report.ImportRight()},
                          {"findings", findings}};
    // Indented by 2, with UTF-8 left unescaped. The replace handler puts U+FFFD for bytes that are
    // not valid UTF-8, where the default handler would throw.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zrimport
