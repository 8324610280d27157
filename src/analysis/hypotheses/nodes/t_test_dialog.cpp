/*
 * Asks for a dependent and a grouping variable, prints statistics on each group and then a
 * permutation test of the difference in means. The number fields are checked before the run; the
 * run logs its inputs, turns the grouping values into codes, and goes on only with exactly two
 * groups and equally many cases in both variables. A failed check is thrown as an error with a
 * message for the user, and the dialog is set to ask again after it.
 */
#include "analysis/hypotheses/nodes/commands.h"
#include "analysis/hypotheses/nodes/t_test.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/selection_texts.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The value-list reader's range for a list of values typed in place.
constexpr int typed_values = 1000;

/// A picked dataset, quoted, as its first column.
void browse_variable(ui::Edit& edit) {
    std::string name = edit.text();
    if (ui::BrowseInputDataset(edit)) name = edit.text();
    edit.set_text(QuoteStr(name) + " col 1");
}

std::string right(std::string_view text, int width) { return PadLeft(text, width); }

// Headings, rules and figures share columns 15 characters wide, so a change of width must be made
// in all of them. The one-tailed heading is 30 wide because it spans two columns.
void print_significance(Log& log, const TTestResult& r) {
    log.println("\nSIGNIFICANCE TESTS\n");
    log.println("{}{}{}", right("Difference", 15), right("...One-Tailed Tests...", 30), right("Two-Tailed", 15));
    log.println("{}{}{}{}", right("in Means", 15), right("Group 1 > 2", 15), right("Group 2 > 1", 15),
                right("Test", 15));
    // Fourteen signs padded to 15 leave a gap of one character between the columns.
    const std::string rule = right(std::string(14, '='), 15);
    log.println("{}{}{}{}", rule, rule, rule, rule);
    log.println("{}{}{}{}\n", FloatToStrPad(r.difference, 15, 3), FloatToStrPad(r.group1_greater, 15, 3),
                FloatToStrPad(r.group2_greater, 15, 3), FloatToStrPad(r.two_tailed, 15, 4));
}

class TTTestDialog final : public ui::Dialog {
public:
    TTTestDialog() : Dialog(" T-Test", 3160) {
        add(InputY.button("SpeedButton2"), InputX.button("SpeedButton3"), NoPerms, RSeed);
        ask_again_after_error();
    }

private:
    // Each activation resets the dependent variable to its bare column part, which a dataset name
    // is to precede; the other fields are left alone here.
    void activate() override { InputY.set_text(" COL 1"); }
    /// The menu passes no dataset in, and takes that one back as the last used.
    void closed() override { settings.LastDataset.clear(); }

    void validate() override {
        // The seed has to fit a smallint, so 40000 fails although it is an integer. A text that
        // fails either check cancels the dialog, and run can convert both fields without checking
        // again.
        if (!StrToIntChecked(NoPerms.text()) || !StrToSmallintChecked(RSeed.text())) return cancel();
    }

    void run() override {
        const std::string y_text = InputY.text(), x_text = InputX.text();
        const int permutations = NoPerms.integer(), seed = RSeed.integer();
        logfile log("TOOLS>STATISTICS>T-TEST");
        log.putstr("Dependent variable: ", y_text);
        log.putstr("Independent variable: ", x_text);
        log.putstr("# of permutations:", permutations);
        log.putstr("Random seed:", seed);
        log.lf();

        const tivec groups = simplerenumber(ParseValueList<int>(x_text, typed_values)).codes;
        // The codes count up from 1, so the largest one is the number of groups: the values 5, 9,
        // 5 give k = 2. An empty list has no largest element and is given 0.
        const int k = groups.isempty() ? 0 : *std::ranges::max_element(groups);
        if (k != 2) {
            throw Error(
                fmt::format("ERROR: The t-test program tests the difference in meansbetween exactly 2 groups. "
                            "Your data have {} groups. You should run analysis of variance instead.",
                            k));
        }
        const tsvec values = ParseDatasetVector<float>(y_text);
        // The loop below and permutation_t_test both index groups by the positions of values, so
        // the lengths have to agree.
        if (values.n() != groups.n()) {
            throw Error(fmt::format("ERROR: {} and {} do not have the same number of cases.", x_text, y_text));
        }

        // Spreads the values over one column per group and leaves the other cell missing, so that
        // column statistics become group statistics: a case of group 2 with value 7 is the row
        // (missing, 7).
        tsmat by_group(values.n(), 2, missing_as<float>);
        for (int i = 1; i <= values.n(); ++i) by_group(i, groups[i]) = values[i];
        // The rows are cases and not nodes, so cells (1, 1) and (2, 2) are ordinary values and
        // have to be included.
        tsmat statistics = DescriptiveStatistics(by_group, Diagonal::included);
        statistics.cdvn = {"Group 1", "Group 2"};
        statistics.title = "Basic statistics on each group.";
        display(log, statistics);

        const TTestResult result = [&] {
            // The lambda limits the life of this object to the calculation, so it is gone before
            // the results are printed.
            const Waiting waiting("Calculating ... Perms so far: 0");
            return permutation_t_test(groups, values, permutations, seed, system_generator);
        }();
        print_significance(log, result);
        log.browse();
    }

    ui::BrowseEdit InputY{"InputY", "Dependent (Y) variable:", " COL 1", browse_variable};
    ui::BrowseEdit InputX{"InputX", "Independent (X) variable:", "", browse_variable};
    ui::Edit NoPerms{"NoPerms", "No. of random permutations:", "10000"};
    ui::SeedEdit RSeed{"RSeed", "Random number seed:", 32000};
};

}  // namespace

void RunTTest() { ui::show<TTTestDialog>(); }

}  // namespace kovalt
