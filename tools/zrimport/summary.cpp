/*
 * Turns results that were gathered elsewhere into text for the caller to print; nothing here opens
 * a file, writes to a stream or keeps state between calls. A ShapeFile must already have been read
 * before it comes here, since its counts, record walk and stop position are only reported, not
 * worked out. InfoText and FieldsText build one block in which each line ends with a line feed,
 * while InfoWarning and SummaryLines add none and leave that to the caller. Format and Counted
 * supply the number formatting and the singular or plural wording.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>

namespace zrimport {
namespace {

// Takes four values whatever the format uses: printf ignores surplus arguments, so a format with
// two conversions is given zeros for the rest. Text beyond 255 characters is cut.
std::string Format(const char* format, double a, double b, double c, double d) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// "1 shape", "6 shapes".
std::string Counted(long n, const char* one, const char* many) {
    // Zero takes the plural: "0 shapes".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Needs file.Reader to be set, as it is dereferenced at once.
std::string InfoText(const ShapeFile& file) {
    const zrArcViewAnyShapeReader& reader = *file.Reader;
    const zrDoubleRect& box = reader.GetBoundingBox();
    const long type = file.Type;
    // The header counts 16-bit words. 2LL widens before multiplying, so 1500000000 words give
    // 3000000000 bytes even where long has 32 bits.
    const long long length = 2LL * reader.GetFileLength();
    std::string t;
    t += "file: " + file.Path + "\n";
    t += "file code: " + std::to_string(reader.GetFileCode()) + "\n";
    // The size on disk is added only when it differs: 50 words in a 128-byte file give "50 words
    // (100 bytes; the file has 128)".
    t += "file length: " + std::to_string(reader.GetFileLength()) + " words (" +
         std::to_string(length) + " bytes" +
         (static_cast<std::uintmax_t>(length) == file.Size
              ? ""
              : "; the file has " + std::to_string(file.Size)) +
         ")\n";
    t += "version: " + std::to_string(reader.GetFileVersion()) + "\n";
    t += "shape type: " + std::to_string(type) + " (" + zrShapeTypeName(type) + ")\n";
    t += Format("bounding box: x %.10g to %.10g, y %.10g to %.10g\n", box.left, box.right,
                box.bottom, box.top);
    // AnyType is tested first, so arc and polygon files read by ReadShapes get no z or m lines.
    if (file.AnyType && reader.FileHasZ())
        t += Format("z range: %.10g to %.10g\n", reader.GetZMin(), reader.GetZMax(), 0, 0);
    if (file.AnyType && reader.FileHasM())
        t += Format("m range: %.10g to %.10g\n", reader.GetMMin(), reader.GetMMax(), 0, 0);
    t += "shapes: " + std::to_string(reader.GetNumShapes()) + "\n";
    t += "null shapes: " + std::to_string(file.Counts.Nulls) + "\n";
    t += "parts: " + std::to_string(file.Counts.Parts) + "\n";
    t += "points: " + std::to_string(file.Counts.Points) + "\n";
    if (file.AnyType && reader.FileHasZ())
        t += "shapes with z: " + std::to_string(file.Counts.WithZ) + "\n";
    if (file.AnyType && reader.FileHasM())
        t += "shapes with m: " + std::to_string(file.Counts.WithM) + "\n";
    // Two independent counts side by side: records found by following the headers, and shapes the
    // library read. They differ when reading stopped early.
    t += "records: " + std::to_string(file.Walk.Records) + " by the record headers" +
         (file.Walk.Complete ? ""
                             : " (then " + file.Walk.Stop + " at byte offset " +
                                   std::to_string(file.Walk.StopOffset) + ")") +
         ", " + std::to_string(reader.GetNumShapes()) + " read\n";
    return t;
}

// Gives one message at most: an unread type comes before damage, and damage before a stray tail.
std::string InfoWarning(const ShapeFile& file) {
    const long type = file.Type;
    if (!IsReadType(type))
        return "note: the records of " + ShapeTypeLabel(type) + " files are not read";
    if (file.Stop.Stopped) return "warning: '" + file.Path + "' is damaged: " + StopText(file);
    if (file.Tail.Present) return "warning: " + TailWarning(file);
    return "";
}

// fieldNames is matched to table.Fields by position and may be shorter.
std::string FieldsText(const std::string& path, const TableHeader& table,
                       const std::vector<std::string>& fieldNames, const std::string& codePage) {
    std::string t = "table: " + path + "\n";
    t += "records: " + std::to_string(table.Records);
    if (table.RecordsInFile != table.Records)
        t += " by the header, " + std::to_string(table.RecordsInFile) + " in the file";
    t += "\n";
    t += "deleted: " + std::to_string(table.DeletedCount()) + "\n";
    t += "code page: " + codePage + "\n";
    t += "fields: " + std::to_string(table.Fields.size()) + "\n";
    // Starts at the length of the heading "name", so the column is never narrower than it.
    size_t longest = 4;
    for (const std::string& n : fieldNames) longest = std::max(longest, n.size());
    auto padded = [longest](const std::string& name) {
        // A fallback f.Name was not measured and may exceed longest; the min then gives no
        // padding, where a plain unsigned subtraction would wrap to a huge count.
        return "  " + name + std::string(longest - std::min(longest, name.size()), ' ');
    };
    t += padded("name") + "  type  width  decimals\n";
    for (size_t k = 0; k < table.Fields.size(); ++k) {
        const TableField& f = table.Fields[k];
        char line[64];
        // A type byte outside printable ASCII is shown as '?', keeping control characters out of
        // the output.
        std::snprintf(line, sizeof line, "  %c     %5d  %8d\n",
                      f.Type >= 0x20 && f.Type < 0x7F ? f.Type : '?', f.Width, f.Decimals);
        t += padded(k < fieldNames.size() ? fieldNames[k] : f.Name) + line;
    }
    return t;
}

std::vector<std::string> SummaryLines(const ImportSummary& s) {
    std::vector<std::string> lines;
    lines.push_back(s.Shapefile + ": " + zrShapeTypeName(s.ShapeType) + " file, " +
                    Counted(s.Shapes, "shape", "shapes") + ", " +
                    Counted(s.Counts.Parts, "part", "parts") + ", " +
                    Counted(s.Counts.Points, "point", "points"));
    lines.push_back(Format("bounding box: x %.10g to %.10g, y %.10g to %.10g", s.BoxLeft,
                           s.BoxRight, s.BoxBottom, s.BoxTop));
    // Here y runs from ExtTop to ExtBottom, the reverse of the bounding box line.
    lines.push_back(Format("projected: x %.2f to %.2f, y %.2f to %.2f", s.ExtLeft, s.ExtRight,
                           s.ExtTop, s.ExtBottom) +
                    "; " + Counted(s.MapObjects, "map object", "map objects"));
    if (s.TableRead) {
        lines.push_back(s.Table + ": " +
                        Counted(static_cast<long>(s.Records), "record", "records") + ", " +
                        std::to_string(s.Assigned) + " of " +
                        Counted(static_cast<long>(s.Coefficients), "coefficient", "coefficients") +
                        " assigned");
        // Records includes deleted ones, so deletion alone does not cause this warning.
        if (s.Records != static_cast<unsigned long>(s.Shapes))
            lines.push_back(
                "warning: " + Counted(static_cast<long>(s.Records), "record", "records") + " for " +
                Counted(s.Shapes, "shape", "shapes"));
    }
    // Stands outside the TableRead block because deleted records take shapes off the map even when
    // no table values were read; only the CSV remark depends on TableRead.
    if (s.Deleted > 0)
        lines.push_back(std::to_string(s.Deleted) + " deleted record" +
                        (s.Deleted == 1 ? "" : "s") + " in " + s.Table + ": " +
                        std::to_string(s.ShapesLeftOff) + " shape" +
                        (s.ShapesLeftOff == 1 ? "" : "s") + " left off the map" +
                        (s.TableRead ? ", rows left out of the CSV" : ""));
    if (s.Nuls > 0)
        lines.push_back("note: " + std::to_string(s.Nuls) + " NUL byte" + (s.Nuls == 1 ? "" : "s") +
                        " inside values of " + s.Table + ", shown as U+FFFD");
    // Notes come last, unchanged and in the order they were added.
    for (const std::string& n : s.Notes) lines.push_back(n);
    return lines;
}

}  // namespace zrimport
