#include "copy.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outfile.h"
#include "outset.h"
#include "shapes.h"
#include "shpload.h"
#include "shpread.h"

namespace zrimport {

namespace {

constexpr std::uint64_t kHeaderBytes = 100;
// A file length is a signed 4-byte count of 16-bit words.
constexpr std::uint64_t kMaxFileBytes = 2 * static_cast<std::uint64_t>(INT32_MAX);

constexpr const char* kSideExtensions[] = {"dbf", "prj", "cpg"};

bool EndsWithShp(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".shp";
}

std::string Base(const std::string& s) { return EndsWithShp(s) ? s.substr(0, s.size() - 4) : s; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The lower-case name when it exists, else the upper-case one when that
// exists, else empty.
std::string Beside(const std::string& base, const std::string& ext) {
    if (Exists(base + "." + ext)) return base + "." + ext;
    if (Exists(base + "." + Upper(ext))) return base + "." + Upper(ext);
    return "";
}

using zrshp::LoadLE32;
using zrshp::StoreBE32;

// A big-endian field read as the unsigned number the file holds.
std::uint32_t LoadBE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(zrshp::LoadBE32(p));
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// What one record of the main file holds once tidied for writing.
struct RecordPlan {
    long Type = zrShapeNull;  // null, arc or polygon
    long Parts = 0;
    long Points = 0;
    std::uint64_t ContentBytes = 4;
};

// Makes each shape describe exactly what the writer puts in the file, and
// gives the plan of every record; false (with `why`) when the file would be
// too large for a shapefile.
bool TidyShapes(zrArcViewShapeReader& reader, std::vector<RecordPlan>& plan, std::uint64_t& total,
                std::string& why) {
    plan.clear();
    plan.reserve(static_cast<size_t>(std::max(0L, reader.GetNumShapes())));
    total = kHeaderBytes;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        RecordPlan r;
        auto* arc = dynamic_cast<zrArcViewArcShape*>(reader.GetShape2(static_cast<int>(i)));
        // Anything else is written as a null record.
        if (arc && arc->ShapeType == zrShapeNull) {
            // A null record's content is its type alone; padding is dropped.
            arc->ContentLength = 2;
        } else if (arc) {
            if (!arc->ShapePart || arc->NumParts < 0) arc->NumParts = 0;
            std::uint64_t points = 0;
            for (long p = 0; p < arc->NumParts; ++p) {
                zrArcViewPart& part = arc->ShapePart[p];
                if (!part.Points || part.NumPoints < 0) part.NumPoints = 0;
                // Points ahead of the first part were not kept by the
                // reader; the starts count the points that are written.
                part.PartStart = static_cast<long>(points);
                points += static_cast<std::uint64_t>(part.NumPoints);
            }
            r.Type = arc->ShapeType;
            r.Parts = arc->NumParts;
            r.ContentBytes = 44 + 4 * static_cast<std::uint64_t>(arc->NumParts) + 16 * points;
            if (points > INT32_MAX || r.ContentBytes / 2 > INT32_MAX) {
                why = "record " + std::to_string(i + 1) + " is too large for a shapefile";
                return false;
            }
            r.Points = static_cast<long>(points);
            arc->NumPoints = r.Points;
            arc->ContentLength = static_cast<long>(r.ContentBytes / 2);
        }
        total += 8 + r.ContentBytes;
        if (total > kMaxFileBytes) {
            why = "the shapes need more than the " + std::to_string(kMaxFileBytes) +
                  " bytes a shapefile can hold";
            return false;
        }
        plan.push_back(r);
    }
    return true;
}

// Reads of a file from a descriptor through one buffer, for walking records
// front to back.
class FdReader {
  public:
    explicit FdReader(int fd) : fd_(fd), buffer_(kBlock) {}

    // `n` bytes at `offset` (n <= kBlock); false on a read error or when
    // the file ends first.
    bool Get(std::uint64_t offset, unsigned char* dst, size_t n) {
        if (offset < start_ || offset + n > start_ + held_) {
            start_ = offset;
            held_ = 0;
            while (held_ < n) {
                ssize_t k = pread(fd_, buffer_.data() + held_, kBlock - held_,
                                  static_cast<off_t>(start_ + held_));
                if (k < 0 && errno == EINTR) continue;
                if (k < 0) {
                    error_ = errno;
                    return false;
                }
                if (k == 0) return false;
                held_ += static_cast<size_t>(k);
            }
        }
        std::memcpy(dst, buffer_.data() + (offset - start_), n);
        return true;
    }
    int Error() const { return error_; }

  private:
    static constexpr size_t kBlock = 1 << 20;
    int fd_;
    std::vector<unsigned char> buffer_;
    std::uint64_t start_ = 0;
    size_t held_ = 0;
    int error_ = 0;
};

// The written main file as walked record by record.
struct Walked {
    unsigned char Header[kHeaderBytes] = {};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> Index;  // offset, content bytes
    std::vector<std::uint64_t> WrongLengths;                     // offsets of record headers
};

// Walks the main file of `size` bytes in `fd` against the plan; empty when
// every record is where and what it should be, else what is wrong.
std::string WalkMainFile(int fd, std::uint64_t size, const std::vector<RecordPlan>& plan,
                         Walked& w) {
    FdReader in(fd);
    auto cut = [&](const std::string& what) {
        return in.Error() ? what + ": " + std::strerror(in.Error()) : what + " is cut short";
    };
    if (!in.Get(0, w.Header, kHeaderBytes)) return cut("the header");
    if (LoadBE32(w.Header) != zrshp::kFileCode)
        return "the header does not start with the file code 9994";
    std::uint64_t at = kHeaderBytes;
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string which =
            "record " + std::to_string(i + 1) + " at byte " + std::to_string(at);
        unsigned char head[20];
        if (!in.Get(at, head, 12)) return cut(which);
        if (LoadBE32(head) != i + 1)
            return which + " has the record number " + std::to_string(LoadBE32(head));
        const long type = LoadLE32(head + 8);
        std::uint64_t content = 4;
        if (type == zrShapeArc || type == zrShapePolygon) {
            unsigned char counts[8];
            if (!in.Get(at + 8 + 36, counts, 8)) return cut(which);
            const zrshp::Counts n = zrshp::LoadCounts(counts);
            const long parts = n.Parts, points = n.Points;
            if (parts != plan[i].Parts || points != plan[i].Points)
                return which + " holds other counts than the shape read";
            content = 44 + 4 * static_cast<std::uint64_t>(parts) +
                      16 * static_cast<std::uint64_t>(points);
        } else if (type != zrShapeNull) {
            return which + " has the shape type " + std::to_string(type);
        }
        if (type != plan[i].Type) return which + " holds another type than the shape read";
        if (at + 8 + content > size) return which + " is cut short";
        if (2 * static_cast<std::uint64_t>(LoadBE32(head + 4)) != content)
            w.WrongLengths.push_back(at);
        w.Index.emplace_back(at, content);
        at += 8 + content;
    }
    if (at != size) return std::to_string(size - at) + " bytes follow the last record";
    return "";
}

bool PatchBE32(int fd, std::uint64_t offset, std::uint32_t value) {
    unsigned char b[4];
    StoreBE32(b, value);
    return pwrite(fd, b, 4, static_cast<off_t>(offset)) == 4;
}

// The system's reason why the file at `fd`, `size` bytes long, could not
// grow: the write that the shape writer could not make is tried again.
int ReasonWritingStopped(int fd, std::uint64_t size) {
    static const char zeros[4096] = {};
    if (pwrite(fd, zeros, sizeof zeros, static_cast<off_t>(size)) < 0) return errno;
    return 0;
}

// The writer's own word on whether every byte reached the file, from a
// library that keeps it; the read-back checks the bytes either way.
template <class Reader>
bool WriterSaysComplete(const Reader& reader) {
    if constexpr (requires { reader.GetWriteComplete(); })
        return reader.GetWriteComplete();
    else
        return true;
}

// A memory file for the main file of a target written in place, which
// cannot be read back.
struct Scratch {
    int Fd = -1;
    ~Scratch() {
        if (Fd >= 0) close(Fd);
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(Fd); }
};

// Streams `from` (open) into `out`; false with the reason in `out` or `why`.
bool CopyBytes(int from, const std::string& fromName, OutputFile& out, std::string& why) {
    std::vector<char> buf(1 << 20);
    for (;;) {
        ssize_t n = read(from, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read " + Quoted(fromName) + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        if (!out.Write(std::string_view(buf.data(), static_cast<size_t>(n)))) {
            why = out.Error();
            return false;
        }
    }
}

struct OpenInput {
    int Fd = -1;
    std::string Name;
    std::string To;
    ~OpenInput() {
        if (Fd >= 0) close(Fd);
    }
};

// Where the shape writer writes: the temporary file of `out`, or a memory
// file for a target written in place; false with the reason in `out`.
bool MainFileTarget(OutputFile& out, Scratch& scratch, int& fd, std::string& path) {
    fd = out.Descriptor();
    // The shape writer opens the file by this name, which reaches the file
    // created whatever its temporary name holds by then.
    path = out.DescriptorPath();
    if (!out.InPlace()) return true;
    scratch.Fd = memfd_create("zrimport-copy", MFD_CLOEXEC);
    if (scratch.Fd < 0) return out.Fail("no memory for the file", errno);
    fd = scratch.Fd;
    path = scratch.Path();
    return true;
}

// Writes the shapes through the library's writer and checks that exactly
// `expected` bytes arrived; false with the reason in `out`.
bool WriteWithLibrary(zrArcViewShapeReader& reader, std::uint64_t expected, int fd,
                      const std::string& path, OutputFile& out) {
    std::vector<char> name = CString(path);
    reader.WriteShapes(name.data());

    struct stat st {};
    if (fstat(fd, &st) != 0) return out.Fail("", errno);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < expected || !WriterSaysComplete(reader)) {
        const int err = ReasonWritingStopped(fd, size);
        return out.Fail(size < expected ? "the writing stopped after " + std::to_string(size) +
                                              " of " + std::to_string(expected) + " bytes"
                                        : "the shape writer could not finish the file",
                        err);
    }
    if (size > expected)
        return out.Fail("read back, it holds " + std::to_string(size) +
                            " bytes where the shapes need " + std::to_string(expected),
                        0);
    return true;
}

// Makes the header's file length and every record's content length give
// the bytes written, with a note for each kind of change; false with the
// reason in `out`.
bool SetLengths(int fd, const zrArcViewShapeReader& reader, std::uint64_t expected, Walked& walked,
                OutputFile& out, std::vector<std::string>& notes) {
    const std::uint32_t words = static_cast<std::uint32_t>(expected / 2);
    if (LoadBE32(walked.Header + 24) != words) {
        if (!PatchBE32(fd, 24, words)) return out.Fail("", errno);
        StoreBE32(walked.Header + 24, words);
    }
    if (reader.GetFileLength() != static_cast<long>(words))
        notes.push_back("note: the input's header gave a file length of " +
                        std::to_string(2 * static_cast<long long>(reader.GetFileLength())) +
                        " bytes; the copy's gives the " + std::to_string(expected) +
                        " bytes written");
    for (std::uint64_t at : walked.WrongLengths) {
        const auto it = std::find_if(walked.Index.begin(), walked.Index.end(),
                                     [&](const auto& e) { return e.first == at; });
        if (!PatchBE32(fd, at + 4, static_cast<std::uint32_t>(it->second / 2)))
            return out.Fail("", errno);
    }
    if (!walked.WrongLengths.empty())
        notes.push_back("note: " + std::to_string(walked.WrongLengths.size()) +
                        " record lengths set to the length of the content written");
    return true;
}

// Writes the main file through `out` and reads it back; empty on success.
std::string WriteMainFile(zrArcViewShapeReader& reader, const std::vector<RecordPlan>& plan,
                          std::uint64_t expected, OutputFile& out, Walked& walked,
                          std::vector<std::string>& notes) {
    Scratch scratch;
    int fd = -1;
    std::string path;
    if (!MainFileTarget(out, scratch, fd, path) ||
        !WriteWithLibrary(reader, expected, fd, path, out))
        return out.Error();
    std::string wrong = WalkMainFile(fd, expected, plan, walked);
    if (!wrong.empty()) {
        out.Fail("read back, " + wrong, 0);
        return out.Error();
    }
    if (!SetLengths(fd, reader, expected, walked, out, notes)) return out.Error();
    if (out.InPlace()) {
        std::string why;
        if (lseek(fd, 0, SEEK_SET) != 0 || !CopyBytes(fd, path, out, why)) {
            if (out.Error().empty()) out.Fail(why, 0);
            return out.Error();
        }
    }
    return "";
}

std::string IndexBytes(const Walked& walked) {
    std::string bytes(reinterpret_cast<const char*>(walked.Header), kHeaderBytes);
    const std::uint64_t total = kHeaderBytes + 8 * walked.Index.size();
    StoreBE32(reinterpret_cast<unsigned char*>(bytes.data()) + 24,
              static_cast<std::uint32_t>(total / 2));
    bytes.reserve(static_cast<size_t>(total));
    for (const auto& [offset, content] : walked.Index) {
        unsigned char e[8];
        StoreBE32(e, static_cast<std::uint32_t>(offset / 2));
        StoreBE32(e + 4, static_cast<std::uint32_t>(content / 2));
        bytes.append(reinterpret_cast<const char*>(e), sizeof e);
    }
    return bytes;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The header's type: the every-type reading keeps it apart from the kind of
// shapes it made (a polygon Z file holds polygon shapes).
long FileShapeType(const zrArcViewShapeReader& reader) {
    if (const auto* any = dynamic_cast<const zrArcViewAnyShapeReader*>(&reader);
        any && any->GetFileShapeType() != zrShapeNull)
        return any->GetFileShapeType();
    return reader.GetShapeType();
}

Outcome CheckCopiedType(const zrArcViewShapeReader& reader, const std::string& from) {
    const long type = FileShapeType(reader);
    if (type == zrShapeArc || type == zrShapePolygon) return {};
    return Fail(kExitFile, Quoted(from) + ": shape type " + std::to_string(type) + " (" +
                               zrShapeTypeName(type) +
                               ") is not copied; only polygon (5) and arc (3) files are; nothing "
                               "was written");
}

// The side files are opened first, so that one that cannot be read stops
// the copy before anything is written.
Outcome OpenSideFiles(const CopyFiles& files, std::vector<std::unique_ptr<OpenInput>>& sides) {
    for (const auto& [in, out] : files.Side) {
        auto side = std::make_unique<OpenInput>();
        side->Name = in;
        side->To = out;
        side->Fd = open(in.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (side->Fd < 0)
            return Fail(kExitFile, "cannot read " + Quoted(in) + ": " + std::strerror(errno));
        struct stat st {};
        if (fstat(side->Fd, &st) != 0 || !S_ISREG(st.st_mode))
            return Fail(kExitFile, Quoted(in) + " is not a regular file; nothing was written");
        int flags = fcntl(side->Fd, F_GETFL);
        if (flags >= 0) fcntl(side->Fd, F_SETFL, flags & ~O_NONBLOCK);
        sides.push_back(std::move(side));
    }
    return {};
}

// The output files of one copy, each finished before any is committed.
struct CopyOutputs {
    OutputFile Main;
    OutputFile Index;
    std::vector<std::unique_ptr<OutputFile>> Sides;  // in the order of the side inputs
    std::uint64_t MainBytes = 0;
    Walked MainRecords;
    std::string IndexBytes;
    std::vector<std::string> Notes;
};

// Writes and finishes the main file, its index and the side copies.
Outcome WriteOutputs(zrArcViewShapeReader& reader, const CopyFiles& files,
                     const std::vector<std::unique_ptr<OpenInput>>& sides, CopyOutputs& out) {
    std::vector<RecordPlan> plan;
    std::string why;
    if (!TidyShapes(reader, plan, out.MainBytes, why))
        return Fail(kExitFile, "cannot write " + Quoted(files.MainOut) + ": " + why);

    if (!out.Main.Open(files.MainOut)) return Fail(kExitFile, out.Main.Error());
    std::string error =
        WriteMainFile(reader, plan, out.MainBytes, out.Main, out.MainRecords, out.Notes);
    if (!error.empty()) return Fail(kExitFile, error);
    if (!out.Main.Finish()) return Fail(kExitFile, out.Main.Error());

    out.IndexBytes = IndexBytes(out.MainRecords);
    if (!out.Index.Open(files.IndexOut) || !out.Index.Write(out.IndexBytes) || !out.Index.Finish())
        return Fail(kExitFile, out.Index.Error());

    for (const auto& side : sides) {
        auto copy = std::make_unique<OutputFile>();
        if (!copy->Open(side->To)) return Fail(kExitFile, copy->Error());
        if (!CopyBytes(side->Fd, side->Name, *copy, why) || !copy->Finish())
            return Fail(kExitFile, copy->Error().empty() ? why : copy->Error());
        out.Sides.push_back(std::move(copy));
    }
    return {};
}

// Side files of an earlier copy that the input does not have would
// describe the new shapes wrongly: they go with the renames.
std::vector<std::string> StaleSideFiles(const std::string& outBase,
                                        const std::vector<std::unique_ptr<OpenInput>>& sides) {
    std::vector<std::string> stale;
    for (const char* ext : kSideExtensions) {
        for (const std::string& name : {outBase + "." + ext, outBase + "." + Upper(ext)}) {
            if (std::any_of(sides.begin(), sides.end(),
                            [&](const auto& s) { return s->To == name; }))
                continue;
            struct stat st {};
            if (lstat(name.c_str(), &st) == 0) stale.push_back(name);
        }
    }
    return stale;
}

// Puts every finished file in place and removes `stale`, as one set.
Outcome CommitOutputs(OutputSet& set, CopyOutputs& out, const std::vector<std::string>& stale) {
    std::vector<OutputFile*> all{&out.Main, &out.Index};
    for (const auto& copy : out.Sides) all.push_back(copy.get());
    if (!set.Commit(all, stale)) return Fail(kExitFile, set.Error());
    return {};
}

// What was written and verified.
std::string CopySummary(const zrArcViewShapeReader& reader, const CopyFiles& files,
                        const std::vector<std::unique_ptr<OpenInput>>& sides,
                        const CopyOutputs& out) {
    std::string line = files.MainOut + ": " + std::to_string(reader.GetNumShapes()) +
                       " shapes written and read back, " + std::to_string(out.MainBytes) +
                       " bytes; " + files.IndexOut + ": index of " +
                       std::to_string(out.MainRecords.Index.size()) + " records, " +
                       std::to_string(out.IndexBytes.size()) + " bytes";
    for (size_t i = 0; i < out.Sides.size(); ++i)
        line +=
            "; " + sides[i]->To + " copied, " + std::to_string(out.Sides[i]->Written()) + " bytes";
    return line;
}

}  // namespace

CopyFiles PlanCopy(const std::string& from, const std::string& to) {
    CopyFiles f;
    const std::string inBase = Base(from);
    f.MainOut = EndsWithShp(to) ? to : to + ".shp";
    const std::string outBase = Base(f.MainOut);
    // The side files take the case of the output's extension: OUT.SHP, OUT.SHX, OUT.DBF.
    const bool upper = f.MainOut.compare(f.MainOut.size() - 4, 4, ".SHP") == 0;
    const auto outName = [&](const std::string& ext) {
        return outBase + "." + (upper ? Upper(ext) : ext);
    };
    f.IndexOut = outName("shx");
    f.Inputs.push_back(from);
    const std::string index = Beside(inBase, "shx");
    if (!index.empty()) f.Inputs.push_back(index);
    f.Outputs = {f.MainOut, f.IndexOut};
    for (const char* ext : kSideExtensions) {
        const std::string in = Beside(inBase, ext);
        const std::string out = outName(ext);
        if (!in.empty()) {
            f.Side.emplace_back(in, out);
            f.Inputs.push_back(in);
        }
        f.Outputs.push_back(out);
    }
    return f;
}

Outcome CheckCopyPaths(const std::string& from, const std::string& to) {
    if (to.empty()) return Fail(kExitUsage, "copy needs the name of the file to write");
    struct stat st {};
    const std::string name = to.substr(to.rfind('/') + 1);
    if ((stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) || name.empty() ||
        Upper(name) == ".SHP")
        return Fail(kExitUsage,
                    "copy " + Quoted(from) + " to " + Quoted(to) + ": " + Quoted(to) +
                        " is a folder, not the name of a shapefile to write; give a name "
                        "such as 'out.shp'");
    const CopyFiles f = PlanCopy(from, to);
    for (const std::string& out : f.Outputs) {
        struct stat so {};
        if (stat(out.c_str(), &so) != 0) continue;
        for (const std::string& in : f.Inputs) {
            struct stat si {};
            if (stat(in.c_str(), &si) != 0 || !SameFile(so, si)) continue;
            const std::string how =
                out == in ? "" : " (the same file under another name, a symlink or a hard link)";
            return Fail(kExitUsage, "copy " + Quoted(from) + " to " + Quoted(to) + ": " +
                                        Quoted(out) + " is the input's " + Quoted(in) + how +
                                        "; nothing was written; give the copy another name");
        }
    }
    return {};
}

Outcome CopyShapefile(zrArcViewShapeReader& reader, const std::string& from, const std::string& to,
                      const CopyOptions& options) {
    if (Outcome checked = CheckCopyPaths(from, to); checked.Failed()) return checked;
    if (Outcome type = CheckCopiedType(reader, from); type.Failed()) return type;
    const CopyFiles files = PlanCopy(from, to);
    std::vector<std::unique_ptr<OpenInput>> sides;
    if (Outcome opened = OpenSideFiles(files, sides); opened.Failed()) return opened;
    // From here on the target set is this run's alone; what a stopped run
    // left of it is finished or removed first.
    OutputSet set;
    if (!set.Begin(SetKey(files.MainOut), files.Outputs, options.Wait, options.Waiting))
        return Fail(kExitFile, set.Error());
    const auto withSetNotes = [&set](Outcome outcome) {
        outcome.Notes.insert(outcome.Notes.begin(), set.Notes().begin(), set.Notes().end());
        return outcome;
    };
    CopyOutputs outputs;
    if (Outcome written = WriteOutputs(reader, files, sides, outputs); written.Failed())
        return withSetNotes(written);
    const std::vector<std::string> stale = StaleSideFiles(Base(files.MainOut), sides);
    if (Outcome committed = CommitOutputs(set, outputs, stale); committed.Failed())
        return withSetNotes(committed);

    Outcome done;
    done.Message = CopySummary(reader, files, sides, outputs);
    done.Notes = set.Notes();
    done.Notes.insert(done.Notes.end(), outputs.Notes.begin(), outputs.Notes.end());
    for (const std::string& r : stale)
        done.Notes.push_back("note: removed " + r + ", left by an earlier file");
    return done;
}

}  // namespace zrimport
