/*
 * Runs a dialog that tabulates structural holes by the categories of the three nodes and tests the
 * table by shuffling those categories. analyse loads two periods and one attribute column, turns
 * the values into texts and codes, and builds a HoleChange twice, once in each direction of time.
 * hole_permutation_test takes the observed table from it, recounts the same holes for each
 * shuffling and prints the observed table, the means and the signed p-values.
 */
#include "analysis/ego/change/attribute_columns.h"
#include "analysis/ego/change/commands.h"
#include "analysis/ego/change/hole_change.h"
#include "analysis/ego/two_periods.h"
#include "base/random.h"
#include "core/shuffle.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/statistics/frequencies.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Narrows to single precision for display; sums and comparisons stay in double.
tsmat as_table(const tdmat& cells, const tstrvec& rows, const tstrvec& columns, std::string title = {}) {
    tsmat table(cells.nr(), cells.nc());
    for (int i = 1; i <= cells.nr(); ++i) {
        for (int j = 1; j <= cells.nc(); ++j) table(i, j) = static_cast<float>(cells(i, j));
    }
    table.rdvn = rows;
    table.cdvn = columns;
    table.title = std::move(title);
    return table;
}

/// The observed table, and against P - 1 shufflings of the categories over the nodes the mean of all P and the share
/// of them at least, or at most, as large as the observed, which counts in both.
void hole_permutation_test(Log& log, const HoleChange& holes, const tivec& category, int permutations,
                           const tstrvec& columns, SystemGenerator& generator) {
    const tdmat observed = holes.count(category);
    const int rows = observed.nr();
    // The observed table is the first of the P: it opens the sum and gives both tallies their
    // starting 1, so no p-value can be 0.
    tdmat sum = observed, greater(rows, 4, 1), less(rows, 4, 1);
    tivec shuffled = category;
    for_each_permutation(
        category.n(), {.count = permutations - 1, .on_stop = OnStop::abandon},
        [&](tivec& p) { swap_each_with_later(p, generator); },
        [&](const tivec& p) {
            // The network stays put and only the categories move between nodes, which keeps the
            // size of each category and lets the list of holes be reused.
            for (int i = 1; i <= p.n(); ++i) shuffled[i] = category[p[i]];
            const tdmat counts = holes.count(shuffled);
            for (int i = 1; i <= rows; ++i) {
                for (int j = 1; j <= 4; ++j) {
                    // A count equal to the observed adds to both tallies, so the two can sum to
                    // more than P.
                    greater(i, j) += counts(i, j) >= observed(i, j);
                    less(i, j) += counts(i, j) <= observed(i, j);
                    sum(i, j) += counts(i, j);
                }
            }
        });
    DisplayMatrix(log, as_table(observed, holes.combos(), columns), {.w = 10});
    log.lf();
    if (permutations < 2) return;
    tdmat significance(rows, 4);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= 4; ++j) {
            // Has to come before the comparison, which needs the mean. For 1000 permutations, an
            // observed value above the mean with greater = 40 gives 0.04; one below it with less =
            // 20 gives -0.02. A value equal to the mean takes the negative branch.
            sum(i, j) /= permutations;
            significance(i, j) = (observed(i, j) > sum(i, j) ? greater(i, j) : -less(i, j)) / permutations;
        }
    }
    DisplayMatrix(log, as_table(sum, holes.combos(), columns, "Expected values"), {.w = 10});
    log.lf();
    DisplayMatrix(log, as_table(significance, holes.combos(), columns, "Significance -- P-Values"), {.w = 10});
    log.put("NOTE: a negative p-value simply indicates the observed value is *smaller* than expected.");
    log.lf();
}

class TTriadChangeWithAttributesPermTest final : public ui::Form {
public:
    TTriadChangeWithAttributesPermTest() : Form(" Change in Intransitive Triads", 4138) {
        InputFn.echoes("Input Network:");
        attribfn.echoes("Input Attribute dataset:");
        add(InputFn.button("SpeedButton1"), attribfn.button("SpeedButton3"), ComboBox1.echoes("Attribute:"),
            nodelevelfn.button("SpeedButton5"), networklevelfn.button("SpeedButton2"),
            row(Ego2Alter.echoes("Defining ego-alter ties:"), New2Old.echoes("Defining alter-alter ties:")),
            group("Triads to count", CheckBox1), group("Permutation Test", IncludePermTest, NumPermDesired),
            ProgressBar1);
        nodelevelfn.follow(InputFn, "-CTTANod", ui::Stem::with_folder);
        networklevelfn.follow(InputFn, "-CTTANet", ui::Stem::with_folder);
        list_attribute_columns(attribfn, ComboBox1);
    }

private:
    void validate() override {
        if (!HeaderFileExists(InputFn.text()) || !HeaderFileExists(attribfn.text())) {
            throw Error("Unable to find data file(s)");
        }
    }

    void run() override {
        logfile log("Change in holes, by attribute");
        ui::echo(log, InputFn, attribfn, ComboBox1, Ego2Alter, New2Old);
        if (IncludePermTest.checked()) ui::echo(log, NumPermDesired);
        ui::echo(log, nodelevelfn, networklevelfn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        TwoPeriods periods = open_two_periods(log, InputFn.text());
        const tivec values = LoadVectorFromDataset<int>(attribfn.text(), "c", ComboBox1.index());
        // Categories are looked up by node number, so the vector needs one entry for each node.
        if (values.n() != periods.header().nr()) {
            throw Refusal("Attribute vector doesn't have same number of nodes as the network.");
        }
        // Text that is not a whole number ends the analysis here, before any counting; 0 and
        // negative numbers become 1, which prints the observed tables only.
        const std::optional<int> entered = StrToIntChecked(NumPermDesired.text());
        if (!entered) return;
        const int permutations = std::max(*entered, 1);
        const auto [first, second] = periods.dense();

        tfreq frequencies;
        tvec<std::string> texts;
        tivec category;
        // texts and category are filled in step and must agree: a node's code is the place of its
        // text in order of first appearance, as HoleChange numbers them. Values 7, missing, 7, 3
        // give texts 7, NA, 7, 3 and need codes 1, 2, 1, 3.
        for (const int value : values) {
            texts.append(is_missing(value) ? "NA" : std::to_string(value));
            category.append(frequencies.addcase(texts[texts.n()]));
        }
        display(log, frequencies);
        // Done once for both tests, which then draw from the same generator in turn.
        system_generator.randomize();

        const auto ego_ties = Ego2Alter.as<TieDirection>();
        const auto pair_ties = New2Old.as<AlterTie>();
        log.put("HOLE CHANGE");
        log.lf();
        hole_permutation_test(log, HoleChange(first, second, texts, ego_ties, pair_ties), category, permutations,
                              {"fT1Broker", "pUnChanged", "pDissolved", "pClosed"}, system_generator);
        log.lf();
        log.put("HOLE FORMATION");
        // The periods trade places: holes of the second are traced back to the first. A hole that
        // counts as dissolved this way lacked one of the broker's ties before, so it formed; one
        // that counts as closed had its two ends tied before, so it opened.
        hole_permutation_test(log, HoleChange(second, first, texts, ego_ties, pair_ties), category, permutations,
                              {"fT2Broker", "pUnchanged", "pFormed", "pOpened"}, system_generator);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::InputDataset attribfn{"attribfn", "(Input) Dataset containing categorical attribute"};
    ui::ComboBox ComboBox1{"ComboBox1", "", {"Select Attribute:"}};
    ui::OutputDataset nodelevelfn{"nodelevelfn", "(Output) Node-level measures:", "CTTANode"};
    ui::OutputDataset networklevelfn{"networklevelfn", "(Output) Network-level measures:", "CTTANet"};
    // The items have to match the order of TieDirection, and those of New2Old the order of
    // AlterTie, as analyse reads the choices back as these enums.
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    ui::RadioGroup New2Old{"New2Old", "Alter-Alter ties ", {"Reciprocated", "Any kind of tie"}, 1};
    ui::CheckBox CheckBox1{"CheckBox1", "Brokerage (intransitive)", true};
    ui::CheckBox IncludePermTest{"IncludePermTest", "Include permutation test", true};
    ui::Edit NumPermDesired{"NumPermDesired", "No. of permutations:", "1000"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowHoleChange() { ui::show<TTriadChangeWithAttributesPermTest>(); }

}  // namespace kovalt
