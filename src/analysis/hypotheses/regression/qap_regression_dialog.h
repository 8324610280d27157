#pragma once

#include "analysis/hypotheses/regression/mrqap_results.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {

/// The names in the text, in upper case and without their extensions; 255 at most.
[[nodiscard]] IndependentNames ParseIndependentNames(const std::string& text);

/// What the user has asked of a QAP regression.
struct QapRegressionRequest {
    std::string dependent;
    IndependentNames independents;
    /// At least 1.
    int permutations;
    int seed;
    Diagonal diagonal;
    std::string expected_values;
};

/// The parameter lines with which the report begins.
void echo(Log& log, const QapRegressionRequest& request);

/// The dialog of the QAP regressions. Each method derives its own, so that it remembers its own values; only the
/// choice for the diagonal is shared. An entry that does not convert ends the command as Cancel does.
class TQAP2Dialog : public ui::Dialog {
protected:
    explicit TQAP2Dialog(std::string_view caption);

    virtual void regress(const QapRegressionRequest& request) = 0;

private:
    void activate() final;
    void validate() final;
    void run() final;

    ui::InputDataset InputDep{"InputDep", "Dependent variable:"};
    ui::BrowseEdit InputInd;
    ui::Edit NoPerms{"NoPerms", "No. of random permutations:", "2000"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random Number Seed:"};
    ui::YesNoCombo DiagonalValid{"Diagonal", "Treat diagonals as valid:", "No"};
    ui::OutputDataset dlg_efn{"dlg_efn", "(Output) Predicted Values:", "mrqap-predicted"};
};

}  // namespace kovalt
