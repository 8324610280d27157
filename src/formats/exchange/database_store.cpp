#include "formats/exchange/database_store.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/fields.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/long_labels.h"
#include "formats/exchange/sqlite_database.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "storage/header.h"

namespace kovalt {
namespace {

using sqlite::Database;
using sqlite::Statement;

struct Table {
    const char* name;
    const char* columns;
};

constexpr Table tables[] = {
    {"tbHeader",
     "DatasetName TEXT, DatasetType INTEGER, Title TEXT, Notes TEXT, Similarities INTEGER, MissingValue REAL, "
     "Binary INTEGER, nRows INTEGER, nCols INTEGER, nLevs INTEGER"},
    {"tbDims", "Size INTEGER, ModeName TEXT, HasLabels INTEGER, Labels TEXT"},
    {"tbData", "Data BLOB"},
};

struct StoredDimension {
    Dimension d;
    std::string DatabaseNotes::*mode;
    const char* name;
};

/// The order of the records of tbDims.
constexpr StoredDimension stored_dimensions[] = {
    {Dimension::columns, &DatabaseNotes::column_mode, "columns"},
    {Dimension::rows, &DatabaseNotes::row_mode, "rows"},
    {Dimension::matrices, &DatabaseNotes::matrix_mode, "matrices"},
};

/// Bars separate; a backslash protects a bar or a backslash.
std::string joined(tstrvec labels) {
    for (std::string& label : labels) label = replace_all(replace_all(label, "\\", "\\\\"), "|", "\\|");
    return getdelimitedtext(labels, "|");
}

/// Splits what joined made, a piece of it at a time. Each label is cut as every reader cuts labels, the first `most`
/// are kept and the others only counted, so that a text of any length takes no more memory than the labels kept.
class LabelSplitter {
public:
    explicit LabelSplitter(int most) : most_(most) {}

    void add(std::string_view piece) {
        if (!piece.empty()) any_ = true;
        for (const char c : piece) {
            if (std::exchange(escaped_, false)) {
                if (c == '|' || c == '\\') {
                    put(c);
                    continue;
                }
                put('\\');
            }
            if (c == '|') {
                end_label();
            } else if (c == '\\') {
                escaped_ = true;
            } else {
                put(c);
            }
        }
    }

    /// Of all the text; none for an empty one.
    std::int64_t count() {
        if (std::exchange(any_, false)) {
            if (std::exchange(escaped_, false)) put('\\');
            end_label();
        }
        return count_;
    }
    tstrvec& labels() { return labels_; }

private:
    /// The bytes of UTF-8 that hold longest_held_label characters of any kind.
    static constexpr std::size_t longest_label_bytes = 4 * std::size_t{longest_held_label};

    void put(char c) {
        if (label_.size() < longest_label_bytes) label_ += c;
    }
    void end_label() {
        if (++count_ <= most_) labels_.append(std::string(kept_of(label_)));
        label_.clear();
    }

    int most_;
    tstrvec labels_;
    std::string label_;
    std::int64_t count_ = 0;
    bool any_ = false;
    bool escaped_ = false;
};

void write_header(Database& database, const tmat& m, std::string_view name, Proximity proximity) {
    constexpr int generic_type = 1;
    constexpr int not_binary = 0;
    constexpr double missing_value = std::numeric_limits<float>::max();
    database.prepare("INSERT INTO tbHeader VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .execute(BaseFileName(name), generic_type, m.title, comma_text(m.comments), static_cast<int>(proximity),
                 missing_value, not_binary, m.nr(), m.nc(), m.nm());
}

void write_dimension(Database& database, const tmat& m, Dimension d, const std::string& mode) {
    if (m.labels(d).hasval()) {
        database.prepare("INSERT INTO tbDims VALUES (?, ?, 1, ?)").execute(m.size(d), mode, joined(m.labels(d)));
    } else {
        database.prepare("INSERT INTO tbDims VALUES (?, ?, 0, NULL)").execute(m.size(d), mode);
    }
}

// A database from outside is read as one that anybody may have made to do harm. Its three tables must be ordinary
// tables of their own columns: a view, a virtual table or a generated column of the same name would run a query of
// its maker's, of any length and size, as it is read. Every size is held against what the file holds before anything
// is allocated for it, and a text or blob of any length is read a piece at a time.

[[noreturn]] void reject(const std::string& problem) { throw Error(problem); }

/// The names of the table's columns.
std::vector<std::string> column_names(const Table& table) {
    std::vector<std::string> names = split(table.columns, ',');
    for (std::string& name : names) name = Trim(name).substr(0, Trim(name).find(' '));
    return names;
}

void require_tables(Database& database) {
    Statement entries = database.prepare(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND rootpage > 0 AND name = ? COLLATE NOCASE");
    Statement columns = database.prepare("SELECT name, hidden FROM pragma_table_xinfo(?)");
    for (const Table& table : tables) {
        const std::vector<std::string> expected = column_names(table);
        bool ordinary = entries.with(table.name).next_row() && entries.integer(0) == 1;
        std::size_t found = 0;
        for (columns.with(table.name); ordinary && columns.next_row(); ++found) {
            const std::string name = columns.text(0);
            ordinary = columns.integer(1) == 0 && std::ranges::any_of(expected, [&](const std::string& column) {
                           return EqualNoCase(column, name);
                       });
        }
        if (!ordinary || found != expected.size())
            reject(fmt::format("it has no table {} of the expected columns.", table.name));
    }
}

int size_in_header(const Statement& header, int column, const char* dimension, int least) {
    if (!header.is_integer(column)) reject(fmt::format("tbHeader gives no number of {}.", dimension));
    const std::int64_t size = header.integer(column);
    if (size < least || size > std::numeric_limits<int>::max())
        reject(fmt::format("tbHeader announces {} {}, which no dataset can have.", size, dimension));
    return static_cast<int>(size);
}

struct DimensionRecord {
    std::int64_t rowid;
    bool labelled;
    /// A text, which is in the database's encoding; a blob holds UTF-8 bytes as they are.
    bool text;
};

/// How the database's texts are encoded, which its header says. SQLite hands texts read by statements over as UTF-8,
/// but a field read through a blob handle comes as the file holds it.
Encoding text_encoding(const Database& database) {
    const std::optional<std::uint32_t> field = database.text_encoding_field();
    switch (field.value_or(0)) {
        // A file in which no table was ever made has no encoding yet, and reads as UTF-8.
        case 0:
        case 1: return Encoding::utf8;
        case 2: return Encoding::utf16le;
        case 3: return Encoding::utf16be;
        default:
            reject(
                fmt::format("its header gives its texts an encoding numbered {}, which is none of UTF-8 (1), "
                            "UTF-16le (2) and UTF-16be (3).",
                            *field));
    }
}

/// The dimensions' records, in the order of stored_dimensions, each with the size that the header gives it. What is
/// odd in a record but can be read is added to `odd`, for the user to hear once the whole dataset is read.
std::vector<DimensionRecord> read_dimensions(Database& database, std::span<const int> sizes, DatabaseNotes& notes,
                                             std::vector<std::string>& odd) {
    std::vector<DimensionRecord> records;
    Statement dimensions = database.prepare(
        "SELECT rowid, Size, ModeName, typeof(HasLabels) IN ('integer', 'real') AND HasLabels != 0, "
        "typeof(HasLabels) IN ('integer', 'real'), quote(HasLabels), typeof(Labels) FROM tbDims ORDER BY rowid");
    for (const auto& [d, mode, name] : stored_dimensions) {
        const int size = sizes[records.size()];
        if (!dimensions.next_row()) reject(fmt::format("tbDims has no record of the {}.", name));
        if (!dimensions.is_integer(1) || dimensions.integer(1) != size)
            reject(fmt::format("tbDims does not give the {} {} that tbHeader announces.", size, name));
        notes.*mode = dimensions.text(2);
        const bool says_labelled = dimensions.integer(3) != 0, says_by_number = dimensions.integer(4) != 0;
        const std::string type = dimensions.text(6);
        // A flag that is no number, as the text 'True', says nothing: the labels field itself tells.
        const bool labelled = type != "null" && (says_labelled || !says_by_number);
        if (labelled && type != "text" && type != "blob")
            reject(fmt::format("the labels of the {} in tbDims are not text.", name));
        if (says_labelled && type == "null") {
            odd.push_back(
                fmt::format("tbDims says that the {} have labels, but holds none; they are shown without.", name));
        } else if (!says_by_number && labelled) {
            odd.push_back(
                fmt::format("tbDims says whether the {} have labels as {}, not as 1 or 0; the labels that "
                            "it holds are shown.",
                            name, dimensions.text(5)));
        }
        records.push_back({dimensions.integer(0), labelled, type == "text"});
    }
    return records;
}

void read_labels(Database& database, tmat& m, const StoredDimension& dimension, std::int64_t rowid, Encoding encoding) {
    // Even, so that a piece of UTF-16 ends after a whole unit.
    constexpr std::int64_t piece_size = 1 << 20;
    const sqlite::Blob field = database.open_blob("tbDims", "Labels", rowid);
    const int size = m.size(dimension.d);
    LabelSplitter labels(size);
    std::string piece, held_over;
    for (std::int64_t offset = 0; offset < field.size(); offset += piece_size) {
        checkpoint();
        piece.resize(std::min(piece_size, field.size() - offset));
        field.read(offset, std::as_writable_bytes(std::span(piece)));
        if (encoding == Encoding::utf8) {
            labels.add(piece);
            continue;
        }
        // The first unit of a pair that the piece cuts waits for the second.
        piece.insert(0, std::exchange(held_over, {}));
        const bool more = offset + piece_size < field.size();
        if (more && piece.size() >= 2) {
            const std::size_t high = encoding == Encoding::utf16le ? piece.size() - 1 : piece.size() - 2;
            if ((static_cast<unsigned char>(piece[high]) & 0xFC) == 0xD8) {
                held_over = piece.substr(piece.size() - 2);
                piece.resize(piece.size() - 2);
            }
        }
        labels.add(decode(piece, encoding));
    }
    if (const std::int64_t count = labels.count(); count != 0 && count != size)
        reject(fmt::format("tbDims holds {} labels for {} {}.", count, size, dimension.name));
    m.labels(dimension.d) = std::move(labels.labels());
}

/// Whether a field of that many bytes holds the cells of an nr x nc matrix.
bool holds_cells(std::int64_t bytes, int nr, int nc) {
    return nr == 0 || nc == 0 || bytes / (std::int64_t{sizeof(float)} * nc) >= nr;
}

/// The first nm records of tbData, each holding a matrix's cells; where these are none, no side beyond what the
/// other readers believe without cells.
std::vector<std::int64_t> data_records(Database& database, int nr, int nc, int nm) {
    const auto too_short = [&] {
        reject(fmt::format("tbData is too short for the {} x {} x {} cells that tbHeader announces.", nr, nc, nm));
    };
    if ((nr == 0 || nc == 0) && std::max({nr, nc, nm}) > largest_unbacked_size) too_short();
    std::vector<std::int64_t> rowids;
    Statement records = database.prepare("SELECT rowid, typeof(Data) IN ('blob', 'text') FROM tbData ORDER BY rowid");
    std::optional<sqlite::Blob> cells;
    while (std::ssize(rowids) < nm && records.next_row()) {
        const std::int64_t rowid = records.integer(0);
        std::int64_t bytes = 0;
        if (records.integer(1) != 0) {
            if (cells) {
                cells->move_to(rowid);
            } else {
                cells = database.open_blob("tbData", "Data", rowid);
            }
            bytes = cells->size();
        }
        if (!holds_cells(bytes, nr, nc)) too_short();
        rowids.push_back(rowid);
    }
    if (std::ssize(rowids) < nm) too_short();
    return rowids;
}

void read_cells(Database& database, tsmat3& m, std::span<const std::int64_t> rowids) {
    if (m.nr() == 0 || m.nc() == 0) return;
    constexpr std::size_t piece_size = std::size_t{1} << 26;
    sqlite::Blob cells = database.open_blob("tbData", "Data", rowids.front());
    for (int k = 1; k <= m.nm(); ++k) {
        cells.move_to(rowids[k - 1]);
        const std::span<std::byte> level = std::as_writable_bytes(m.level(k).cells());
        for (std::size_t offset = 0; offset < level.size(); offset += piece_size) {
            checkpoint();
            cells.read(static_cast<std::int64_t>(offset),
                       level.subspan(offset, std::min(piece_size, level.size() - offset)));
        }
    }
}

/// What is odd but readable goes to `odd`.
StoredDataset read_dataset(Database& database, std::vector<std::string>& odd) {
    database.require_intact();
    require_tables(database);
    const Encoding encoding = text_encoding(database);
    StoredDataset stored;
    auto& [m, notes] = stored;
    Statement header = database.prepare("SELECT Title, Notes, Similarities, nRows, nCols, nLevs FROM tbHeader");
    if (!header.next_row()) reject("tbHeader is empty.");
    m.title = header.text(0);
    m.comments = split_comma_text(header.text(1));
    if (header.integer(2) != 0) notes.proximity = Proximity::dissimilarity;
    const int nr = size_in_header(header, 3, "rows", 0);
    const int nc = size_in_header(header, 4, "columns", 0);
    const int nm = size_in_header(header, 5, "matrices", 1);
    const std::vector<DimensionRecord> dimensions = read_dimensions(database, std::array{nc, nr, nm}, notes, odd);
    const std::vector<std::int64_t> rowids = data_records(database, nr, nc, nm);

    m.reallocsize(nr, nc, nm);
    read_cells(database, m, rowids);
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
        if (dimensions[d].labelled) {
            read_labels(database, m, stored_dimensions[d], dimensions[d].rowid,
                        dimensions[d].text ? encoding : Encoding::utf8);
        }
    }
    return stored;
}

}  // namespace

void savetsmat3(const tsmat3& m, std::string_view name, const DatabaseNotes& notes) {
    Database database = Database::in_memory();
    for (const auto& [table, columns] : tables)
        database.prepare(fmt::format("CREATE TABLE {} ({})", table, columns).c_str()).execute();
    write_header(database, m, name, notes.proximity);
    for (const auto& [d, mode, _] : stored_dimensions) write_dimension(database, m, d, notes.*mode);
    Statement data = database.prepare("INSERT INTO tbData VALUES (?)");
    for (int k = 1; k <= m.nm(); ++k) {
        const std::span<const std::byte> cells = std::as_bytes(m.level(k).cells());
        data.execute(sqlite::ZeroBlob{static_cast<std::int64_t>(cells.size())});
        database.write_blob("tbData", "Data", database.last_rowid(), cells);
    }
    database.save_as(DatabaseFileName(name));
}

StoredDataset loadtsmat3(std::string_view name) {
    const std::string path = DatabaseFileName(name);
    const WaitingMessage waiting("Loading " + path);
    // The file alone is read. In WAL mode, changes not yet moved into it stand in a log beside it, which may be
    // anybody's: they are left out, and the user hears so.
    std::string unread;
    const auto told = [&](std::string_view problem) {
        return FileError(fmt::format("Problems loading {}: {}{}", path, problem, unread.empty() ? "" : " " + unread));
    };
    try {
        // Where the file system keeps no locks, a commit of another program may come while the file is read, and
        // what was read may mix two commits: it is read again.
        for (;;) {
            Database database = Database::read_only(path);
            unread.clear();
            if (const std::optional<std::string>& log = database.unread_log()) {
                constexpr std::string_view suffix = "-wal";
                const std::string beside = log->substr(0, log->size() - suffix.size());
                unread = fmt::format("{} beside {} is not read: changes to the database that it holds are left out.",
                                     *log, beside);
            }
            // Two commits mixed may show damage that neither has.
            std::optional<StoredDataset> stored;
            std::vector<std::string> odd;
            try {
                stored = read_dataset(database, odd);
            } catch (const Error&) {
                if (database.unchanged_since_read()) throw;
            }
            if (!stored || !database.unchanged_since_read()) {
                checkpoint();
                continue;
            }
            for (const std::string& problem : odd)
                warn_about_data(fmt::format("Problems loading {}: {}", path, problem));
            if (!unread.empty()) warn_about_data(unread);
            return *std::move(stored);
        }
    } catch (const sqlite::Failure& failure) {
        throw told(failure.problem());
    } catch (const Error& problem) {
        throw told(problem.what());
    }
}

}  // namespace kovalt
