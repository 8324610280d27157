#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/keywords.h"
#include "base/statistics.h"
#include "core/matrix_statistics.h"
#include "dataset/vector_datasets.h"
#include "numeric/significance/qap.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

constexpr int qap_permutations = 10000;
constexpr int restricted_qap_permutations = 20000;

/// The window's qap and rqap pass this name, which a typed one never is, since typed words arrive in upper case.
constexpr std::string_view printed_output = "qapout";

}  // namespace

void AlgQap(Call& call) {
    const std::vector<std::string> names = call.rest();
    // A dataset cannot hold no matrices, and so no result of a single network.
    if (names.size() < 2) throw Refusal("ERROR: QAP needs at least two datasets.");
    DatasetWriter writer(call.output);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const tsmat a = load_dataset(names[i]);
        if (!a.IsSquare()) throw Error("Matrix should be square");
        for (std::size_t j = 0; j < i; ++j) {
            const tsmat b = load_dataset(names[j]);
            if (b.nr() != a.nr() || b.nc() != a.nc())
                throw Error(fmt::format("Matrices {} and {} are not the same size.", names[i], names[j]));
            tsmat table = SaveToMatrix(runcorrpermutations(a, b, qap_permutations));
            table.title = "QAP results -- 10,000 permutations";
            writer.append(table, names[i] + "-" + names[j]);
            if (call.output == printed_output) print_qap_table(call.log, table, names[i], names[j], qap_permutations);
        }
    }
    writer.finish();
}

void AlgRQap(Call& call) {
    const tsmat a = call.load();
    const tsmat b = call.load();
    const std::string groups_name = call.required("Need the name of the dataset that holds the groups.");
    const std::string orientation = call.word_or("c");
    // A column number as typed, which may be any number at all: one beyond the columns is refused in words.
    const double typed = call.number_or(1);
    const int index = typed >= 1 ? static_cast<int>(std::min(typed, double{std::numeric_limits<int>::max()})) : 1;
    const tsvec groups = LoadVectorFromDataset(groups_name, orientation, index);
    if (groups.n() != a.nr() || a.nr() != a.nc() || b.nr() != a.nr() || b.nc() != a.nc())
        throw Error(
            fmt::format("The matrices must be square and of one size, with a group for each node in {}.", groups_name));
    RestrictedQapCorrelation(call.log, a, b, groups, restricted_qap_permutations);
}

void AlgCorr(Call& call) {
    const std::string first = call.required();
    const tsmat x = load_dataset(first);
    const tsmat y = load_dataset(call.word_or(first));
    const int n = std::min(x.nr(), y.nr());
    tsmat result(x.nc(), y.nc());
    result.rdvn = x.cdvn;
    result.cdvn = y.cdvn;
    for (int i = 1; i <= x.nc(); ++i) {
        checkpoint(i - 1, x.nc());
        for (int j = 1; j <= y.nc(); ++j) {
            tcorr r;
            for (int k = 1; k <= n; ++k) r.addcasena(x(k, i), y(k, j));
            result(i, j) = to_cell<float>(r.calc().corr);
        }
    }
    save_dataset(call.output, result);
}

void AlgRowCorr(Call& call) {
    tsmatds input = call.open();
    // The diagonal word is read, but rows are correlated over all their columns either way.
    (void)call.word();
    const tstrvec row_labels = input.rdvn;
    const tstrvec matrix_labels = input.mdvn;
    DatasetWriter writer(call.output);
    for (const int k : input.matrices()) {
        checkpoint(k, input.nm());
        tsmat result(input.nr(), input.nr());
        result.rdvn = result.cdvn = row_labels;
        for (int j = 1; j <= input.nr(); ++j) {
            checkpoint();
            for (int i = 1; i <= j; ++i) result(i, j) = result(j, i) = to_cell<float>(correlaterows(input, i, j));
        }
        writer.append(result, matrix_labels, k);
    }
    writer.finish();
}

}  // namespace kovalt::algebra
