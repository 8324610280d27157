/*
 * Joins several datasets into one along rows, columns or matrices. Stacking rows is done here cell
 * by cell and leaves a second dataset that tells where each row came from. The other two joins
 * leave the cells to shared join routines and add titles, labels or log messages.
 */
#include "algebra/functions/functions.h"
#include "dataset/join_datasets.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {

void AlgJoinRows(Call& call) {
    std::vector<std::string> names = call.rest();
    std::vector<tsmatds> parts;
    int rows = 0;
    for (const std::string& name : names) {
        // The reference is used only within this pass, because the next emplace_back may move the
        // elements. The first dataset is compared with itself and passes.
        tsmatds& part = parts.emplace_back(open_dataset(name));
        if (part.nc() != parts.front().nc())
            throw Error("To join matrices as additional rows, they must all be the same number of columns.");
        // Each matrix adds its own rows: 3 rows in 2 matrices and 5 rows in 1 make 11.
        rows += part.nr() * part.nm();
    }
    // This must precede the use of parts.front() below, which needs at least one dataset.
    if (parts.empty()) throw Error("Nothing to do.");

    tsmat joined(rows, parts.front().nc()), origins(rows, 2);
    origins.cdvn = tstrvec{"Matrix", "Row"};
    // The first dataset that has column labels supplies them for the whole result.
    for (const tsmatds& part : parts) {
        if (part.cdvn.hasval()) {
            joined.cdvn = part.cdvn;
            break;
        }
    }
    int row = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        tsmatds& part = parts[p];
        for (const int j : part.matrices()) {
            // Rows are labelled like "1990-Ann" where the dataset has matrix labels, and otherwise
            // "trade-Ann" after the dataset.
            const std::string prefix = part.mdvn.hasval() ? part.mdvn.labelget(j) : BaseFileName(names[p]);
            for (int k = 1; k <= part.nr(); ++k) {
                ++row;
                std::ranges::copy(part.row(k), joined.row(row).begin());
                joined.rdvn.append(prefix + "-" + part.rdvn.labelget(k));
                // Matrix and row numbers are those within the source dataset, so they start again
                // at 1 for the next one.
                origins(row, 1) = static_cast<float>(j);
                origins(row, 2) = static_cast<float>(k);
            }
        }
    }
    origins.rdvn = joined.rdvn;
    save_dataset(call.output, joined);
    call.log.save(origins, StripExtension(call.output) + "-id", "Matrix and row information saved as ");
}

void AlgJoinColumns(Call& call) {
    tsmat3 joined = JoinDatasetsAsColumns(call.rest(), [&](const std::string& warning) { call.log.put(warning); });
    joined.title = "Datasets joined as columns";
    save_dataset(call.output, joined);
}

void AlgJoinMatrices(Call& call) {
    const std::vector<std::string> names = call.rest();
    const Join join = plan_join(names, Dimension::matrices, JoinLabels::name_and_label);
    tstrvec labels;
    for (int p = 1; p <= join.count(); ++p) {
        // All parts are checked before any data are loaded.
        if (!join.fits(p)) throw Refusal("ERROR: Matrices not conformable.");
        const tsmat& part = join.header_of_part(p);
        const std::string name = BaseFileName(names[p - 1]);
        // A dataset with one matrix gives the label "trade", one with several gives "trade-1990"
        // and so on. This yields one label for each matrix, in joining order.
        for (int k = 1; k <= part.nm(); ++k) labels.append(part.nm() < 2 ? name : name + "-" + part.mdvn.labelget(k));
    }
    tsmat3 joined = load_joined(join, names);
    joined.mdvn = labels;
    save_dataset(call.output, joined);
}

}  // namespace kovalt::algebra
