/*
 * Cross-classifies the ties of each pair in a list of networks and tests each table by
 * permutation. The form first reads the whole list to check the shapes and to learn about symmetry
 * and missing values, then loads the networks again pair by pair, prints and saves the counts, and
 * prints the statistics. The options are settled once from that scan, so the pairs of one run are
 * all counted in the same way. The typed list, the seed and the number of permutations are logged
 * before anything is loaded.
 */
#include "analysis/hypotheses/dyadic/commands.h"
#include "analysis/hypotheses/dyadic/relational_crosstab.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "dataset/dataset.h"
#include "numeric/random/generators.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

const std::string rule(80, '-');

// What holds for the list as a whole: sym stays true only while each network read so far is
// symmetric, and hasna turns true at the first one with a missing value off the diagonal.
struct Scan {
    bool sym = true;
    bool hasna = false;
};

// Each network is loaded, checked and dropped within one turn of the loop. An empty list returns
// the defaults: symmetric, nothing missing.
Scan scan_networks(const ui::Texts& names) {
    Scan scan;
    int n = -1;
    for (const std::string& name : names) {
        const tsmat m = load_dataset(name);
        if (!m.IsSquare()) {
            throw Error(
                "Some of your matrices are not square. The relational crosstab technique demands square matrices.");
        }
        // n is -1 until the first network sets it, so the first is compared with nothing; each
        // later one must have the size of the one before, which makes all sizes equal.
        if (n >= 0 && m.nr() != n) {
            throw Error(
                "Some of your matrices are not the same size as the others. You can only QAP matrices with the same "
                "dimensions");
        }
        n = m.nr();
        // One asymmetric network turns sym off for the rest of the list. Both operators
        // short-circuit, so neither check is run again once its answer is settled.
        scan.sym = scan.sym && IsSymmetric(m);
        scan.hasna = scan.hasna || has_missing(m, Diagonal::excluded);
    }
    return scan;
}

/// The counts, labelled with their categories; "NA" for the missing one.
timat labelled_counts(const CrossTable& table) {
    timat counts = table.counts;
    const auto label = [](const tsvec& values, int k) {
        return is_missing(values[k]) ? std::string("NA") : FloatToStr(values[k], 7);
    };
    // The labels below are appended, so earlier ones must go first, or row i would no longer carry
    // the label of category i.
    counts.rdvn.clear();
    counts.cdvn.clear();
    for (int i = 1; i <= table.row_values.n(); ++i) counts.rdvn.append(label(table.row_values, i));
    for (int j = 1; j <= table.column_values.n(); ++j) counts.cdvn.append(label(table.column_values, j));
    return counts;
}

class TRelationalXtabDlg final : public ui::Form {
public:
    TRelationalXtabDlg() : Form("Relational Cross-Tabulation", 3100) {
        Memo1.browse_button.set_name("Button1");
        Memo1.clear_button.set_name("Button2");
        add(ui::group("Relations to Cross-Classify:", Memo1));
        add(pNumPerm.echoes("# of Permutations:"), pRandomSeed.echoes("Random seed: "), pMissing,
            outputfn.button("SpeedButton3"));
    }

private:
    void activate() override {
        SystemRandomize();
        // Each activation puts a new seed in the field, replacing what was there; the log echoes
        // the seed, so that a run can be repeated by typing it in.
        pRandomSeed.set_integer(RandomIntBetween(1, 32767));
    }

    void run() override {
        const ui::Texts typed = Memo1.lines();
        const ui::Texts names = Memo1.names();
        // typed has to be taken before this line replaces the list, because the log shows its
        // first line as it was entered.
        Memo1.set_lines(names);
        logfile log("Relational CrossTabs", "Software for social network analysis");
        log.putstr("Data Matrices:", typed.empty() ? std::string() : typed.front());
        for (std::size_t k = 1; k < names.size(); ++k) log.putstr("", names[k]);
        ui::echo(log, pNumPerm, pRandomSeed);
        log.lf();

        const Scan scan = scan_networks(names);
        // The setting comes from the whole list: one asymmetric network makes even a pair of
        // symmetric ones count as asymmetric.
        const CrossTabChoice choice{.sym = scan.sym, .naok = pMissing.checked()};
        const int permutations = pNumPerm.integer_or(0);
        const int seed = pRandomSeed.integer_or(0);
        log.report([&] {
            const Waiting waiting("Calculating ....");
            // Takes each unordered pair once, the later network as X and the earlier as Y.
            // Networks 0, 1 and 2 give (1, 0), (2, 0) and (2, 1); a single network gives no table.
            for (std::size_t r = 1; r < names.size(); ++r) {
                for (std::size_t c = 0; c < r; ++c)
                    cross_classify(log, names[r], names[c], choice, scan, permutations, seed);
            }
        });
    }

    void cross_classify(Log& log, const std::string& x_name, const std::string& y_name, CrossTabChoice choice,
                        const Scan& scan, int permutations, int seed) const {
        // Both networks are read anew for each pair, so four networks cost 4 loads in the scan and
        // 12 here.
        const tsmat x = load_dataset(x_name);
        const tsmat y = load_dataset(y_name);
        log.println("{}\n\n{}\n{}", rule, x.title, y.title);
        const RelationalCrossTab crosstab(x, y, choice);
        const std::string xname = BaseFileName(x_name), yname = BaseFileName(y_name);

        timat counts = labelled_counts(crosstab.observed());
        counts.title = fmt::format("Cross-Tab of {} (rows|X-Var) * {} (columns|Y-Var)", xname, yname);
        DisplayMatrix(log, counts, {.w = 10});
        log.println("With binary data, EntailXY means if X has a tie then Y has a tie.");
        // The form's output field is only a suffix: with "-RCT", an X network a and a Y network b
        // are saved as a_b-RCT.
        save_dataset(xname + "_" + yname + outputfn.text(), counts);

        tsmat statistics = crosstab.test(permutations, seed, system_generator);
        statistics.title = fmt::format("Statistics for {} * {} ({} permutations)", xname, yname, permutations);
        DisplayMatrix(log, statistics, {.w = 10, .d = 3});
        // The note follows the scan and not this pair, so a missing value in one listed network
        // puts it under each table.
        if (scan.hasna) log.println("Note: Correlation statistic always ignores missing values.\n");
        log.println("{}\n", rule);
    }

    ui::DatasetList Memo1{"Memo1", {}, ui::ListedName::without_extension};
    ui::Edit pNumPerm{"pNumPerm", "Number of Permutations:", "2000"};
    ui::Edit pRandomSeed{"pRandomSeed", "Random Number Seed:"};
    ui::CheckBox pMissing{"pMissing", "Include Missing Values"};
    ui::OutputDataset outputfn{"outputfn", "Output CrossTab:", "-RCT"};
};

}  // namespace

void ShowRelationalCrossTabs() { ui::show<TRelationalXtabDlg>(); }

}  // namespace kovalt
