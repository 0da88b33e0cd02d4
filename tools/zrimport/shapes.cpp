/*
 * Reads a shapefile with the library's reader and judges how far the reading got. ReadShapefile
 * checks the path, loads the shapes, counts the records a second way with WalkRecords and compares
 * the two, which tells a broken file from one with only stray bytes at its end. Its results gather
 * in a ShapeFile, which StopText, TailWarning and UnusableReason turn into messages, so it has to
 * run before them. A bad path or header fails at once, while a reading that stopped midway is kept
 * in Stop for UnusableReason to refuse.
 */
#include "shapes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "outcome.h"
#include "shpload.h"

namespace zrimport {
namespace {

// Where the library's reading stopped, from the read status either reading
// sets; the record's place only when a whole record header starts there.
ReadStop StopOf(const zrArcViewShapeReader& reader, std::uint64_t size) {
    const zrShapeReadStatus& status = reader.GetReadStatus();
    ReadStop stop;
    if (status.Why == zrShapeReadStatus::Complete) return stop;
    stop.Stopped = true;
    // A negative offset from the reader counts as 0, since the cast would make it huge.
    stop.ByteOffset = static_cast<std::uint64_t>(std::max(0LL, status.ByteOffset));
    const bool wholeHeader = stop.ByteOffset + zrshp::kRecordHeaderSize <= size;
    // When the status has no number, the stop belongs to the record after those held: with 4
    // shapes read it is record 5.
    if (wholeHeader)
        stop.RecordNumber = status.RecordNumber > 0
                                ? static_cast<unsigned long>(status.RecordNumber)
                                : static_cast<unsigned long>(reader.GetNumShapes()) + 1;
    stop.Why = status.Text();
    return stop;
}

// A stop that is only a stray tail: the walk found every whole record and
// stopped where the reader did, at bytes that reach the end of the file
// without making a record.
StrayTail TailOf(const ShapeFile& file, long shapesRead) {
    StrayTail tail;
    const RecordWalk& walk = file.Walk;
    // The reader and the walk must agree on both the place and the number of records. Otherwise a
    // record that the walk found whole was not read, and the stop has to stay an error.
    if (!file.Stop.Stopped || walk.Complete || walk.StopOffset < zrshp::kHeaderSize ||
        walk.StopOffset != file.Stop.ByteOffset || walk.StopOffset >= file.Size ||
        static_cast<unsigned long>(shapesRead) != walk.Records)
        return tail;
    const std::uint64_t left = file.Size - walk.StopOffset;
    bool runsPast = false;
    if (left >= zrshp::kRecordHeaderSize) {
        std::ifstream in(file.Path, std::ios::binary);
        unsigned char header[zrshp::kRecordHeaderSize];
        in.seekg(static_cast<std::streamoff>(walk.StopOffset));
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return tail;
        const std::int32_t words = zrshp::LoadRecordHeader(header).Words;
        // With 20 bytes left, 12 can be content, so a length of 50 words (100 bytes) runs past the
        // end and the bytes count as a tail. The doubling is done in 64 bits and cannot overflow.
        runsPast =
            words >= 2 && 2 * static_cast<std::uint64_t>(words) > left - zrshp::kRecordHeaderSize;
    }
    // Fewer bytes than a header are a tail without further test. A header whose length is below 2
    // words, or would fit, leaves the stop as it was.
    if (left >= zrshp::kRecordHeaderSize && !runsPast) return tail;
    tail.Present = true;
    tail.ByteOffset = walk.StopOffset;
    tail.Bytes = left;
    tail.Records = walk.Records;
    return tail;
}

}  // namespace

std::string ShapeTypeLabel(long type) {
    return std::string(zrShapeTypeName(type)) + " (shape type " + std::to_string(type) + ")";
}

bool IsReadType(long type) { return zrShapeTypeIsKnown(type) && type != zrShapeNull; }

// ReadShapefile keeps its first reading for these two types and reads the others again.
bool IsArcOrPolygonType(long type) { return type == zrShapeArc || type == zrShapePolygon; }

std::string InputProblem(const std::string& path) {
    // Asked before opening, because opening a FIFO would wait for a writer and opening a device
    // may have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "cannot open '" + path + "': " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "'" + path + "' is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "'" + path + "' is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "'" + path + "' is a device, not a regular file";
    if (!S_ISREG(st.st_mode)) return "'" + path + "' is not a regular file";
    // O_NONBLOCK: should the name have become a FIFO meanwhile, opening it
    // returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot open '" + path + "': " + std::strerror(errno);
    struct stat opened {};
    // Asks about the file that was opened, not about the name, which may stand for something else
    // by now.
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    ::close(fd);
    if (!regular) return "'" + path + "' is not a regular file";
    return "";
}

// Steps from header to header by the lengths they give, without looking into the contents.
RecordWalk WalkRecords(const std::string& path) {
    RecordWalk walk;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size < 100) {
        if (fd >= 0) ::close(fd);
        walk.Stop = "the file header is cut short";
        return walk;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    // The record headers are read a block at a time: one read per block
    // instead of a seek and a read per record.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<unsigned char> block(kBlock);
    std::uint64_t blockAt = 0;
    std::size_t blockLength = 0;
    std::uint64_t at = 100;
    for (;;) {
        if (at == size) {
            walk.Complete = true;
            break;
        }
        // Set before the tests, so that a break below leaves it at the record that failed. It
        // tells nothing once Complete is set.
        walk.StopOffset = at;
        if (size - at < 8) {
            walk.Stop = "the record header is cut short by the end of the file";
            break;
        }
        // The 8 bytes must lie wholly in the block. A block read at 100 ends at 1048676, so a
        // header at 1048670 is not whole in it and the next block starts there.
        if (at < blockAt || at + 8 > blockAt + blockLength) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - at));
            std::size_t got = 0;
            // pread may give less than asked for, so it is repeated until the block is full, the
            // file ends or an error other than an interruption comes.
            while (got < want) {
                const ssize_t n = ::pread(fd, block.data() + got, want - got,
                                          static_cast<off_t>(at + got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            blockAt = at;
            blockLength = got;
            if (got < 8) {
                walk.Stop = "the record header cannot be read";
                break;
            }
        }
        const std::int32_t words =
            zrshp::LoadRecordHeader(block.data() + (at - blockAt)).Words;
        // Two words are the 4 bytes of the shape type, the least a record holds. Negative lengths
        // stop here too, before the cast to unsigned.
        if (words < 2) {
            walk.Stop = "the record's content length is " + std::to_string(words) +
                        (words == 1 ? " word" : " words");
            break;
        }
        const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(words);
        // Subtracting cannot go below zero, since at least 8 bytes are known to be left.
        if (bytes > size - at - 8) {
            walk.Stop = "the record's content (" + std::to_string(bytes) +
                        " bytes) runs past the end of the file";
            break;
        }
        // A content of 10 words takes the walk from 100 to 128: 8 bytes of header and 20 of
        // content.
        at += 8 + bytes;
        ++walk.Records;
    }
    ::close(fd);
    return walk;
}

ShapeCounts CountShapes(const zrArcViewShapeReader& reader) {
    ShapeCounts c;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        if (!shape) continue;
        if (shape->ShapeType == zrShapeNull) {
            ++c.Nulls;
        } else if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            // A multipoint is held as one part, but the format gives it none.
            if (!dynamic_cast<zrArcViewMultiPointShape*>(arc)) c.Parts += arc->NumParts;
            // Multipoints are counted here as well, since they pass the cast to an arc; only their
            // part is left out above.
            c.Points += arc->NumPoints;
        } else if (dynamic_cast<zrArcViewPointShape*>(shape)) {
            ++c.Points;
        }
        if (const zrArcViewMeasures* m = GetMeasures(shape)) {
            // Counts shapes, not the points that carry the values.
            if (m->HasZ()) ++c.WithZ;
            if (m->HasM()) ++c.WithM;
        }
    }
    return c;
}

Outcome ReadShapefile(const std::string& path, ShapeFile& file) {
    file.Path = path;
    std::string problem = InputProblem(path);
    if (!problem.empty()) return Fail(kExitFile, problem);
    std::error_code ec;
    file.Size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(kExitFile, "cannot read '" + path + "': " + ec.message());
    std::vector<char> name = CString(path);
    file.Reader.reset(CreateArcViewAnyShapeReader(name.data()));
    if (!file.Reader) return Fail(kExitFile, "out of memory");
    zrArcViewAnyShapeReader& reader = *file.Reader;
    // A read that ran out of memory says nothing of the file.
    const auto outOfMemory = [&] {
        return reader.GetReadStatus().Why == zrShapeReadStatus::NoMemory;
    };
    const Outcome noMemory = Fail(kExitFile, "cannot read '" + path + "': out of memory");
    reader.ReadShapes(nullptr);
    if (outOfMemory()) return noMemory;
    // Comes before the test of the size, so that a short file of another kind is called no
    // shapefile rather than one cut short.
    if (reader.GetFileCode() != zrshp::kFileCode)
        return Fail(kExitFile, "'" + path + "' is not a shapefile: it does not begin as a " +
                                   "shapefile's main file (.shp) does");
    if (file.Size < 100)
        return Fail(kExitFile, "'" + path + "' is not a shapefile (header cut short: " +
                                   std::to_string(file.Size) + " of 100 bytes)");
    file.Walk = WalkRecords(path);
    file.Type = reader.GetShapeType();
    if (IsArcOrPolygonType(file.Type)) {
        file.Stop = StopOf(reader, file.Size);
    } else if (IsReadType(file.Type)) {
        // The first reading's shapes are dropped before the second one, which fills the reader
        // anew. The status and the type are then taken from the second.
        reader.DeleteShapes();
        reader.ReadAnyShapes(nullptr);
        if (outOfMemory()) return noMemory;
        file.AnyType = true;
        file.Type = reader.GetFileShapeType();
        file.Stop = StopOf(reader, file.Size);
    }
    // Needs the walk, the stop and the number of shapes, so it comes after all three. A stray tail
    // clears the stop: UnusableReason then accepts the file, and TailWarning tells of the bytes.
    file.Tail = TailOf(file, reader.GetNumShapes());
    if (file.Tail.Present) file.Stop = {};
    file.Counts = CountShapes(reader);
    return {};
}

std::string StopText(const ShapeFile& file) {
    const ReadStop& s = file.Stop;
    const unsigned long read =
        file.Reader ? static_cast<unsigned long>(file.Reader->GetNumShapes()) : 0;
    const std::string where = s.RecordNumber > 0
                                  ? "at record " + std::to_string(s.RecordNumber) +
                                        " (byte offset " + std::to_string(s.ByteOffset) + ")"
                                  : "at byte offset " + std::to_string(s.ByteOffset);
    // The record at which reading stopped counts as one more than those read. With 3 read and a
    // walk that also broke off after 3, the text says "3 of at least 4 records read".
    const unsigned long atLeast = std::max(file.Walk.Records, read + 1);
    return "reading stopped " + where + ": " + s.Why + "; " + std::to_string(read) + " of " +
           (file.Walk.Complete ? "" : "at least ") + std::to_string(atLeast) + " records read";
}

std::string TailWarning(const ShapeFile& file) {
    const StrayTail& t = file.Tail;
    if (!t.Present) return "";
    return file.Path + ": " + std::to_string(t.Bytes) + (t.Bytes == 1 ? " byte" : " bytes") +
           " after the last whole record (byte offset " + std::to_string(t.ByteOffset) +
           " to the end of the file) " + (t.Bytes == 1 ? "is" : "are") + " not a record and " +
           (t.Bytes == 1 ? "was" : "were") + " left out; " + std::to_string(t.Records) +
           (t.Records == 1 ? " record" : " records") + " read";
}

Outcome UnusableReason(const ShapeFile& file) {
    const long type = file.Type;
    // The type is judged first, because ReadShapefile records no stop for a type that is not read.
    if (!IsReadType(type))
        return Fail(kExitFile,
                    file.Path + ": " + ShapeTypeLabel(type) + " files are not read by this tool");
    // A file that stopped midway is refused as a whole, even though the shapes before the stop
    // were read.
    if (file.Stop.Stopped)
        return Fail(kExitFile,
                    file.Path + ": " + ShapeTypeLabel(type) + " file: " + StopText(file));
    return {};
}

}  // namespace zrimport
