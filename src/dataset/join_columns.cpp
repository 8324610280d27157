/*
 * Joins datasets side by side in two passes. The headers come first: they settle which datasets
 * fit, how the columns are labelled and how wide the result is. Then the result is allocated once,
 * and the cells are copied in from one open dataset after another.
 */
#include "dataset/join_columns.h"

#include <unordered_set>

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/user.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

// Labels are compared with case folded, so "Age" and "age" clash. A repeat within one dataset
// counts as much as one between two.
bool column_labels_clash(const std::vector<tsmat>& headers) {
    std::unordered_set<std::string> seen;
    for (const tsmat& header : headers) {
        for (int j = 1; j <= header.nc(); ++j) {
            if (!seen.insert(fold_case(header.cdvn.labelget(j))).second) return true;
        }
    }
    return false;
}

void append_labels(tstrvec& joined, const std::string& name, const tmat& header, bool clash) {
    const std::string stem = BaseFileName(name), prefix = clash ? stem + "-" : "";
    // With a clash, columns x and y of dataset a become "a-x" and "a-y". A lone column is called
    // "a" with or without a clash.
    for (int j = 1; j <= header.nc(); ++j) joined.append(header.nc() == 1 ? stem : prefix + header.cdvn.labelget(j));
}

/// Returns the number of columns filled so far.
int copy_columns(tsmat3& joined, int filled, const std::string& name) {
    tsmatds m = open_dataset(name);
    for (const int k : m.matrices()) {
        // `filled` is an offset from 0, whereas k and i count from 1. After a dataset of 3
        // columns, one of 2 is copied from offset 3 on, and 5 is returned.
        for (int i = 1; i <= m.nr(); ++i) std::ranges::copy(m.row(i), joined.level(k).row(i).begin() + filled);
    }
    return filled + m.nc();
}

}  // namespace

tsmat3 JoinDatasetsAsColumns(const std::vector<std::string>& names) {
    if (names.empty()) throw Error("Nothing to do.");
    std::vector<tsmat> headers;
    std::ranges::transform(names, std::back_inserter(headers), load_header);
    const tsmat& first = headers.front();
    const bool clash = column_labels_clash(headers);

    tsmat3 joined;
    joined.title = "Datasets joined as columns";
    joined.comments = names;
    joined.rdvn = first.rdvn;
    joined.mdvn = first.mdvn;
    std::vector<std::string> fitting;
    for (std::size_t d = 0; d < names.size(); ++d) {
        // The number of columns is free to differ. The first dataset fits itself, so `fitting` is
        // not empty.
        if (headers[d].nr() == first.nr() && headers[d].nm() == first.nm()) {
            fitting.push_back(names[d]);
            append_labels(joined.cdvn, names[d], headers[d], clash);
        } else {
            WarningMessage(fmt::format("Dataset {} was left out: its rows or matrices differ from those of {}.",
                                       names[d], names.front()));
        }
    }
    // One label was appended for each column of the fitting datasets, so the number of labels is
    // the width. The labels must therefore be complete before this.
    joined.allocsize(first.nr(), joined.cdvn.n(), first.nm());
    int filled = 0;
    // `fitting` has the order in which the labels were appended, which puts the cells under their
    // own labels.
    for (const std::string& name : fitting) filled = copy_columns(joined, filled, name);
    return joined;
}

}  // namespace kovalt
