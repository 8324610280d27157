/*
 * Correlates matrices cell by cell, or the columns of one matrix with each other, by feeding pairs
 * of values to running accumulators and reading the correlation at the end. The dataset form loads
 * two matrices and passes them to the cell form.
 */
#include "numeric/similarity/correlations.h"

#include "base/statistics.h"
#include "core/cell_loops.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {

double CorrelateCells(const tsmat& a, const tsmat& b, Diagonal diagonal) {
    if (a.nr() != b.nr() || a.nc() != b.nc()) throw Error("Matrices not the same size.");
    const bool with_diagonal = if_square(a, diagonal) == Diagonal::included;
    tcorr pairs;
    for (int i = 1; i <= a.nr(); ++i) {
        for (int j = 1; j <= a.nc(); ++j) {
            if (i != j || with_diagonal) pairs.addcasena(a(i, j), b(i, j));
        }
    }
    return pairs.calc().corr;
}

double CorrelateDatasetFiles(std::string_view name1, std::string_view name2, Diagonal diagonal) {
    try {
        return CorrelateCells(load_dataset(name1), load_dataset(name2), diagonal);
    } catch (const Error&) {
        return missing;
    }
}

tsmat ColumnCorrelationMatrix(const tsmat& cases, const tdsl& columns) {
    const tivec chosen = columns.positions(cases.nc());
    // The fill of 1 supplies the diagonal, which the loops never write, so even a constant column
    // has 1 there.
    tsmat result(chosen.n(), chosen.n(), 1);
    for (int i = 2; i <= chosen.n(); ++i) {
        checkpoint();
        // All partners at once: the cases are read along memory, and the accumulators' divisions overlap.
        tvec<tcorr> partners(i - 1);
        for (int k = 1; k <= cases.nr(); ++k) {
            for (int j = 1; j < i; ++j) partners[j].addrcase(cases(k, chosen[i]), cases(k, chosen[j]));
        }
        // One triangle is computed and mirrored.
        for (int j = 1; j < i; ++j) result(i, j) = result(j, i) = static_cast<float>(partners[j].rcalc().corr);
    }
    if (cases.cdvn.hasval()) {
        // Labels follow the chosen order, matching the rows and columns of the result.
        for (const int column : chosen) result.cdvn.append(cases.cdvn.labelget(column));
        result.rdvn = result.cdvn;
    }
    return result;
}

}  // namespace kovalt
