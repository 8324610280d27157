#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/matrix3.h"

namespace kovalt {

/// What a viewer of partition datasets holds, one matrix for each set of partitions, and the matrices it lists to
/// choose from. No window shows it yet.
class DendrogramViewer {
public:
    /// "No file open", else the name of the dataset opened.
    const std::string& status() const { return status_; }
    const tsmat3& part() const { return part_; }
    const std::vector<std::string>& labels() const { return labels_; }
    /// One item for each matrix of the partitions, by its label.
    const std::vector<std::string>& matrix_items() const { return matrix_items_; }
    /// From 0; -1 for none.
    int chosen_matrix() const { return chosen_matrix_; }

    /// Forgets the labels.
    void New() { labels_.clear(); }
    /// Reads every matrix of the dataset and lists them, the first one chosen. Throws FileError, with the viewer as it
    /// was, if the dataset cannot be read.
    void Open(std::string_view name);
    /// Matrix k of the partitions takes the cells of `crd`, the partitions taking its shape and number of matrices,
    /// and with `copy_labels` its labels too. Throws Error for a k beyond that number.
    void setpart(const tmat& crd, bool copy_labels, int k);

private:
    void setboxes();

    tsmat3 part_;
    std::vector<std::string> labels_;
    std::vector<std::string> matrix_items_;
    int chosen_matrix_ = -1;
    std::string status_ = "No file open";
};

}  // namespace kovalt
