/*
 * Reduces a stack of perceived networks, one matrix per respondent, to a single network and can
 * then score the respondents against it. The aggregate method loads the stack, settles how
 * matrices are matched to nodes, builds the network, dichotomizes it if asked, and saves it. The
 * accuracy table is computed from that same network, so a cutoff affects the scores too. Both
 * steps share the list of respondents, which gives the matrix number of each node, or a number
 * below 1 if it has none.
 */
#include <limits>

#include "base/statistics.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "datasetops/aggregation/commands.h"
#include "numeric/css/cognitive_structures.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// In the order of the items of MatchMethod.
enum class MatchBy { position, name };

/// One row of the accuracy table for each respondent: how its perception agrees with the aggregate. Respondents whose
/// matrix no node claims have a row of missing values.
tsmat accuracy_table(const tsmat3& css, const tsmat& truth, const tivec& respondents, CssAggregate method,
                     bool diagonal_valid) {
    tsmat table(css.nm(), 8);
    // Rows that the loop skips keep these missing values, also when a respondent has no case to
    // compare.
    std::ranges::fill(table.cells(), missing_as<float>);
    const int n = respondents.n();
    for (int node = 1; node <= n; ++node) {
        // Nodes and matrices are numbered separately. If node 2 owns matrix 5, its perception is
        // level 5 and its scores go to row 5, but the cells to score are chosen for node 2.
        const int k = respondents[node];
        if (k < 1) continue;
        checkpoint(node, n);
        tbivariate agreement;
        const tsmat& perception = css.level(k);
        for (int i = 1; i <= n; ++i) {
            const std::span<const float> perceived = perception.row(i), aggregate = truth.row(i);
            for (int j = 1; j <= n; ++j) {
                // A missing aggregate only counts as a missing case, which no measure reads.
                if (!is_valid_case(aggregate[j - 1])) continue;
                if ((i == j && !diagonal_valid) || !css_cell_scored(method, node, i, j)) continue;
                agreement.addcase(perceived[j - 1], aggregate[j - 1]);
            }
        }
        const bistatsrec r = agreement.calc();
        if (r.n < 1) continue;
        // This order fixes the columns of the table. It has to match the labels added in
        // aggregate, which may also keep the first five columns only.
        const double measures[] = {r.corr,   r.identity, r.jaccard,      r.precision,
                                   r.recall, r.minmax,   r.wtdprecision, r.wtdrecall};
        for (int c = 1; c <= 8; ++c) table(k, c) = to_cell<float>(measures[c - 1]);
    }
    return table;
}

class TCss final : public ui::Form {
public:
    TCss() : Form("  Cognitive Social Structures (CSS)", 4129) {
        InputNetFn.echoes("Input Network dataset:");
        add(group("Files", InputNetFn, OutputFn, MeasFn),
            row(Method,
                column(
                    group("When globally aggregating ...", row(DichBox, CutoffValue.echoes("Cutoff value:"), Percent)),
                    MatchMethod, group("Options", ComputeAccuracy, DiagonalValid.echoes("Diagonal valid?")))));
        OutputFn.follow(InputNetFn, "-css", ui::Stem::with_folder);
        MeasFn.follow(InputNetFn, "-cssacc", ui::Stem::with_folder);
        Method.on_change([this] {
            if (method() != CssAggregate::global) DichBox.set_checked(false);
        });
    }

private:
    CssAggregate method() const { return Method.as<CssAggregate>(); }

    void validate() override {
        if (!HeaderFileExists(InputNetFn.text())) throw Error("Check input filename");
        // An empty cutoff passes, because aggregate has a value of its own for it.
        if (DichBox.checked() && !CutoffValue.empty()) CutoffValue.plain_real();
    }

    void run() override {
        tlogfile log("CSS - Cognitive Social Structures");
        ui::echo(log, InputNetFn, Method);
        if (DichBox.checked()) ui::echo(log, CutoffValue);
        ui::echo(log, DiagonalValid);
        log.lf();
        log.report([&] { aggregate(log); }, AfterFailure::show);
    }

    void aggregate(Log& log) {
        const CssAggregate chosen = method();
        const bool diagonal_valid = DiagonalValid.checked();
        const auto css = load_dataset<tsmat3>(InputNetFn.text());
        require_square(css);
        require_cells(css, InputNetFn.text());
        const int n = css.calcn();
        // By position, matrix 3 belongs to node 3. With 10 nodes and 8 matrices, nodes 9 and 10
        // would have no matrix of their own.
        if (css.nm() < n && MatchMethod.as<MatchBy>() == MatchBy::position) {
            log.println(
                "WARNING: Can't use position method when you have missing matrices. Switching to matching by "
                "names.");
            MatchMethod.set_index(static_cast<int>(MatchBy::name));
        }
        // Names need both sets of labels. This test comes second and so has the last word, even if
        // the one above has just switched to names.
        if (!css.mdvn.hasval() || !css.rdvn.hasval()) {
            log.println("Either row or matrix labels missing. Must do matching by position");
            MatchMethod.set_index(static_cast<int>(MatchBy::position));
        }
        const tivec respondents = css_respondents(css, MatchMethod.as<MatchBy>() == MatchBy::name);
        if (std::ranges::none_of(respondents, [](int k) { return k >= 1; }))
            log.println("ERROR: No matching matrices found.");
        // Repeats the rule of the Method handler at run time, so that a cutoff never reaches the
        // other methods even if the box was ticked after the method was chosen.
        if (chosen != CssAggregate::global) DichBox.set_checked(false);

        tsmat truth = aggregate_css(css, respondents, chosen);
        if (DichBox.checked()) {
            // The cutoff is typed as a percentage: 50 becomes 0.5, and a cell of exactly 0.5 does
            // not pass. An empty field gives the lowest float, which any larger value exceeds.
            const double cutoff =
                CutoffValue.empty() ? std::numeric_limits<float>::lowest() : CutoffValue.plain_real() / 100;
            dichotomize(truth, {.comparison = Comparison::greater, .cutoff = cutoff, .diagonal = DiagonalValue::zero});
        }
        truth.rdvn = css.rdvn;
        truth.cdvn = css.cdvn;
        save_dataset(OutputFn.text(), truth);
        print_unless_large(log, n, AtLimit::prints, {}, [&] { displayasmatrix(log, truth); });

        if (!ComputeAccuracy.checked()) return;

        tsmat table = accuracy_table(css, truth, respondents, chosen, diagonal_valid);
        // If neither the stack nor the network, its diagonal aside, is valued, the last three
        // columns are dropped. This comes before the title and labels are set, as it replaces the
        // table.
        if (!IsValued(css) && !IsValued(truth, Diagonal::excluded))
            table = submatrix(table, one2n(table.nr()), one2n(5));
        table.title = "Measures of agreement between individual matrices and the \"true\" matrix";
        // Rows are numbered by matrix and not by node, so they take the matrix labels.
        table.rdvn = css.mdvn;
        for (const char* label :
             {"Pearson", "Identity", "Jaccard", "Precision", "Recall", "vJaccard", "vPrecision", "vRecall"}) {
            // Stops the labels at the width of the table: with five columns, Recall is the last
            // one added.
            if (table.cdvn.n() < table.nc()) table.cdvn.append(label);
        }
        save_dataset(MeasFn.text(), table);
        log.lf();
        log.lf();
        displayasmatrix(log, table, {.w = 8});
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output \"true\" network:"};
    ui::OutputDataset MeasFn{"MeasFn", "Output accuracy measures:"};
    ui::RadioGroup Method{
        "Method",
        "Method:",
        {"Row LAS", "Column LAS", "Intersection LAS", "Union LAS", "Median LAS", "Global aggregation"}};
    ui::CheckBox DichBox{"DichBox", "Dichotomize at greater than "};
    ui::Edit CutoffValue{"CutoffValue", "", "50"};
    ui::Label Percent{"Percent", "%"};
    ui::RadioGroup MatchMethod{"MatchMethod",
                               "Match CSS matrices to nodes by:",
                               {"Position (1st matrix = 1st node, etc)", "Name (matrix label matched to node label)"},
                               1};
    ui::CheckBox ComputeAccuracy{"ComputeAccuracy", "Compute informant accuracy", true};
    ui::CheckBox DiagonalValid{"DiagonalValid", "Diagonal valid"};
};

}  // namespace

void ShowCss() { ui::show<TCss>(); }

}  // namespace kovalt
