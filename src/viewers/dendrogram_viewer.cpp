/*
 * Fills a viewer's partitions, either whole from a stored dataset or one matrix at a time from
 * memory. Both ways end in setboxes, which rebuilds the list of matrices from the partitions'
 * labels.
 */
#include "viewers/dendrogram_viewer.h"

#include "dataset/dataset.h"
#include "platform/error.h"

namespace kovalt {

void DendrogramViewer::Open(std::string_view name) {
    New();
    tsmat3 loaded = load_dataset<tsmat3>(name);
    part_ = std::move(loaded);
    status_ = std::string(name);
    setboxes();
}

void DendrogramViewer::setpart(const tmat& crd, bool copy_labels, int k) {
    const int matrices = std::max(crd.nm(), 1);
    // Checked before the resize, so a refused k changes nothing. A crd with nm 0 counts as one
    // matrix, for which k = 1 passes.
    if (k < 1 || k > matrices) throw Error("There is no matrix " + std::to_string(k) + " of the partitions.");
    part_.reallocsize(crd.nr(), crd.nc(), matrices);
    tsmat& level = part_.level(k);
    for (int i = 1; i <= crd.nr(); ++i) {
        for (int j = 1; j <= crd.nc(); ++j) level(i, j) = static_cast<float>(crd.fget(i, j));
    }
    if (copy_labels) {
        part_.rdvn = crd.rdvn;
        part_.cdvn = crd.cdvn;
        part_.mdvn = crd.mdvn;
    }
    setboxes();
}

void DendrogramViewer::setboxes() {
    matrix_items_.clear();
    for (int k = 1; k <= part_.nm(); ++k) matrix_items_.push_back(part_.mdvn.labelget(k));
    chosen_matrix_ = matrix_items_.empty() ? -1 : 0;
}

}  // namespace kovalt
