/*
 * Flattens the matrices of a dataset into one table of records and keeps beside it the list of
 * record numbers that pass the current filter. load() fills parallel vectors, one entry per record
 * in matrix_of_ and row_of_ and one run of floats in cells_. filter() and clear_filter() change
 * nothing but passing_, which save() and copy_text() then walk. Values are reached through
 * number() and text(), also by the filter, which sees a record through a small adapter.
 */
#include "datasetops/filter/dataset_records.h"

#include <numeric>

#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/ufile.h"

namespace kovalt {
namespace {

// Indexes into fields_, so the order must be that of the list load() sets up, and the count must
// equal fixed_fields.
enum Fixed { id, matlabel, matnum, rowlabel, rownum };

// Binds a table and a record number for RowFilter. It holds a reference, so it must not outlive
// the table; filter() makes one per test.
class Record final : public FilterRecord {
public:
    Record(const DatasetRecords& table, int record) : table_(table), record_(record) {}
    double number(int field) const override { return table_.number(record_, field); }
    std::string_view text(int field) const override { return table_.text(record_, field); }

private:
    const DatasetRecords& table_;
    int record_;
};

}  // namespace

void DatasetRecords::load(std::string_view dataset,
                          const std::function<void(std::int64_t done, std::int64_t total)>& progress) {
    // Opened before the table is cleared, so a dataset that cannot be opened leaves the old
    // records in place.
    tsmatds data = open_dataset(dataset);
    *this = {};
    nc_ = data.nc();
    nm_ = data.nm();
    // Labels are spelt out once, so that a record's text is a view of them.
    for (int i = 1; i <= data.nr(); ++i) row_labels_.push_back(data.rdvn.labelget(i));
    for (int k = 1; k <= nm_; ++k) matrix_labels_.push_back(data.mdvn.labelget(k));
    fields_ = {{"ID", FieldType::integer},
               {"MATLABEL", FieldType::text},
               {"MATNUM", FieldType::integer},
               {"ROWLABEL", FieldType::text},
               {"ROWNUM", FieldType::integer}};
    for (int j = 1; j <= nc_; ++j) {
        std::string name = data.cdvn.hasval() ? data.cdvn.labelget(j) : "Col" + std::to_string(j);
        if (EqualNoCase(name, "ID")) name = "UserID";
        // Compares with the fixed fields and the columns taken so far, so the first of two equal
        // names wins and a column labelled RowNum is dropped.
        if (std::ranges::any_of(fields_, [&](const FilterField& field) { return EqualNoCase(field.name, name); })) {
            ShowMessage(fmt::format("{}: another field has this name, so the column is left out.", name));
            continue;
        }
        fields_.push_back({name, FieldType::single});
        // fields_ and columns_ grow together: field fixed_fields + n is dataset column
        // columns_[n], counted from 1.
        columns_.push_back(j);
    }
    // Widened before multiplying, so that the product is not formed in int.
    const std::int64_t total = std::int64_t{nm_} * data.nr();
    const auto records = static_cast<std::size_t>(total);
    matrix_of_.reserve(records);
    row_of_.reserve(records);
    passing_.reserve(records);
    cells_.reserve(records * columns_.size());
    // The rows go from the file straight into the table, without a copy of the whole matrix.
    ufile& file = data.ds.infile();
    const bool every_column = std::ssize(columns_) == nc_;
    std::vector<float> row(static_cast<std::size_t>(nc_));
    for (int k = 1; k <= nm_; ++k) {
        file.seekmatrix(k);
        for (int i = 1; i <= data.nr(); ++i) {
            // Comes before a row is read, so a stop leaves the vectors equally long. With 2500
            // records it runs at 0, 1000 and 2000.
            if (record_count() % 1000 == 0) {
                if (progress) progress(record_count(), total);
                checkpoint(record_count(), total);
            }
            file.loadtyped<float>(row);
            matrix_of_.push_back(k);
            row_of_.push_back(i);
            if (every_column) {
                cells_.insert(cells_.end(), row.begin(), row.end());
            } else {
                for (const int j : columns_) cells_.push_back(row[j - 1]);
            }
            // matrix_of_ has already grown by this record, hence the minus one.
            passing_.push_back(record_count() - 1);
        }
    }
}

void DatasetRecords::filter(std::string_view expression) {
    // Parsed before anything changes; an error thrown here leaves passing_ alone.
    const RowFilter condition(expression, fields_);
    std::vector<int> passing;
    // Tests the whole table and not just the records passing now, so a new filter replaces the
    // last one and does not narrow it.
    for (int r = 0; r < record_count(); ++r)
        if (condition.passes(Record(*this, r))) passing.push_back(r);
    passing_ = std::move(passing);
}

void DatasetRecords::clear_filter() {
    passing_.resize(record_count());
    std::iota(passing_.begin(), passing_.end(), 0);
}

double DatasetRecords::number(int record, int field) const {
    switch (field) {
        case id: return record + 1;
        case matnum: return matrix_of_[record];
        case rownum: return row_of_[record];
        case matlabel:
        case rowlabel: return missing;
        // Cells lie record by record. With 2 column fields, field 6 of record 3 is cell 3 * 2 + 6
        // - 5 = 7.
        default: return cells_[static_cast<std::size_t>(record) * columns_.size() + field - fixed_fields];
    }
}

std::string_view DatasetRecords::text(int record, int field) const {
    // Any field but MATLABEL yields the row label, so callers ask for text fields only. Matrix and
    // row numbers count from 1, the label vectors from 0.
    return field == matlabel ? matrix_labels_[matrix_of_[record] - 1] : row_labels_[row_of_[record] - 1];
}

std::string DatasetRecords::display(int record, int field) const {
    if (fields_[field].type == FieldType::text) return std::string(text(record, field));
    if (fields_[field].type == FieldType::integer) return std::to_string(static_cast<long long>(number(record, field)));
    return FloatToStr(number(record, field), 7);
}

void DatasetRecords::save(std::string_view dataset) const {
    // Output column c is field numeric[c - 1]; ID, MATNUM and ROWNUM are there even if the dataset
    // gave no column fields.
    std::vector<int> numeric;
    for (int f = 0; f < std::ssize(fields_); ++f)
        if (fields_[f].type != FieldType::text) numeric.push_back(f);
    tsmat out(static_cast<int>(passing_.size()), static_cast<int>(numeric.size()));
    for (const int f : numeric) out.cdvn.append(fields_[f].name);
    for (int i = 1; i <= out.nr(); ++i) {
        const int r = passing_[i - 1];
        const std::string row(text(r, rowlabel));
        out.rdvn.append(nm_ < 2 ? row : std::string(text(r, matlabel)) + "." + row);
        for (int c = 1; c <= out.nc(); ++c) out(i, c) = static_cast<float>(number(r, numeric[c - 1]));
    }
    save_dataset(dataset, out);
}

std::string DatasetRecords::copy_text() const {
    std::string copied;
    for (const FilterField& field : fields_) copied += "\t" + field.name;
    for (const int r : passing_) {
        copied += "\n";
        for (int f = 0; f < std::ssize(fields_); ++f) copied += "\t" + display(r, f);
    }
    return copied;
}

}  // namespace kovalt
