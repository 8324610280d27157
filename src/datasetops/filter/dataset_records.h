#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datasetops/filter/row_filter.h"

namespace kovalt {

/// Every row of every matrix of a dataset as one record of a table, to be filtered like a database table. The fields
/// are ID (the running number), MATLABEL, MATNUM, ROWLABEL and ROWNUM, then one single for each column, named by its
/// label or "Col" and its number; a column labelled ID becomes UserID.
class DatasetRecords {
public:
    /// Replaces fields and records. A column whose name another field has, case ignored, gets no field, and a message
    /// says so. Polls for STOP and tells `progress` the records read, every thousand records; when stopped or failed,
    /// the records read so far stay.
    void load(std::string_view dataset,
              const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});

    const std::vector<FilterField>& fields() const { return fields_; }
    int record_count() const { return static_cast<int>(matrix_of_.size()); }
    /// The records that pass the filter, all of them without one, by number from 0.
    const std::vector<int>& passing() const { return passing_; }

    /// Throws Error for an expression that is no condition over the fields; the filter then stays as it was.
    void filter(std::string_view expression);
    void clear_filter();

    double number(int record, int field) const;
    std::string_view text(int record, int field) const;
    /// As the grid shows it.
    std::string display(int record, int field) const;

    /// The passing records as a dataset whose columns are the fields that are no texts. Rows are labelled by the row,
    /// or, where the dataset had several matrices, by the matrix, "." and the row.
    void save(std::string_view dataset) const;
    /// The passing records under a line of field names, each field led by a tab.
    std::string copy_text() const;

private:
    static constexpr int fixed_fields = 5;

    std::vector<FilterField> fields_;
    /// For each column field, the dataset's column.
    std::vector<int> columns_;
    int nc_ = 0;
    int nm_ = 0;
    std::vector<std::string> row_labels_;
    std::vector<std::string> matrix_labels_;
    std::vector<int> matrix_of_;
    std::vector<int> row_of_;
    std::vector<float> cells_;
    std::vector<int> passing_;
};

}  // namespace kovalt
