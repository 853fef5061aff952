/*
 * Turns the bytes of a database file into a map of settings, or into a reason why that cannot be
 * done. ImageReader first takes the page sizes from the file header, on which the later offsets
 * rest, then walks the schema b-tree from page 1 to find the root of the settings table, then
 * walks that b-tree. Both walks share one path: walkPage finds the cells, payload gathers a cell's
 * bytes, record splits them into columns, and a callback judges the row. A failure is carried in
 * problem_, while the false and empty returns merely stop the work.
 */
#include "engine/store/settings_image.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The explicit length keeps the closing NUL, which is part of the 16-byte signature; built from
// the literal alone, the view would stop at 15.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kFileHeader = 100;
constexpr int kMaxDepth = 20;  // far deeper than any b-tree of a file this reader accepts

// The b-tree page types of the file format.
enum PageType : std::uint8_t {
    kIndexInterior = 0x02,
    kTableInterior = 0x05,
    kIndexLeaf = 0x0a,
    kTableLeaf = 0x0d,
};

// One column of a record: NULL, an integer, or text/blob bytes.
struct Column {
    // Real is only a marker: the eight bytes of a float are stepped over undecoded. `bytes` is
    // filled for Text and Blob alone.
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    std::int64_t integer = 0;
    std::string bytes;
};

class ImageReader {
public:
    // Keeps a view, not a copy, so the file's bytes must outlive the reader.
    explicit ImageReader(std::string_view file) : file_(file) {}

    SettingsImage read() {
        SettingsImage image;
        if (readHeader()) {
            // No root and no problem means a database without the table, which yields an empty map
            // and an empty reason.
            if (std::optional<std::uint32_t> root = settingsRoot()) readSettings(*root, image);
        }
        if (!problem_.empty()) {
            // A problem may turn up after some rows were stored, so the partial map is dropped: a
            // caller gets all the values or none.
            image.values.clear();
            image.problem = problem_;
        }
        return image;
    }

private:
    // Records the first problem; every read after it gives nothing.
    bool fail(std::string why) {
        // Keeping the first text lets an outer check report its own failure without hiding the
        // more exact one beneath it. The constant false lets bool functions return the call
        // directly.
        if (problem_.empty()) problem_ = std::move(why);
        return false;
    }

    // Big-endian read of up to four bytes. It checks no bounds, so each caller must first know
    // that the bytes lie inside the file.
    std::uint32_t be(std::size_t at, int bytes) const {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value =
                (value << 8) | static_cast<std::uint8_t>(file_[at + static_cast<std::size_t>(i)]);
        return value;
    }

    bool readHeader() {
        if (file_.size() < kFileHeader || file_.substr(0, kMagic.size()) != kMagic) {
            return fail("not an SQLite database");
        }
        const std::uint32_t size = be(16, 2);
        // The two-byte field cannot hold 65536, so the format writes that size as 1.
        pageSize_ = size == 1 ? 65536 : size;
        if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0) return fail("a bad page size");
        const std::uint32_t reserved = static_cast<std::uint8_t>(file_[20]);
        usable_ = pageSize_ - reserved;
        // The format's minimum, which also keeps the subtractions in payload() from wrapping below
        // zero. A 512-byte page may thus reserve at most 32 bytes.
        if (usable_ < 480) return fail("a bad page size");
        const std::uint32_t encoding = be(56, 4);
        if (encoding > 1) return fail("text that is not UTF-8");
        // Counted from the bytes present, rounding down, so that pageStart() never accepts a page
        // that is cut short.
        pageCount_ = file_.size() / pageSize_;
        return true;
    }

    // The offset of page `page`'s b-tree header, when the page is in the file.
    std::optional<std::size_t> pageStart(std::uint32_t page) {
        if (page == 0 || page > pageCount_) {
            fail("a page number outside the file");
            return std::nullopt;
        }
        return static_cast<std::size_t>(page - 1) * pageSize_;
    }

    // A varint of `in` at `at` (within a part that ends at `end`), moving `at` past it.
    std::optional<std::uint64_t> varint(std::string_view in, std::size_t& at, std::size_t end) {
        std::uint64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end) {
                fail("a cell that runs past its page");
                return std::nullopt;
            }
            const auto byte = static_cast<std::uint8_t>(in[at++]);
            // The ninth byte gives all eight of its bits, filling 64 (8 * 7 + 8). Earlier bytes
            // give seven, with the top bit meaning that more follow: 81 00 reads as 128.
            if (i == 8) return (value << 8) | byte;
            value = (value << 7) | (byte & 0x7f);
            if ((byte & 0x80) == 0) return value;
        }
        return value;
    }

    // The payload of a cell whose size varint starts at `at`, local part and overflow chain.
    std::optional<std::string> payload(std::size_t at, std::size_t pageEnd, bool tableLeaf) {
        const std::optional<std::uint64_t> size = varint(file_, at, pageEnd);
        if (!size) return std::nullopt;
        if (tableLeaf && !varint(file_, at, pageEnd)) return std::nullopt;  // the rowid
        // Bounds what the overflow chain may gather before any of it is copied.
        if (*size > file_.size()) {
            fail("a record larger than the file");
            return std::nullopt;
        }
        const std::uint64_t usable = usable_;
        // How much of a payload stays in the page is fixed by the format, and one byte off would
        // misplace the overflow page number. With 4096 usable bytes an index cell has maxLocal
        // 1002 and minLocal 489. A payload of 5000 keeps 489 + 4511 % 4092 = 908, leaving exactly
        // one full overflow page. One of 2000 would keep 2000, which is over the limit, so it
        // falls back to 489.
        const std::uint64_t maxLocal = tableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
        const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
        std::uint64_t local = *size;
        if (*size > maxLocal) {
            local = minLocal + (*size - minLocal) % (usable - 4);
            if (local > maxLocal) local = minLocal;
        }
        const bool overflows = local < *size;
        if (at + local + (overflows ? 4 : 0) > pageEnd) {
            fail("a cell that runs past its page");
            return std::nullopt;
        }
        std::string bytes(file_.substr(at, local));
        if (overflows && !readOverflow(be(at + local, 4), *size, bytes)) return std::nullopt;
        return bytes;
    }

    // Appends the overflow chain from `page` to `bytes` until it holds `size` bytes.
    bool readOverflow(std::uint32_t page, std::uint64_t size, std::string& bytes) {
        std::set<std::uint32_t> seen;
        while (bytes.size() < size) {
            const std::optional<std::size_t> start = pageStart(page);
            if (!start) return false;
            if (!seen.insert(page).second) return fail("an overflow chain that loops");
            // The first four bytes of an overflow page hold the next page's number, and the
            // reserved tail holds no payload. A chain that ends early leads to page 0, which
            // pageStart() refuses.
            const std::size_t take = std::min<std::uint64_t>(usable_ - 4, size - bytes.size());
            bytes.append(file_.substr(*start + 4, take));
            page = be(*start, 4);
        }
        return true;
    }

    // The columns of a record.
    std::optional<std::vector<Column>> record(std::string_view in) {
        std::size_t at = 0;
        const std::optional<std::uint64_t> headerSize = varint(in, at, in.size());
        // The header size counts its own varint, so a value below `at` is as wrong as one past the
        // record.
        if (!headerSize || *headerSize > in.size() || *headerSize < at) {
            fail("a damaged record");
            return std::nullopt;
        }
        std::vector<std::uint64_t> types;
        while (at < *headerSize) {
            const std::optional<std::uint64_t> type = varint(in, at, *headerSize);
            if (!type) return std::nullopt;
            types.push_back(*type);
        }
        // The column bodies follow the header in the order of their types, and readColumn() moves
        // `body` past each one.
        std::size_t body = *headerSize;
        std::vector<Column> columns;
        for (const std::uint64_t type : types) {
            std::optional<Column> column = readColumn(in, type, body);
            if (!column) return std::nullopt;
            columns.push_back(std::move(*column));
        }
        return columns;
    }

    std::optional<Column> readColumn(std::string_view in, std::uint64_t type, std::size_t& at) {
        // Indexed by serial type: 5 takes six bytes, and 6 and 7 take eight. Types 8 and 9 are the
        // constants 0 and 1 and have no body.
        static constexpr int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8, 8};
        Column column;
        std::uint64_t length = 0;
        if (type >= 1 && type <= 7) {
            length = static_cast<std::uint64_t>(kIntegerBytes[type]);
            column.kind = type == 7 ? Column::Kind::Real : Column::Kind::Integer;
        } else if (type == 8 || type == 9) {
            column.kind = Column::Kind::Integer;
            column.integer = type == 9 ? 1 : 0;
        } else if (type >= 12) {
            // Even types are blobs and odd ones text, so 29 is text of (29 - 12) / 2 = 8 bytes.
            length = (type - 12) / 2;
            column.kind = type % 2 == 0 ? Column::Kind::Blob : Column::Kind::Text;
        } else if (type != 0) {
            fail("a damaged record");
            return std::nullopt;
        }
        // Written as a subtraction because `at + length` could wrap for a huge type. `at` never
        // passes the end, since it starts within the record and moves only by checked lengths.
        if (length > in.size() - at) {
            fail("a damaged record");
            return std::nullopt;
        }
        if (column.kind == Column::Kind::Integer && length > 0) {
            std::uint64_t bits = 0;
            for (std::uint64_t i = 0; i < length; ++i)
                bits = (bits << 8) | static_cast<std::uint8_t>(in[at + i]);
            // The bytes ff 38 give 0xff38 and 48 unused bits; shifted up and back down, they
            // become -200.
            const int unused = 64 - static_cast<int>(length) * 8;
            // Sign-extends the big-endian two's complement value.
            column.integer = static_cast<std::int64_t>(bits << unused) >> unused;
        } else if (column.kind == Column::Kind::Text || column.kind == Column::Kind::Blob) {
            column.bytes = std::string(in.substr(at, length));
        }
        at += length;
        return column;
    }

    // Calls `onRecord` with the payload of every record of the b-tree at `root`, interior
    // cells' keys included (an index b-tree keeps keys there too).
    bool walk(std::uint32_t root, bool table,
              const std::function<bool(std::string_view)>& onRecord) {
        // Shared by the whole walk, so a page reached twice from different parents is refused too,
        // not just a true cycle.
        std::set<std::uint32_t> seen;
        return walkPage(root, table, 0, seen, onRecord);
    }

    // Visits one page and, through recursion, those below it, in key order. False means that a
    // problem is already recorded or that onRecord stopped the walk.
    bool walkPage(std::uint32_t page, bool table, int depth, std::set<std::uint32_t>& seen,
                  const std::function<bool(std::string_view)>& onRecord) {
        const std::optional<std::size_t> start = pageStart(page);
        if (!start) return false;
        if (depth > kMaxDepth || !seen.insert(page).second) return fail("a b-tree that loops");
        // Page 1 begins with the file header, so its b-tree header comes 100 bytes in.
        const std::size_t header = *start + (page == 1 ? kFileHeader : 0);
        const std::size_t end = *start + pageSize_;
        const auto type = static_cast<std::uint8_t>(file_[header]);
        const bool leaf = type == kTableLeaf || type == kIndexLeaf;
        const bool isTable = type == kTableLeaf || type == kTableInterior;
        if ((!leaf && type != kTableInterior && type != kIndexInterior) || isTable != table) {
            return fail(table ? "a damaged schema" : "a settings table that is not WITHOUT ROWID");
        }
        const std::size_t cells = be(header + 3, 2);
        const std::size_t pointers = header + (leaf ? 8 : 12);
        if (pointers + cells * 2 > end) return fail("a page with more cells than room");
        for (std::size_t i = 0; i < cells; ++i) {
            // Cell offsets count from the start of the page, not from the b-tree header, on page 1
            // as well.
            const std::size_t cell = *start + be(pointers + i * 2, 2);
            // The four bytes asked for here cover the child page number read next from an interior
            // cell.
            if (cell < pointers || cell + 4 > end) return fail("a cell outside its page");
            if (!leaf && !walkPage(be(cell, 4), table, depth + 1, seen, onRecord)) return false;
            // Interior cells of a table b-tree hold just a child and a rowid, so they have no
            // record to hand on.
            if (leaf || !table) {
                const std::optional<std::string> bytes =
                    payload(leaf ? cell : cell + 4, end, leaf && table);
                if (!bytes || !onRecord(*bytes)) return false;
            }
        }
        // The child to the right of the last cell is kept in the page header, not in a cell.
        return leaf || walkPage(be(header + 8, 4), table, depth + 1, seen, onRecord);
    }

    // The root page of the settings table; nothing when the file has none (a store never
    // written) or on a problem.
    std::optional<std::uint32_t> settingsRoot() {
        std::optional<std::uint32_t> root;
        // The schema table is always rooted at page 1. The walk's result can be ignored because
        // problem_ tells a failure from a missing table.
        walk(1, true, [&](std::string_view bytes) {
            std::optional<std::vector<Column>> columns = record(bytes);
            if (!columns) return false;
            if (columns->size() < 5) return fail("a damaged schema");
            const std::vector<Column>& row = *columns;
            // Column 0 is the object's type, 1 its name and 3 its root page. Returning true passes
            // over other objects and goes on.
            if (row[0].bytes != "table" || row[1].bytes != "settings") return true;
            if (row[3].kind != Column::Kind::Integer || row[3].integer <= 0 ||
                row[3].integer > std::numeric_limits<std::uint32_t>::max()) {
                return fail("a damaged schema");
            }
            root = static_cast<std::uint32_t>(row[3].integer);
            return true;
        });
        if (!problem_.empty()) return std::nullopt;
        return root;
    }

    void readSettings(std::uint32_t root, SettingsImage& image) {
        walk(root, false, [&](std::string_view bytes) {
            std::optional<std::vector<Column>> columns = record(bytes);
            if (!columns) return false;
            // A WITHOUT ROWID table is stored as an index b-tree whose records hold the whole row,
            // key first.
            if (columns->size() != 2 || (*columns)[0].kind != Column::Kind::Text) {
                return fail("a settings row that is not a key and a value");
            }
            const Column& value = (*columns)[1];
            // The range is tested on the 64-bit value, so the cast below cannot truncate:
            // 2147483648 is refused, not turned negative.
            if (value.kind != Column::Kind::Integer ||
                value.integer < std::numeric_limits<std::int32_t>::min() ||
                value.integer > std::numeric_limits<std::int32_t>::max()) {
                return fail("a stored value that is not a 32-bit integer");
            }
            image.values[(*columns)[0].bytes] = static_cast<std::int32_t>(value.integer);
            return true;
        });
    }

    std::string_view file_;
    std::uint32_t pageSize_ = 0;
    // Page size less the reserved tail; the split between local and overflow bytes is worked out
    // from this, while page offsets use pageSize_.
    std::uint32_t usable_ = 0;
    std::size_t pageCount_ = 0;
    std::string problem_;
};

}  // namespace

// The result owns copies of its keys, so `file` is needed only during the call.
SettingsImage readSettingsImage(std::string_view file) {
    return ImageReader(file).read();
}

}  // namespace engine
