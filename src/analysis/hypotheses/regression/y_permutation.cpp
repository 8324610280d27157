/*
 * Regresses one square matrix on others, cell by cell, and tests the fit by repeating it with the
 * rows and columns of the independents permuted together. mrqap_by_y_permutation builds a
 * PermutedRegression, fits the identity for the observed values, then seeds the generator and
 * tallies the fit of each permutation against them. Without missing cells every fit starts from
 * the same sums and only the cross products with the dependent are replaced; otherwise each fit
 * sums its own complete cases. ComputeExpectedValues later turns the coefficients into
 * predictions.
 */
#include "analysis/hypotheses/regression/y_permutation.h"

#include <algorithm>

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/normal_equations.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "numeric/random/permutations.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {
namespace {

constexpr int fewest_observations = 3;
/// Statistics that agree to this share of their scale differ by rounding alone.
constexpr double tie_precision = 1e-12;

/// Over the complete cases, in which cell (i, j) of the dependent meets cell (p[i], p[j]) of the independents.
RegressionSums sum_cases(const DyadicModel& model, const tbmat& valid, const tivec& p) {
    const std::size_t k = model.independents.size();
    RegressionSums sums(static_cast<int>(k));
    std::vector<float> values(k + 1);
    for (int i = 1; i <= p.n(); ++i) {
        for (int j = 1; j <= p.n(); ++j) {
            // The mask belongs to the independents and so is read at the permuted place, while the
            // dependent is tested where it stands. With p = (2, 1, 3), cell (1, 3) of the
            // dependent meets cell (2, 3) of the independents. A diagonal cell always meets a
            // diagonal cell, so an excluded diagonal stays excluded under every permutation.
            if (valid(p[i], p[j]) == 0 || model.dependent.isna(i, j)) continue;
            for (std::size_t l = 0; l < k; ++l) values[l] = model.independents[l](p[i], p[j]);
            values[k] = model.dependent(i, j);
            sums.add(values);
        }
    }
    return sums;
}

/// sum_cases as the cells are arranged, a row at a time.
RegressionSums sum_observations(const DyadicModel& model, const tbmat& valid) {
    const std::size_t k = model.independents.size();
    RegressionSums sums(static_cast<int>(k));
    std::vector<std::span<const float>> rows;
    sums.add_each([&](auto add) {
        for (int i = 1; i <= valid.nr(); ++i) {
            const std::span<const std::uint8_t> valid_row = valid.row(i);
            const std::span<const float> dependent_row = model.dependent.row(i);
            rows.clear();
            for (const tsmat& x : model.independents) rows.push_back(x.row(i));
            for (std::size_t j = 0; j < valid_row.size(); ++j) {
                if (valid_row[j] == 0 || is_missing(dependent_row[j])) continue;
                // The same order as in sum_cases: the independents at 0 to k - 1, the dependent at
                // k.
                add([&](std::size_t v) { return v < k ? rows[v][j] : dependent_row[j]; });
            }
        }
    });
    // Too few cases as observed end the whole analysis, whereas a permutation that leaves too few
    // is merely skipped.
    if (sums.cases() >= fewest_observations) return sums;
    throw Error(fmt::format("There are only {} valid observations.", sums.cases()));
}

/// The stored cells of the independents and then of the dependent, each missing where the matrix is dense.
std::vector<std::optional<StoredCells>> stored_cells(const DyadicModel& model) {
    std::vector<std::optional<StoredCells>> cells;
    for (const tsmat& x : model.independents) cells.push_back(StoredCells::of(x));
    cells.push_back(StoredCells::of(model.dependent));
    return cells;
}

/// has_missing, from the stored cells where there are some.
bool has_gap(const tsmat& m, const std::optional<StoredCells>& cells, Diagonal diagonal) {
    if (!cells) return has_missing(m, diagonal);
    for (int i = 1; i <= m.nr(); ++i) {
        // Row i owns the entries from ends[i - 1] up to, but not including, ends[i]. If ends
        // begins 0, 2, 5, row 2 has the entries 2, 3 and 4. Columns count from 1, so a column
        // equal to i is the diagonal, where a missing value is no gap if the diagonal is excluded.
        for (std::size_t k = cells->ends[i - 1]; k < cells->ends[i]; ++k) {
            if (is_missing(cells->values[k]) && !(diagonal == Diagonal::excluded && cells->columns[k] == i))
                return true;
        }
    }
    return false;
}

// Relies on the order of stored_cells: cells[l] belongs to independent l and the last entry to the
// dependent.
bool is_complete(const DyadicModel& model, const std::vector<std::optional<StoredCells>>& cells) {
    for (std::size_t l = 0; l < model.independents.size(); ++l) {
        if (has_gap(model.independents[l], cells[l], model.diagonal)) return false;
    }
    return !has_gap(model.dependent, cells.back(), model.diagonal);
}

/// sum_observations of a complete model whose every matrix is stored sparsely.
std::optional<RegressionSums> sum_stored_cells(const DyadicModel& model,
                                               const std::vector<std::optional<StoredCells>>& cells) {
    // One dense matrix is enough to give nothing here, and the caller then sums over whole rows
    // instead.
    if (!std::ranges::all_of(cells, [](const auto& c) { return c.has_value(); })) return std::nullopt;
    std::vector<const StoredCells*> listed;
    for (const auto& c : cells) listed.push_back(&*c);
    RegressionSums sums = sum_stored_cells(listed, model.dependent.nr(), model.diagonal);
    if (sums.cases() >= fewest_observations) return sums;
    throw Error(fmt::format("There are only {} valid observations.", sums.cases()));
}

/// The regression under any permutation. The model must outlive it.
class PermutedRegression {
public:
    // Members are initialized in the order in which they are declared, and each needs those before
    // it: cells_ settles keeps_cases_, which settles valid_; observed() reads all three, and
    // equations_ is made from sums_. Changing the order of the declarations would read members
    // that are not yet built.
    explicit PermutedRegression(const DyadicModel& model)
        : model_(model),
          cells_(stored_cells(model)),
          keeps_cases_(is_complete(model, cells_)),
          valid_(keeps_cases_ ? tbmat() : valid_cells(model)),
          sums_(observed(model)),
          equations_(sums_) {
        const StoredCells* dependent_cells = cells_.back() ? &*cells_.back() : nullptr;
        // With a missing cell the loop does not start, and cross_products_ stays empty because no
        // fit will ask for it. Each product gets the origins that sums_ uses, since its result
        // takes the place of a cross product in a copy of sums_.
        for (int l = 1; keeps_cases_ && l <= sums_.independents(); ++l) {
            const std::optional<StoredCells>& independent_cells = cells_[l - 1];
            cross_products_.emplace_back(model.dependent, model.independents[l - 1],
                                         DyadChoice{.diagonal = model.diagonal}, sums_.origin(sums_.dependent()),
                                         sums_.origin(l), dependent_cells,
                                         independent_cells ? &*independent_cells : nullptr);
        }
    }

    const RegressionSums& observed_sums() const { return sums_; }

    /// Nothing if too few observations are left.
    std::optional<RegressionFit> operator()(const tivec& p) const {
        // With complete data the number of cases is that of the observed sums, which was found to
        // be at least 3 at construction. Only the other path has to count again.
        if (keeps_cases_) return with_same_cases(p);
        const RegressionSums sums = sum_cases(model_, valid_, p);
        if (sums.cases() < fewest_observations) return std::nullopt;
        return SolveRegressionNormalEquations(sums);
    }

private:
    // Runs while the members are being initialized, so it may use only those declared before
    // sums_. For complete data valid_ is empty, and the last line builds a mask for this one pass,
    // which still has to leave out an excluded diagonal.
    RegressionSums observed(const DyadicModel& model) const {
        if (!keeps_cases_) return sum_observations(model, valid_);
        if (std::optional<RegressionSums> sums = sum_stored_cells(model, cells_)) return *std::move(sums);
        return sum_observations(model, valid_cells(model));
    }

    RegressionFit with_same_cases(const tivec& p) const {
        // A copy, so that the observed sums stay intact for the next permutation. Product number l
        // belongs to independent l, counted from 1.
        RegressionSums sums = sums_;
        for (int l = 1; const PermutedCrossProduct& product : cross_products_) sums.set_cross_product(l++, product(p));
        return equations_.solve(sums);
    }

    const DyadicModel& model_;
    std::vector<std::optional<StoredCells>> cells_;
    /// No cell is missing, so X'X is the same under every permutation and only X'y is summed again.
    bool keeps_cases_;
    /// Only where some cell is missing.
    tbmat valid_;
    RegressionSums sums_;
    NormalEquations equations_;
    std::vector<PermutedCrossProduct> cross_products_;
};

/// The size against which the rounding of each coefficient is judged, even if that coefficient is 0.
tevec coefficient_scales(const RegressionFit& fit, const RegressionSums& sums) {
    // Position y, one past the last independent, is where the coefficients hold the intercept.
    const int y = sums.dependent();
    tevec scales(y);
    for (int l = 1; l <= y; ++l) {
        // The intercept and a constant independent have no spread to divide by, so the root of the
        // number of cases stands in. For a coefficient of 0, with spreads of 10 for the dependent
        // and 5 for the independent, the scale is 0 + 10 / 5 = 2, and values within 2e-12 count as
        // ties.
        const double unit = l < y && sums.spread(l) > 0 ? sums.spread(l) : std::sqrt(sums.cases());
        scales[l] = std::abs(fit.coefficients[l]) + sums.spread(y) / unit;
    }
    return scales;
}

MrqapCoefficient summarize(const PermutationTally& tally, double standardized) {
    return {.value = tally.observed(),
            .standardized = standardized,
            .as_large = tally.share_as_large(),
            .as_small = tally.share_as_small(),
            .sd = tally.distribution().sd};
}

}  // namespace

// The dependent is left out on purpose: its missing cells stay in place while this mask moves with
// the independents, so the code that sums the cases tests them separately.
tbmat valid_cells(const DyadicModel& model) {
    tbmat valid(model.dependent.nr(), model.dependent.nc(), 1);
    if (model.diagonal == Diagonal::excluded) setdiagonal(valid, 0);
    for (const tsmat& x : model.independents) {
        // Each matrix can only clear cells. One that is already 0, such as an excluded diagonal,
        // stays 0 whatever the later matrices hold.
        std::ranges::transform(x.cells(), valid.cells(), valid.cells().begin(),
                               [](float cell, std::uint8_t so_far) { return so_far != 0 && !is_missing(cell); });
    }
    return valid;
}

YPermutationResults mrqap_by_y_permutation(const DyadicModel& model, int permutations, int seed,
                                           SystemGenerator& generator) {
    const int n = model.dependent.nr();
    const PermutedRegression regression(model);
    const RegressionSums& sums = regression.observed_sums();
    // The identity leaves the same cases that the constructor summed, at least 3 of them, so there
    // is a fit to take.
    const RegressionFit observed = regression(one2n(n)).value();
    if (is_missing(observed.rsquare) || !std::isfinite(observed.coefficients[sums.dependent()])) {
        throw Error("Ill-conditioned matrix. Cannot complete computation.");
    }

    PermutationTally rsquare(observed.rsquare, {.tolerance = tie_precision});
    std::vector<PermutationTally> coefficients;
    // The scales come in the order of the coefficients, intercept last, which is why
    // coefficients.back() is the intercept's tally further down.
    for (int l = 1; const double scale : coefficient_scales(observed, sums)) {
        coefficients.emplace_back(observed.coefficients[l++], CountingRule{.tolerance = tie_precision * scale});
    }

    // Seeded just before the draws, so that nothing drawn earlier from the generator changes the
    // permutations of a given seed.
    generator.seed(static_cast<std::uint32_t>(seed));
    const PermutationPlan plan{.count = permutations, .on_stop = OnStop::keep_what_is_done};
    const auto shuffle = [&](tivec& p) { random_permutation(p, generator); };
    // The count returned includes permutations whose fit was empty and which no tally received.
    // The difference gives the skipped ones: 999 drawn and 990 performed make 9. After a stop, the
    // results rest on the permutations done so far.
    const int drawn = for_each_permutation(n, plan, shuffle, [&](const tivec& p) {
        const std::optional<RegressionFit> fit = regression(p);
        if (!fit) return;
        // Where the cases that are left have a constant dependent, the intercept alone fits them perfectly.
        rsquare.add(is_missing(fit->rsquare) ? 1 : fit->rsquare);
        for (int l = 1; PermutationTally & tally : coefficients) tally.add(fit->coefficients[l++]);
    });

    YPermutationResults results{{.observations = sums.cases(),
                                 .rsquare = observed.rsquare,
                                 .rsquare_probability = rsquare.share_as_large(),
                                 .permutations = rsquare.performed(),
                                 .intercept = summarize(coefficients.back(), 0)},
                                drawn - rsquare.performed()};
    const tevec standardized = standardized_coefficients(observed, sums);
    const std::vector<bool> determined = determined_independents(sums);
    results.rank = independent_rank(sums);
    for (int l = 1; l <= sums.independents(); ++l) {
        MrqapCoefficient& c = results.independents.emplace_back(summarize(coefficients[l - 1], standardized[l]));
        // Rebuilding the entry drops its proportions and standard deviation, which mean nothing
        // for an independent that the others determine. The value stays, because
        // ComputeExpectedValues needs it for the prediction.
        if (determined[l - 1]) c = {.value = c.value, .standardized = c.standardized, .determined = true};
    }
    return results;
}

tsmat ComputeExpectedValues(DyadicModel model, const MrqapResults& results) {
    // The result reuses the dependent's own matrix, so each cell must be tested for a missing
    // value before its prediction overwrites it.
    tsmat expected = std::move(model.dependent);
    expected.title = "Expected values based on multiple regression QAP";
    std::vector<std::span<const float>> rows;
    const bool excluded = model.diagonal == Diagonal::excluded;
    for (int i = 1; i <= expected.nr(); ++i) {
        const std::span<float> row = expected.row(i);
        rows.clear();
        for (const tsmat& x : model.independents) rows.push_back(x.row(i));
        // The second condition makes sure that row[i - 1], the diagonal cell saved below, exists.
        if (rows.size() == 1 && i <= expected.nc()) {
            // The same sums for a lone independent, a whole row in one straight run; its diagonal is put back.
            const std::span<const float> x = rows.front();
            const double intercept = results.intercept.value, slope = results.independents.front().value;
            const float diagonal = row[i - 1];
            for (std::size_t j = 0; j < row.size(); ++j) {
                double prediction = intercept;
                prediction += slope * x[j];
                const auto fitted = static_cast<float>(is_missing(x[j]) ? missing : prediction);
                // A missing dependent keeps its own value, and a missing independent gives a
                // missing prediction. With intercept 1, slope 0.5 and x = 4, the cell becomes 3.
                row[j] = is_missing(row[j]) ? row[j] : fitted;
            }
            if (excluded) row[i - 1] = diagonal;
            continue;
        }
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (is_missing(row[j]) || (static_cast<int>(j) + 1 == i && model.diagonal == Diagonal::excluded)) continue;
            double prediction = results.intercept.value;
            bool observed = true;
            for (std::size_t l = 0; l < rows.size(); ++l) {
                // The sum goes on over a missing value, but one such cell is enough to discard it
                // below. The coefficients must be in the order of the model's independents.
                observed = observed && !is_missing(rows[l][j]);
                prediction += results.independents[l].value * rows[l][j];
            }
            row[j] = static_cast<float>(observed ? prediction : missing);
        }
    }
    return expected;
}

}  // namespace kovalt
