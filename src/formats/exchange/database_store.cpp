#include "formats/exchange/database_store.h"

#include <limits>

#include "base/fields.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "formats/exchange/sqlite_database.h"
#include "platform/error.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

using sqlite::Database;
using sqlite::Statement;

constexpr const char* schema[] = {
    ("CREATE TABLE tbHeader (DatasetName TEXT, DatasetType INTEGER, Title TEXT, Notes TEXT, Similarities INTEGER, "
     "MissingValue REAL, Binary INTEGER, nRows INTEGER, nCols INTEGER, nLevs INTEGER)"),
    "CREATE TABLE tbDims (Size INTEGER, ModeName TEXT, HasLabels INTEGER, Labels TEXT)",
    "CREATE TABLE tbData (Data BLOB)",
};

/// The order of the records of tbDims.
constexpr std::pair<Dimension, std::string DatabaseNotes::*> stored_dimensions[] = {
    {Dimension::columns, &DatabaseNotes::column_mode},
    {Dimension::rows, &DatabaseNotes::row_mode},
    {Dimension::matrices, &DatabaseNotes::matrix_mode},
};

/// Bars separate; a backslash protects a bar or a backslash.
std::string joined(tstrvec labels) {
    for (std::string& label : labels) label = replace_all(replace_all(label, "\\", "\\\\"), "|", "\\|");
    return getdelimitedtext(labels, "|");
}

tstrvec separated(std::string_view text) {
    tstrvec labels(text.empty() ? 0 : 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '|') {
            labels.append({});
            continue;
        }
        if (text[i] == '\\' && i + 1 < text.size() && is_one_of(text[i + 1], "|\\")) ++i;
        labels[labels.n()] += text[i];
    }
    return labels;
}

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

void require(bool holds) {
    if (!holds) throw Error("The database is incomplete.");
}

/// The table grows a matrix at a time, so a header that lies about its sizes allocates nothing.
void read_cells(Database& database, tsmat3& m, int nr, int nc, int nm) {
    require(nr >= 0 && nc >= 0 && nm >= 1);
    const std::size_t bytes = sizeof(float) * nr * nc;
    Statement data = database.prepare("SELECT Data FROM tbData ORDER BY rowid");
    for (int k = 1; k <= nm; ++k) {
        require(data.next_row() && data.blob(0).size() >= bytes);
        m.reallocsize(nr, nc, k);
        std::ranges::copy(data.blob(0).first(bytes), std::as_writable_bytes(m.level(k).cells()).begin());
    }
}

StoredDataset read_dataset(Database database) {
    StoredDataset stored;
    auto& [m, notes] = stored;
    Statement header = database.prepare("SELECT Title, Notes, Similarities, nRows, nCols, nLevs FROM tbHeader");
    require(header.next_row());
    m.title = header.text(0);
    m.comments = split_comma_text(header.text(1));
    if (header.integer(2) != 0) notes.proximity = Proximity::dissimilarity;
    read_cells(database, m, header.integer(3), header.integer(4), header.integer(5));

    Statement dimensions = database.prepare("SELECT ModeName, HasLabels, Labels FROM tbDims ORDER BY rowid");
    for (const auto& [d, mode] : stored_dimensions) {
        require(dimensions.next_row());
        notes.*mode = dimensions.text(0);
        if (dimensions.integer(1) != 0) m.labels(d) = separated(dimensions.text(2));
    }
    return stored;
}

}  // namespace

void savetsmat3(const tsmat3& m, std::string_view name, const DatabaseNotes& notes) {
    Database database = Database::in_memory();
    for (const char* table : schema) database.prepare(table).execute();
    write_header(database, m, name, notes.proximity);
    for (const auto& [d, mode] : stored_dimensions) write_dimension(database, m, d, notes.*mode);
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
    try {
        return read_dataset(Database::read_only(path));
    } catch (const Error&) {
        throw FileError("Problems loading " + path);
    }
}

}  // namespace kovalt
