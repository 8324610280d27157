/*
 * Runs the two QAP regressions by partialling that are started from dialogs. Both dialogs share
 * PartiallingDialog::regress and differ in their texts and in the Partialling value they pass on.
 * A request's datasets are loaded, checked and freed of gaps, then tested by mrqap_by_partialling,
 * which accepts no missing cell. The predictions are saved and the tables written from the results
 * alone, since the model is emptied in between.
 */
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/partialling.h"
#include "analysis/hypotheses/regression/qap_regression_dialog.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

DyadicModel load_partialling_model(const QapRegressionRequest& request) {
    DyadicModel model{.diagonal = request.diagonal};
    int n = 0;
    for (const std::string& name : request.independents.names) {
        const tsmat& x = model.independents.emplace_back(load_dataset(name));
        // The first independent sets n, and each matrix, the first included, must then be n x n: a
        // first matrix of 10 rows and 12 columns already fails on its columns.
        if (model.independents.size() == 1) n = x.nr();
        if (x.nr() != n || x.nc() != n) throw Error("Not all X matrices are the same size.");
    }
    model.dependent = load_dataset(request.dependent);
    // n is still 0 if no independent was named, so that case ends here too.
    if (n == 0 || model.dependent.nr() != n || model.dependent.nc() != n) {
        throw Error("Y matrix not the same size as the X matrices.");
    }
    fill_with_means(model);
    return model;
}

/// The tables measure the names themselves, without the extensions that were typed.
IndependentNames labels_of(const IndependentNames& typed) {
    // Only the names are copied: max can raise a width but not lower it, so the typed width would
    // stay if it were the larger.
    IndependentNames labels{typed.names};
    for (const std::string& name : labels.names) labels.width = std::max(labels.width, text_width(name));
    return labels;
}

class PartiallingDialog : public TQAP2Dialog {
protected:
    PartiallingDialog(std::string_view caption, std::string_view title, Partialling method)
        : TQAP2Dialog(caption), title_(title), method_(method) {}

private:
    void regress(const QapRegressionRequest& request) override {
        logfile log(title_);
        echo(log, request);
        DyadicModel model = load_partialling_model(request);
        PartiallingResults results =
            mrqap_by_partialling(model, method_, request.permutations, request.seed, system_generator);
        // The networks are let go before the predictions are set out.
        model = {};

        log.report([&] {
            // Moves the matrix out of results, so call it once; what is written below must not
            // need results.expected. The title is set afterwards because setting out listed cells
            // replaces the whole matrix.
            tsmat expected = results.take_expected();
            expected.title = "Expected values based on multiple regression QAP";
            save_dataset(request.expected_values, expected);

            std::string line = "R-square = " + FloatToStrPad(results.rsquare, 0, 3);
            // The test of R-square is the same for both methods, but its p is shown here for semi
            // alone.
            if (method_ == Partialling::semi) line += ", p = " + FloatToStrPad(results.rsquare_probability, 0, 3);
            ui::add_to_main_memo(line);

            const IndependentNames labels = labels_of(request.independents);
            write_collinearity_note(log, results, labels);
            // A proportion is at least 1 / (permutations + 1), so a single permutation could give
            // only 0.5 or 1.
            if (request.permutations < 2) {
                writesimpleresults(log, results, labels);
            } else {
                writesignificances(log, results, labels);
            }
        });
    }

    std::string title_;
    Partialling method_;
};

class FullPartiallingDialog final : public PartiallingDialog {
public:
    FullPartiallingDialog()
        : PartiallingDialog("QAP Regression via Full Partialling", "Multiple Regression QAP via Full Partialling",
                            Partialling::full) {}
};

class SemiPartiallingDialog final : public PartiallingDialog {
public:
    SemiPartiallingDialog()
        : PartiallingDialog("QAP Regression via Semi-Partialling",
                            "Multiple Regression QAP via Double Semi-Partialling", Partialling::semi) {}
};

}  // namespace

void RunMRQAPFullPartialling() { ui::show<FullPartiallingDialog>(); }
void RunMRQAPSemiPartialling() { ui::show<SemiPartiallingDialog>(); }

}  // namespace kovalt
