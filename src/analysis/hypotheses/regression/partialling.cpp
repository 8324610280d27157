#include "analysis/hypotheses/regression/partialling.h"

#include <bit>

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/normal_equations.h"
#include "base/random.h"
#include "numeric/significance/qap.h"
#include "platform/error.h"

namespace kovalt {
namespace {

using Columns = std::vector<const tsmat*>;

/// The regression of `target` on the columns and an intercept, over the cells off the diagonal; from their stored
/// cells where all of them are given, the columns' and then the target's.
RegressionFit fit_cells(const Columns& columns, const tsmat& target, RegressionSums* sums_out = nullptr,
                        const std::vector<const StoredCells*>& cells = {}) {
    const std::size_t k = columns.size();
    RegressionSums sums(static_cast<int>(k));
    std::vector<std::span<const float>> rows;
    if (!cells.empty() && std::ranges::none_of(cells, [](const StoredCells* c) { return c == nullptr; })) {
        sums = sum_stored_cells(cells, target.nr(), Diagonal::excluded);
    } else {
        sums.add_each([&](auto add) {
            for (int i = 1; i <= target.nr(); ++i) {
                const std::span<const float> target_row = target.row(i);
                rows.clear();
                for (const tsmat* x : columns) rows.push_back(x->row(i));
                for (int j = 1; j <= target.nc(); ++j) {
                    if (i == j) continue;
                    add([&](std::size_t v) { return v < k ? rows[v][j - 1] : target_row[j - 1]; });
                }
            }
        });
    }
    RegressionFit fit = SolveRegressionNormalEquations(sums);
    if (sums_out != nullptr) *sums_out = std::move(sums);
    return fit;
}

/// The fitted values off the diagonal, and 0 on it.
tsmat predictions(const Columns& columns, const RegressionFit& fit, int n) {
    tsmat fitted(n, n);
    const double intercept = fit.coefficients[fit.coefficients.n()];
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            double sum = intercept;
            for (std::size_t l = 0; l < columns.size(); ++l)
                sum += fit.coefficients[static_cast<int>(l) + 1] * (*columns[l])(i, j);
            fitted(i, j) = static_cast<float>(sum);
        }
    }
    return fitted;
}

/// predictions, as the cells that depart from the prediction where every column is 0, listed from the columns' stored
/// cells; the matrix then has no cells of its own. Those cells are worked out as predictions works them out; the others
/// hold its value there, which is the intercept itself. Nothing is listed where that could differ (with an intercept of
/// 0, whose sign a -0 may turn, or a coefficient that is not finite), nor where the list would hold more than one cell
/// in eight.
std::pair<tsmat, std::optional<StoredCells>> listed_predictions(const Columns& columns, const RegressionFit& fit, int n,
                                                                const std::vector<const StoredCells*>& cells) {
    const double intercept = fit.coefficients[fit.coefficients.n()];
    const bool finite =
        std::all_of(fit.coefficients.begin(), fit.coefficients.end(), [](double c) { return std::isfinite(c); });
    if (!finite || intercept == 0 || std::ranges::any_of(cells, [](const StoredCells* c) { return c == nullptr; }))
        return {predictions(columns, fit, n), std::nullopt};
    const auto predict = [&](int i, int j) {
        double sum = intercept;
        for (std::size_t l = 0; l < columns.size(); ++l)
            sum += fit.coefficients[static_cast<int>(l) + 1] * (*columns[l])(i, j);
        return static_cast<float>(sum);
    };
    const auto most = static_cast<std::size_t>(static_cast<double>(n) * n / 8);
    StoredCells departures;
    departures.background = static_cast<float>(intercept);
    departures.ends.reserve(static_cast<std::size_t>(n) + 1);
    departures.ends.push_back(0);
    std::vector<int> row_columns;
    for (int i = 1; i <= n; ++i) {
        row_columns.assign(1, i);
        for (const StoredCells* c : cells) {
            row_columns.insert(row_columns.end(), c->columns.begin() + static_cast<std::ptrdiff_t>(c->ends[i - 1]),
                               c->columns.begin() + static_cast<std::ptrdiff_t>(c->ends[i]));
        }
        std::ranges::sort(row_columns);
        const auto [last, end] = std::ranges::unique(row_columns);
        row_columns.erase(last, end);
        for (const int j : row_columns) {
            const float value = j == i ? 0 : predict(i, j);
            // To the bit: a -0 is listed around a background of 0.
            if (std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(departures.background)) continue;
            departures.columns.push_back(j);
            departures.values.push_back(value);
        }
        departures.ends.push_back(departures.columns.size());
        if (departures.columns.size() > most) return {predictions(columns, fit, n), std::nullopt};
    }
    tsmat shape;
    shape.setdim(n, n, 1);
    return {std::move(shape), std::move(departures)};
}

/// What the independents other than k do not explain of `target`. There must be others.
tsmat residual_on_others(const DyadicModel& model, std::size_t k, const tsmat& target) {
    Columns others;
    for (std::size_t l = 0; l < model.independents.size(); ++l) {
        if (l != k) others.push_back(&model.independents[l]);
    }
    tsmat residual = predictions(others, fit_cells(others, target), target.nr());
    for (int i = 1; i <= target.nr(); ++i) {
        for (int j = 1; j <= target.nc(); ++j) {
            if (i != j) residual(i, j) = static_cast<float>(static_cast<double>(target(i, j)) - residual(i, j));
        }
    }
    return residual;
}

/// The mean of the present cells in the chosen part, given to its missing cells. The cells are summed row by row; a
/// 0 leaves the sum as it is, so only the others are added.
void fill(tsmat& m, Diagonal diagonal, std::string_view what) {
    const bool excluded = diagonal == Diagonal::excluded;
    double sum = 0;
    std::int64_t gaps = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<const float> row = m.row(i);
        for (std::size_t j = 0; j < row.size(); ++j) {
            const float cell = row[j];
            if (cell == 0 || (excluded && static_cast<int>(j) + 1 == i)) continue;
            if (is_missing(cell)) {
                ++gaps;
            } else {
                sum += cell;
            }
        }
    }
    const std::int64_t part = std::int64_t{m.nr()} * m.nc() - (excluded ? std::min(m.nr(), m.nc()) : 0);
    const std::int64_t present = part - gaps;
    if (present == 0) throw Error(fmt::format("Every cell of the {} is missing.", what));
    if (gaps == 0) return;
    const auto mean = static_cast<float>(sum / static_cast<double>(present));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if ((i != j || diagonal == Diagonal::included) && m.isna(i, j)) m(i, j) = mean;
        }
    }
}

}  // namespace

tsmat PartiallingResults::take_expected() {
    if (!expected.hasval() && expected_cells) expected = expected_cells->set_out(expected.nr());
    expected_cells.reset();
    return std::move(expected);
}

void fill_with_means(DyadicModel& model) {
    for (tsmat& x : model.independents) fill(x, Diagonal::excluded, "independent");
    fill(model.dependent, model.diagonal, "dependent");
}

PartiallingResults mrqap_by_partialling(const DyadicModel& model, Partialling method, int permutations, int seed,
                                        SystemGenerator& generator) {
    const int n = model.dependent.nr();
    Columns columns;
    for (const tsmat& x : model.independents) columns.push_back(&x);
    // The ties of each network, listed once for the observed fit and the tests of the networks themselves.
    std::vector<std::optional<StoredCells>> stored;
    for (const tsmat* x : columns) stored.push_back(StoredCells::of(*x));
    stored.push_back(StoredCells::of(model.dependent));
    std::vector<const StoredCells*> cells;
    for (const auto& c : stored) cells.push_back(c ? &*c : nullptr);
    const StoredCells* dependent_cells = cells.back();

    RegressionSums sums(0);
    const RegressionFit fit = fit_cells(columns, model.dependent, &sums, cells);
    const tevec standardized = standardized_coefficients(fit, sums);

    PartiallingResults results;
    results.observations = sums.cases();
    results.rsquare = fit.rsquare;
    results.permutations = permutations;
    results.intercept.value = fit.coefficients[sums.dependent()];
    std::tie(results.expected, results.expected_cells) =
        listed_predictions(columns, fit, n, std::vector(cells.begin(), cells.end() - 1));
    const StoredCells* expected_cells = results.expected_cells ? &*results.expected_cells : nullptr;

    // With one independent, there is nothing to partial out: the matrices themselves are tested. Both of its tests
    // pair the dependent with a matrix that is known now, so their observed correlations share one pass.
    const bool alone = columns.size() == 1;
    std::vector<const tsmat*> observed_with{&results.expected};
    if (alone) observed_with.push_back(columns.front());
    const std::vector<tcorrrec> observed = correlate_with_each(model.dependent, observed_with, {}, {expected_cells});

    generator.seed(static_cast<std::uint32_t>(seed));
    const auto qap = [&](const tsmat& a, const tsmat& b, const StoredCells* a_cells, const StoredCells* b_cells,
                         const tcorrrec* correlation = nullptr) {
        return qap_cross_products(a, b, permutations, {}, generator, a_cells, b_cells, correlation);
    };
    results.rsquare_probability =
        qap(model.dependent, results.expected, dependent_cells, expected_cells, &observed[0]).pgreat;
    const std::vector<bool> determined = determined_independents(sums);
    results.rank = independent_rank(sums);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const int l = static_cast<int>(k) + 1;
        if (determined[k]) {
            // Its residual is rounding, which no test can judge.
            pass_over_qap(n, permutations, generator);
            results.independents.push_back(
                {.value = fit.coefficients[l], .standardized = standardized[l], .determined = true});
            continue;
        }
        tsmat partialled;
        if (!alone) partialled = residual_on_others(model, k, model.independents[k]);
        const tsmat& residual = alone ? model.independents[k] : partialled;
        const tqapcorr test = method == Partialling::full && !alone
                                  ? qap(residual_on_others(model, k, model.dependent), residual, nullptr, nullptr)
                                  : qap(model.dependent, residual, dependent_cells, alone ? cells[k] : nullptr,
                                        alone ? &observed[1] : nullptr);
        results.independents.push_back({.value = fit.coefficients[l],
                                        .standardized = standardized[l],
                                        .as_large = test.pgreat,
                                        .as_small = test.pless});
    }
    return results;
}

}  // namespace kovalt
