/*
 * Fills a dataset with random numbers from a chosen distribution, one matrix per level. The main
 * dialog takes the size, distribution, diagonal choice and seed; its run method then opens a
 * second dialog if the distribution has parameters to ask for. ask_parameters shows that dialog
 * and reads the accepted fields back from the remembered instance. Only when the parameters are
 * known is the output opened, and the levels are then filled, shown and appended one by one from a
 * single generator state.
 */
#include <fmt/format.h>

#include "base/number_text.h"
#include "base/values.h"
#include "dataset/dataset.h"
#include "numeric/random/distributions.h"
#include "numeric/random/random_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/random/commands.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

// The position in this list is cast to Distribution in run, so the order must match that of the
// enumeration.
const ui::Texts distributions = {"Uniform", "Normal", "Binomial", "Poisson", "Gamma", "Exponential"};

/// A parameter that does not convert has been said, and has become 1E38 for a real or 0 for a whole number.
double real_of(const ui::Edit& edit) { return parse_real_or_missing(edit.text()).value_or(missing); }

// The fields are public because ask_parameters reads them after the dialog has closed; the other
// parameter dialogs do the same.
class TRandom2Dlg final : public ui::Dialog {
public:
    TRandom2Dlg() : Dialog("Random") {
        add(Mean, StdDev);
        for (ui::Edit* real : {&Mean, &StdDev}) default_unless_real(*real, missing, StrToFloatChecked);
    }

    ui::Edit Mean{"Mean", "Mean of normal distribution:", "    0.0000"};
    ui::Edit StdDev{"StdDev", "Standard dev. of normal distribution:", "    1.0000"};

private:
    void validate() override {
        // A deviation of 0 is accepted.
        if (real_of(StdDev) < 0) throw Error("ERROR: The standard deviation cannot be negative.");
    }
};

class TRandom3Dlg final : public ui::Dialog {
public:
    TRandom3Dlg() : Dialog("Random") {
        add(EProb, NoTrials);
        default_unless_real(EProb, missing, StrToFloatChecked);
        default_unless_integer(NoTrials, 0, StrToIntChecked);
    }

    ui::Edit EProb{"EProb", "Event Probability:", " 0.5000"};
    ui::Edit NoTrials{"NoTrials", "# of trials:", "1"};

private:
    void validate() override {
        const double p = real_of(EProb);
        // Written as a negated range test so that a value that compares false with everything is
        // refused as well. Text that did not convert has become 1E38 and fails the upper bound.
        if (!(p >= 0 && p <= 1)) throw Error("ERROR: The event probability must lie between 0 and 1.");
        if (NoTrials.integer() < 0) throw Error("ERROR: The number of trials cannot be negative.");
    }
};

class TRandom4Dlg final : public ui::Dialog {
public:
    TRandom4Dlg() : Dialog("Random") {
        add(Occ);
        default_unless_real(Occ, missing, StrToFloatChecked);
    }

    ui::Edit Occ{"Occ", "Average # of occurances per time period:", "    1.0000"};

private:
    void validate() override {
        const double mean = real_of(Occ);
        // The upper bound keeps out 1E38, the mark of text that did not convert. A mean of 0
        // passes.
        if (!(mean >= 0 && mean < 1E37)) throw Error("ERROR: The average must be a number of 0 or more.");
    }
};

class TRandom5Dlg final : public ui::Dialog {
public:
    TRandom5Dlg() : Dialog("Random") {
        add(NoOcc);
        default_unless_integer(NoOcc, 0, StrToIntChecked);
    }

    ui::Edit NoOcc{"NoOcc", "Desired # of occurrences:", "1"};

private:
    void validate() override {
        // Text that did not convert has become 0, so this test refuses it too.
        if (NoOcc.integer() < 1) throw Error("ERROR: The number of occurrences must be at least 1.");
    }
};

/// Asks for the distribution's parameters; nothing if the user cancels.
std::optional<DistributionParameters> ask_parameters(Distribution distribution) {
    // Fields that the chosen case does not set keep the defaults of DistributionParameters.
    DistributionParameters parameters;
    switch (distribution) {
        case Distribution::normal: {
            // The dialog is shown first and its fields read afterwards, so the values have been
            // through validate.
            if (!ui::show<TRandom2Dlg>()) return std::nullopt;
            const auto& dialog = ui::remembered<TRandom2Dlg>();
            parameters.mean = real_of(dialog.Mean);
            parameters.sd = real_of(dialog.StdDev);
            break;
        }
        case Distribution::binomial: {
            if (!ui::show<TRandom3Dlg>()) return std::nullopt;
            const auto& dialog = ui::remembered<TRandom3Dlg>();
            parameters.probability = real_of(dialog.EProb);
            parameters.trials = dialog.NoTrials.integer();
            break;
        }
        case Distribution::poisson:
            if (!ui::show<TRandom4Dlg>()) return std::nullopt;
            parameters.poisson_mean = real_of(ui::remembered<TRandom4Dlg>().Occ);
            break;
        case Distribution::gamma:
            if (!ui::show<TRandom5Dlg>()) return std::nullopt;
            parameters.order = ui::remembered<TRandom5Dlg>().NoOcc.integer();
            break;
        // Distributions without a case here, such as uniform and exponential, open no second
        // dialog and go on with the defaults.
        default: break;
    }
    return parameters;
}

// Checks only what it can see itself; limits on the distribution's parameters are left to the
// second dialog.
class TRandomDlg final : public ui::Dialog {
public:
    TRandomDlg() : Dialog("Random", 1010) {
        add(NoRows, NoCols, NoLevels, ProbDist.echoes("Prob. distribution:"), DiagVals.echoes("Diagonal valid?:"), Seed,
            Output);
        Output.notes_saved("Matrix of random values saved as dataset ", SavedAs::name_column);
        for (ui::TextControl* number : std::initializer_list<ui::TextControl*>{&NoRows, &NoCols, &NoLevels, &Seed})
            require_integer(*number);
    }

private:
    void validate() override {
        if (NoRows.integer() < 1 || NoCols.integer() < 1 || NoLevels.integer() < 1)
            throw Error("ERROR: The numbers of rows, columns and levels must be at least 1.");
    }

    void run() override {
        const int rows = NoRows.integer(), columns = NoCols.integer(), levels = NoLevels.integer();
        const int seed_value = Seed.integer();
        // An index below 0, with nothing selected, counts as the first entry.
        const auto distribution = static_cast<Distribution>(std::max(ProbDist.index(), 0));
        // A matrix that is not square has no diagonal to leave out, so the choice is set back to
        // "Yes". This comes before the echo, so the log shows the value in use.
        if (rows != columns) DiagVals.set_index(0);
        const bool diagonal = DiagVals.index() != 1;

        logfile log("Random Numbers", {});
        ui::echo(log, ProbDist);
        log.putstr("Random seed:", seed_value);
        ui::echo(log, DiagVals);
        log.lf();

        // Asked before the writer is opened, so cancelling the second dialog leaves the output
        // dataset untouched.
        const std::optional<DistributionParameters> parameters = ask_parameters(distribution);
        if (!parameters) {
            ask_again();
            return;
        }
        // Counts beyond a byte, and a missing diagonal, need cells of their own.
        const bool bytes = distribution == Distribution::binomial && parameters->trials <= 255 && diagonal;

        // A deviate left over from an earlier run could otherwise enter this one, and the same
        // seed would not give the same matrix.
        if (seed_value > 0) forget_saved_deviate();
        // Made once, outside the loop: the levels draw on from one another, where a fresh start
        // for each would repeat the same numbers.
        kovalt::Seed seed(-seed_value);
        DatasetWriter writer(Output.text(), bytes ? datatype::bytedt : datatype::nodt);
        // One matrix serves as the buffer for all levels, so each must be appended before the next
        // fill overwrites it.
        tsmat m(rows, columns);
        for (int i = 1; i <= levels; ++i) {
            if (levels > 1) ui::add_to_main_memo(fmt::format("Matrix {}", i));
            // The callback reports progress at every hundredth step, but reaches the checkpoint at
            // every step.
            fill_random(m, distribution, *parameters, diagonal, seed, [](int j) {
                if (j % 100 == 0) ui::add_to_main_memo(std::to_string(j));
                checkpoint();
            });
            // A matrix of 199 by 199 is still printed; 200 rows or 200 columns give only the hint.
            if (rows > 199 || columns > 199) {
                log.println("To display random matrix, run Data|Display on {}", Output.text());
            } else {
                display(log, m, {.pw = 10000});
            }
            writer.append(m);
        }
        writer.finish(m);
        Output.saved(log);

        log.lf();
        // Records the new dataset in the settings as the last one used.
        settings.LastDataset = Output.text();
        log.browse();
    }

    ui::Edit NoRows{"NoRows", "# of rows:", "10"};
    ui::Edit NoCols{"NoCols", "# of columns:", "10"};
    ui::Edit NoLevels{"NoLevels", "# of levels:", "1"};
    ui::ComboBox ProbDist{"ProbDist", "Probability Distribution:", distributions};
    ui::ComboBox DiagVals{"DiagVals", "Include diagonal values?:", {"Yes", "No"}};
    ui::SeedEdit Seed{"Seed", "Generator seed:", 10000};
    ui::OutputDataset Output{"Output", "Output dataset:", "Random"};
};

}  // namespace

void RunRandomMatrix() { ui::show<TRandomDlg>(); }

}  // namespace kovalt
