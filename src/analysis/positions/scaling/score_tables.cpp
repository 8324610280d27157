/*
 * Turns the factors of each matrix in a dataset into score tables, saved datasets and a plot.
 * decompose_each_and_save opens the input, lets a caller's function decompose each matrix and
 * keeps all the results, as the width of the saved datasets is known only after the last one.
 * save_factor_datasets then writes them side by side in that width. The printing functions are for
 * use by such a decomposing function and also attach the labels.
 */
#include "analysis/positions/scaling/score_tables.h"

#include <algorithm>
#include <optional>

#include "base/strings.h"
#include "numeric/scaling/factor_table.h"
#include "platform/user.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {

// A square input passes. On refusal the user has already been told, so a caller only has to stop
// at the empty result.
std::optional<tsmatds> open_tall_input(const std::string& name) {
    tsmatds input = open_dataset(name);
    if (input.nr() < input.nc()) {
        ErrorMessage(
            "This procedure requires that the input matrix have at least as many rows as columns. "
            "Please run Data|Transpose first.");
        return std::nullopt;
    }
    return input;
}
namespace {

// For the prefix R and a count of 3 the labels are R1, R2, R3.
tstrvec numbered(std::string_view prefix, int count) {
    tstrvec labels;
    for (int l = 1; l <= count; ++l) labels.append(std::string(prefix) + std::to_string(l));
    return labels;
}

}  // namespace

void save_factor_datasets(Log& log, const tsmatds& input, const std::vector<Factors>& all, int widest,
                          const FactorOutputs& outputs) {
    DatasetWriter rows(outputs.rows), columns(outputs.columns), values(outputs.values), combined(outputs.combined);
    // The rebuilt matrices are optional: without a name no writer exists, and the later steps for
    // them are skipped.
    std::optional<DatasetWriter> rebuilt;
    if (!outputs.rebuilt.empty()) rebuilt.emplace(outputs.rebuilt);
    const int n = input.nr(), m = input.nc();
    std::vector<tsmat> scores;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Factors& f = all[k];
        const std::string label = input.mdvn.labelget(static_cast<int>(k) + 1);
        // Both scores are brought to the widest count, so matrices with 2 and 3 factors are both
        // saved with 3 columns.
        tsmat u = first_columns(f.rows, f.count, widest), v = first_columns(f.columns, f.count, widest);
        u.title = "Row Scores";
        u.cdvn = numbered("R", widest);
        v.title = "Column Scores";
        v.cdvn = numbered("C", widest);
        rows.append(u, label);
        columns.append(v, label);
        tsmat w = first_columns(f.values, 1, 1);
        // The singular values get one row for each possible factor, again so that all matrices in
        // the dataset have the same size.
        w.reallocsize(widest, 1);
        // Cut at a whole character within 255 bytes, so a character of several bytes is not split.
        w.title = std::string(whole_characters_within(outputs.values_title, 255, TextMeasure::bytes));
        values.append(w, label);
        tsmat both(n + m, widest);
        for (int i = 1; i <= n; ++i) std::ranges::copy(u.row(i), both.row(i).begin());
        // Columns follow the rows: with 4 rows, column 2 lands in row 6. The labels below are
        // appended in that same order.
        for (int j = 1; j <= m; ++j) std::ranges::copy(v.row(j), both.row(n + j).begin());
        both.title = "Combined Row and Column Scores";
        for (int i = 1; i <= n; ++i) both.rdvn.append(input.rdvn.labelget(i));
        // The prefix tells a column from a row that has the same label.
        for (int j = 1; j <= m; ++j) both.rdvn.append(outputs.prefix + input.cdvn.labelget(j));
        both.mdvn = input.mdvn;
        combined.append(both, label);
        scores.push_back(std::move(both));
        if (rebuilt) rebuilt->append(f.rebuilt, label);
    }
    values.finish();
    rows.finish();
    columns.finish();
    combined.finish();
    if (rebuilt) rebuilt->finish();
    log.outfile("Row scores saved as dataset ", outputs.rows);
    log.outfile("Column scores saved as dataset ", outputs.columns);
    log.outfile("Combined row and column scores saved as dataset ", outputs.combined);
    log.outfile("Singular values saved as dataset ", outputs.values);
    // The combined scores were kept until now, so the plot receives them after all datasets are
    // finished. The flag is true for the first matrix alone.
    for (std::size_t k = 0; k < scores.size(); ++k) setcoord(scores[k], k == 0, static_cast<int>(k) + 1);
    ShowScalingPlot();
}

void label_and_print_scores(Log& log, Factors& factors, const tmat& input, int width, int decimals) {
    // Labels are set before the size check, so the factors carry them even when nothing is
    // printed.
    factors.rows.rdvn = input.rdvn;
    factors.columns.rdvn = input.cdvn;
    if (!small_enough_to_print(factors.rows.nr(), AtLimit::is_large)) return;
    factors.rows.title = "Row Scores";
    factors.columns.title = "Column Scores";
    DisplayMatrix(log, factors.rows, {.w = width, .d = decimals});
    DisplayMatrix(log, factors.columns, {.w = width, .d = decimals});
}

void print_layer_banner(Log& log, const tsmatds& input, int layer, std::string_view name, std::string_view stars) {
    if (input.nm() > 1)
        log.println("{}\nMatrix {} in dataset {}\n{}\n", stars, input.mdvn.labelget(layer), name, stars);
}

Factors print_factor_scores(Log& log, SingularScores& scores, const tmat& input, int width, int decimals) {
    const Svd& svd = scores.svd;
    PrintSvdFactorTable(log, svd.u, svd.v, svd.w, "Singular Values", svd.rank);
    label_and_print_scores(log, scores.factors, input, width, decimals);
    // Moves the factors out of the caller's object, so this comes last and scores.factors must not
    // be used afterwards.
    return std::move(scores.factors);
}

// The loop takes no matrix from the input itself; decompose receives the open dataset and the
// layer number for that. False means the input was refused and no output was begun.
bool decompose_each_and_save(Log& log, const std::string& name,
                             const std::function<Factors(tsmatds& input, int layer)>& decompose,
                             const FactorOutputs& outputs) {
    std::optional<tsmatds> opened = open_tall_input(name);
    if (!opened) return false;
    tsmatds& input = *opened;
    std::vector<Factors> all;
    int widest = 0;
    for (const int k : input.matrices()) {
        all.push_back(decompose(input, k));
        // The largest count over all matrices; it stays 0 if there are none.
        widest = std::max(widest, all.back().count);
    }
    save_factor_datasets(log, input, all, widest, outputs);
    return true;
}

}  // namespace kovalt
