/*
 * Regresses column 1 of a response dataset on the columns of a predictor dataset, with an
 * intercept, by least squares, logistic or permutation methods. The three commands share one
 * opening step that reads both names and checks the shapes, then load matrix k of both datasets
 * together and fit it on its complete cases. They differ in what they save: the linear command
 * keeps the tables of its last fit, the logistic one gathers a column of coefficients per matrix,
 * and the permutation one writes a matrix per level. A matrix without a complete case ends the
 * whole command with a Refusal.
 */
#include <cmath>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "analysis/hypotheses/regression/collinearity.h"
#include "base/statistics.h"
#include "core/submatrix.h"
#include "numeric/regression/least_squares.h"
#include "numeric/regression/logistic_regression.h"
#include "numeric/regression/permutation_regression.h"
#include "report/matrix_printer.h"

namespace kovalt::algebra {
namespace {

constexpr std::string_view regress_syntax = "ERROR: syntax is <beta> = regress(<y-vector> <x-matrix>)";
constexpr std::string_view size_complaint = "ERROR: matrices must be the same size.";

/// The response and predictor datasets, whose matrices are read in step.
struct RegressionData {
    std::string y_name;
    tsmatds y, x;

    // The count of the response stands for both datasets, since open_regression_data refuses a
    // pair whose counts differ.
    int matrices() const { return y.nm(); }
    void load(int k) {
        y.loaddat(k);
        x.loaddat(k);
    }
};

/// Throws the Refusal with the syntax if a name is missing, and `shapes_differ` if the datasets differ in rows or
/// matrices.
template <class Complaint>
RegressionData open_regression_data(Call& call, std::string_view syntax, Complaint shapes_differ) {
    // The two declarators run from left to right, so the response is the first word of the call
    // and the predictors the second.
    const std::string y_name = call.word(), x_name = call.word();
    if (y_name.empty() || x_name.empty()) throw Refusal(std::string(syntax));
    // Braces evaluate in order, so the response dataset is opened before the predictors.
    RegressionData data{y_name, open_dataset(y_name), open_dataset(x_name)};
    // Column 1 of the response is read without a further check later on, so a response without
    // columns must stop here.
    if (data.y.nc() == 0)
        throw Refusal(fmt::format("ERROR: The response {} has {} rows and no columns, so no column to take it from.",
                                  y_name, data.y.nr()));
    // Thrown as the type the caller passed: the linear and logistic commands raise a Refusal, the
    // permutation command an Error.
    if (data.y.nr() != data.x.nr() || data.y.nm() != data.x.nm()) throw shapes_differ;
    return data;
}

/// The rows in which the response (column 1) and every predictor are present.
tivec complete_cases(const tsmat& y, const tsmat& x) {
    tivec rows;
    for (int i = 1; i <= x.nr(); ++i) {
        const auto row = x.row(i);
        // With no predictor columns all_of holds for the empty row, so the response alone decides
        // and the model has just its intercept.
        if (is_valid_case(y(i, 1)) && std::ranges::all_of(row, [](float cell) { return is_valid_case(cell); }))
            rows.append(i);
    }
    if (rows.isempty()) throw Refusal("ERROR: No case has a response and all predictors.");
    return rows;
}

/// The complete cases of the predictors, after a column of ones labelled "Intercept".
tsmat design_with_intercept(const tsmat& x, const tivec& rows) {
    // Rows are packed: with complete rows 1, 3 and 4 and two predictors the design is 3 by 3, and
    // its row 2 holds row 3 of x. The response must be packed by the same list.
    tsmat design(rows.n(), x.nc() + 1);
    design.cdvn.append("Intercept");
    for (int j = 1; j <= x.nc(); ++j) design.cdvn.append(x.cdvn.labelget(j));
    for (int r = 1; r <= rows.n(); ++r) {
        design(r, 1) = 1;
        std::ranges::copy(x.row(rows[r]), design.row(r).begin() + 1);
    }
    return design;
}

// Entry 1 is the intercept and entry j + 1 is predictor j, the order of the design's columns and
// of the coefficients, so labels and values pair up by position.
tstrvec coefficient_labels(const tsmat& x) {
    tstrvec labels{"Intercept"};
    for (int j = 1; j <= x.nc(); ++j) labels.append(x.cdvn.labelget(j));
    return labels;
}

/// Five decimals, the missing-value text for a missing value.
std::string five(double x) { return FloatToStrPad(x, 0, 5); }

/// Two significant digits and a four-digit exponent, with a blank for a plus sign: " 5.0E-0001".
std::string short_scientific(double x) {
    // The text is split at the E and the exponent rebuilt with four digits: -1234 gives
    // "-1.2E+03", the exponent is read as 3, and the result is "-1.2E+0003".
    const std::string text = fmt::format("{:.1E}", x);
    const std::size_t e = text.find('E');
    const int exponent = std::stoi(text.substr(e + 1));
    return fmt::format("{}{}E{}{:04}", x < 0 ? "" : " ", text.substr(0, e), exponent < 0 ? '-' : '+',
                       std::abs(exponent));
}

/// Names the columns of the design that the others determine, if any.
void put_collinearity_note(Call& call, const tstrvec& labels, const std::vector<bool>& determined) {
    // Copied from 1-based labels to a 0-based vector, where entry 0 is the intercept, to run
    // parallel with the flags.
    std::vector<std::string> names;
    for (int j = 1; j <= labels.n(); ++j) names.push_back(labels[j]);
    if (const std::string note = collinearity_note(names, determined); !note.empty()) call.log.put(note);
}

}  // namespace

void AlgRegress(Call& call) {
    RegressionData data = open_regression_data(call, regress_syntax, Refusal(std::string(size_complaint)));
    SandwichTables tables;
    for (int k = 1; k <= data.matrices(); ++k) {
        data.load(k);
        const tivec rows = complete_cases(data.y, data.x);
        // Packed in the order of the complete rows, so y[r] belongs to row r of the design.
        tevec y(rows.n());
        for (int r = 1; r <= rows.n(); ++r) y[r] = data.y(rows[r], 1);
        tables = SandwichRegression(design_with_intercept(data.x, rows), y, data.y_name);
        call.log.put("R-Square = " + five(tables.model(1, 1)));
        put_collinearity_note(call, coefficient_labels(data.x), tables.determined);
    }
    // Each pass replaces the tables, so these are from the last matrix, while R-Square and the
    // collinearity note are logged for each one.
    save_dataset(call.output, tables.coefficients);
    DisplayMatrixDefault(call.log, tables.model);
}

void AlgLogistic(Call& call) {
    RegressionData data = open_regression_data(call, "ERROR: syntax is <beta> = logistic(<y-vector> <x-matrix>)",
                                               Refusal(std::string(size_complaint)));
    const tstrvec matrix_labels = data.x.mdvn;
    tsmat result(data.x.nc() + 1, data.matrices());
    result.rdvn = coefficient_labels(data.x);
    for (int k = 1; k <= data.matrices(); ++k) {
        data.load(k);
        const tivec rows = complete_cases(data.y, data.x);
        // Unlike in AlgRegress, the response keeps its full length: y[i] stays beside row i of x,
        // and the complete cases are passed on as a row selection.
        tsvec y(data.y.nr());
        for (int i = 1; i <= y.n(); ++i) y[i] = data.y(i, 1);
        // A copy takes the selection, so data.x itself stays unrestricted for the next load.
        tsmat x = data.x;
        x.rdsl = tdsl(rows);
        const LogisticDesign design(x, {.addintercept = true, .needfit = true});
        const LogisticFit fit = design.fit(y);
        call.log.put(fmt::format("Number of iterations = {}", fit.numit));
        call.log.put("Log likelihood = " + five(fit.loglik));
        call.log.put("Pseudo R-Square = " + five(fit.pseudorsq));
        put_collinearity_note(call, coefficient_labels(data.x), design.determined());
        for (int i = 1; i <= result.nr(); ++i) result(i, k) = to_cell<float>(fit.beta[i]);
        result.cdvn.append(matrix_labels.hasval() ? matrix_labels.labelget(k) : std::to_string(k));
    }
    // Replaces the label that the loop appended for the single matrix.
    if (data.matrices() == 1) result.cdvn = tstrvec{"Logistic Coefs"};
    save_dataset(call.output, result);
}

void PermutationRegression(Call& call) {
    RegressionData data = open_regression_data(call, regress_syntax, Error(std::string(size_complaint)));
    const int k = data.x.nc();
    const tstrvec row_labels = coefficient_labels(data.x);
    ols::typermregression regression;
    regression.mtxconst = true;
    DatasetWriter writer(call.output);
    for (int level = 1; level <= data.matrices(); ++level) {
        data.load(level);
        // One regression object serves all levels, so the cases of the previous level must be
        // cleared before new ones are added.
        regression.clear();
        // Room for every row, as the number of accepted cases is known only after the last
        // addcase.
        regression.setcapacities(data.x.nr(), k);
        for (int r = 1; r <= data.x.nr(); ++r) regression.addcase(data.y(r, 1), data.x.row(r), 1, k, 0);
        if (regression.caseid == 0) throw Refusal("ERROR: No case has a response and all predictors.");
        // The accepted cases, which the fit uses.
        tsmat design(regression.caseid, k);
        // The logged design shows the k predictors without a column for the intercept, unlike the
        // result, which has k + 1 rows.
        for (int i = 1; i <= design.nr(); ++i) {
            for (int j = 1; j <= k; ++j) design(i, j) = to_cell<float>(regression.a(i, j));
        }
        DisplayMatrixDefault(call.log, design);

        regression.calc(true);
        call.log.put("R-Square = " + FloatToStr(regression.regstat.R2));
        call.log.put("Adj R-Square = " + short_scientific(regression.regstat.AdjustedR2));
        // Must follow calc, whose fit it tests, and precede the reading of sig below.
        regression.getsignificance();

        tsmat result(k + 1, 3);
        result.rdvn = row_labels;
        result.cdvn = {"Coef", "T", "Sig"};
        for (int i = 1; i <= k + 1; ++i) {
            result(i, 1) = to_cell<float>(regression.b[i]);
            result(i, 2) = to_cell<float>(regression.t[i]);
            result(i, 3) = to_cell<float>(regression.sig[i]);
        }
        writer.append(result);
    }
    writer.finish();
    call.log.put(
        "The T statistic is the classical T. The significance, however, is based on permutations and is 1-tailed");
}

}  // namespace kovalt::algebra
