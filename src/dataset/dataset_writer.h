#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/long_labels.h"
#include "dataset/matrix_io.h"

namespace kovalt {

struct SaveOptions {
    /// nodt: single precision.
    datatype dt = datatype::nodt;
    Extent extent = Extent::whole;
    Generation generation = Generation::newer;
    HeaderFormat header;
};

/// The labels that a dataset of this description, saved so, holds only in part, and how many characters it holds.
struct CutLabels {
    struct Label {
        Dimension side;
        std::string text;
        /// Those of the label as it was read.
        std::int64_t characters;
    };
    int longest = 0;
    std::vector<Label> labels;
};
/// Labels that were cut when read are among them, with the length that they had.
CutLabels labels_cut_when_saved(const tmat& description, const SaveOptions& options,
                                const LabelsCutWhenRead& cut_when_read = {});

/// Writes a dataset one matrix at a time. It appears, replacing any of its name, only with finish(), so that a
/// command may write over the very dataset it is reading. Failures throw FileError.
class DatasetWriter {
public:
    explicit DatasetWriter(std::string_view name, const SaveOptions& options = {});
    DatasetWriter(std::string_view name, datatype dt) : DatasetWriter(name, SaveOptions{.dt = dt}) {}

    /// Adds a matrix (a tsmat3: all of them) with the shape of the first.
    template <class M>
    void append(const M& m) {
        admit(m);
        options_.extent == Extent::selection ? savematdsl(m, cells_) : savemat(m, cells_);
    }
    /// The same, with a label that takes the place of the header's own for this matrix.
    template <class M>
    void append(const M& m, std::string label) {
        append(m);
        labels_.emplace_back(appended_, std::move(label));
    }
    /// The same with label k of `labels`, if they have any: for a result of each matrix of an input.
    template <class M>
    void append(const M& m, const tstrvec& labels, int k) {
        labels.hasval() ? append(m, labels.labelget(k)) : append(m);
    }
    /// For results that are produced row by row. They end with finish(description).
    StagedDataset& cells() { return cells_; }

    /// For results of more rows than their labels could be held for, produced row by row: the header is begun from
    /// the shape, title and labels of columns and matrices of `description`, whose cells and row labels are not looked
    /// at; then each row's label goes to label_row as its cells go to cells(), and finish() ends the dataset.
    void begin_rows(const tmat& description);
    void label_row(std::string_view label) { cells_.label_row(label); }

    /// The header has the title and labels of the first matrix appended, and counts the matrices written; or it is the
    /// one begun.
    void finish();
    /// The same with the shape, title and labels of `description`, whose cells are not looked at.
    void finish(const tmat& description) { commit(header_of(description, options_.extent)); }

private:
    void admit(const tmat& m);
    int matrices_written(const DatasetHeader& header) const;
    void commit(DatasetHeader header);

    SaveOptions options_;
    StagedDataset cells_;
    std::optional<DatasetHeader> first_;
    int appended_ = 0;
    bool begun_ = false;
    std::vector<std::pair<int, std::string>> labels_;
};

/// Saves any kind of matrix. The header counts the matrices in memory, whatever nm() says.
template <class M>
void save_dataset(std::string_view name, const M& m, const SaveOptions& options = {}) {
    DatasetWriter writer(name, options);
    writer.append(m);
    writer.finish();
}

template <class M>
void save_dataset(std::string_view name, const M& m, datatype dt) {
    save_dataset(name, m, SaveOptions{.dt = dt});
}

}  // namespace kovalt
