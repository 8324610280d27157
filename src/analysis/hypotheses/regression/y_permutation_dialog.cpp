/*
 * Carries out the multiple regression QAP command, from the filled-in dialog to the report and the
 * saved datasets. regress loads and checks the matrices, takes the mask of valid cells, runs the
 * permutations, and only then saves and prints. The model is moved into the expected values at the
 * end, so whatever else needs it has to come before.
 */
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/qap_regression_dialog.h"
#include "analysis/hypotheses/regression/y_permutation.h"
#include "dataset/older_matrix.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

constexpr std::string_view valid_cells_name = "mrqap-valid";

DyadicModel LoadMRQAPMatrices(const QapRegressionRequest& request) {
    DyadicModel model{.dependent = load_dataset(request.dependent), .diagonal = request.diagonal};
    // The dependent is checked first because its size is the one that each independent must match.
    if (!model.dependent.IsSquare()) throw Error("ERROR: QAP may only be used on square matrices.");
    for (const std::string& name : request.independents.names) {
        const tsmat& x = model.independents.emplace_back(load_dataset(name));
        if (!x.IsSquare() || x.nr() != model.dependent.nr()) throw Error("Not all X matrices are the same size.");
    }
    return model;
}

void save_valid_cells(Log& log, const bmatrix& valid) {
    save_dataset(OutputPath(valid_cells_name), valid);
    // Counts the mask, which ignores gaps in the dependent, so it can exceed the N of the report.
    // Ten nodes without missing values and with the diagonal excluded give 90.
    log.println("Number of valid observations among the X variables = {}\n", std::ranges::count(valid.cells(), 1));
}

YPermutationResults run_permutations(const DyadicModel& model, const QapRegressionRequest& request) {
    const Waiting waiting("Calculating ....");
    // The observed arrangement is the first of those that were asked for.
    return mrqap_by_y_permutation(model, request.permutations - 1, request.seed, system_generator);
}

void print_results(Log& log, const YPermutationResults& results, const IndependentNames& labels) {
    log.println("N = {}", results.observations);
    if (results.skipped > 0) {
        log.println("Number of regressions skipped due to having fewer than 3 observations: {}\n", results.skipped);
    }
    write_collinearity_note(log, results, labels);
    // With at most one permutation performed there is nothing to base significances on, and the
    // simple table is written.
    results.permutations > 1 ? writesignificances(log, results, labels) : writesimpleresults(log, results, labels);
}

class YPermutationDialog final : public TQAP2Dialog {
public:
    YPermutationDialog() : TQAP2Dialog("QAP Regression") {}

private:
    void regress(const QapRegressionRequest& request) override {
        logfile log("Multiple Regression QAP via Permutation Method w/ Missing Values");
        echo(log, request);
        DyadicModel model = LoadMRQAPMatrices(request);
        // Saved once the regression has run, so that a model that cannot be fitted saves nothing.
        const bmatrix valid(valid_cells(model));
        const YPermutationResults results = run_permutations(model, request);
        save_valid_cells(log, valid);
        print_results(log, results, request.independents);

        log.report([&] {
            smatrix expected(ComputeExpectedValues(std::move(model), results));
            log.save(expected, request.expected_values, "Expected values saved as dataset ");
            log.println("Valid observations saved as dataset {}", valid_cells_name);
        });
        settings.LastDataset = request.dependent;
    }
};

}  // namespace

void RunMRQAPYPermutation() { ui::show<YPermutationDialog>(); }

}  // namespace kovalt
