/*
 * Asks for a network, a two-valued node attribute, a number of permutations and a seed, and logs
 * how many ties join like and unlike nodes. The run symmetrizes the network, recodes the attribute
 * to 1 and 2, and has join_counts do the counting and permuting. The expected counts are worked
 * out here from the category sizes, and the tallies supply the two P columns of the printed table.
 */
#include "analysis/groups/categorical/commands.h"
#include "analysis/groups/categorical/join_count.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/blocks/group_ties.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Tjointcountdlg final : public ui::Dialog {
public:
    Tjointcountdlg() : Dialog("Join-Count Statistics (autocorrelation w/ categorical attribute)", 3112) {
        Inputfn.echoes("Adjacency dataset: ");
        rpfn.echoes("Attribute: ");
        add(Inputfn, rpfn.button("SpeedButton1"), NoPerms, Seed);
        propose(Inputfn);
        require(Inputfn);
    }

private:
    void run() override {
        // A number that cannot be read ends the command after its message, as Cancel would.
        const std::optional<int> seed = StrToSmallintChecked(Seed.text());
        if (!seed) return;
        const std::optional<int> permutations = StrToIntChecked(NoPerms.text());
        if (!permutations) return;

        // The log is opened once both numbers have been read, so an unreadable one leaves no log
        // behind.
        logfile log("Categorical Autocorrelation: Join-Count Statistics");
        ui::echo(log, Inputfn, rpfn);
        log.putstr("# of Permutations:", *permutations);
        log.putstr("Random seed: ", *seed);
        log.lf();

        bmatrix network = load_dataset<bmatrix>(Inputfn.text());
        if (!network.IsSquare()) throw Error("ERROR: Proximity matrix must be square.");
        const int n = network.nr();
        // The network is changed in place, and the share returned describes it as it was before.
        // join_counts needs the symmetric form, because it keeps one arc of each pair.
        if (const double share = symmetrize_by_maximum(network); share < 1) {
            log.put("Warning: Proximity matrix was only " + FloatToStrDecimals(share * 100, 2) + " symmetric.");
            log.put("         It has been symmetrized by taking the larger Xij and Xji.");
            log.lf();
        }
        const tivec values = ParseDatasetVector<int>(rpfn.text());
        if (values.n() != n) throw Error(fmt::format("Categorical attribute vector must be of length {}.", n));
        // The attribute may hold two arbitrary integers, such as 5 and 9; the counting needs codes
        // 1 and 2, and the recode table tells the reader which is which.
        const Renumbering<int> categories = renumber(values);
        PrintRecodeTable(log, categories, "Row Attribute");
        if (categories.k() > 2) {
            throw Error(fmt::format("Categorical attribute vector must contain only two distinct values, not {}",
                                    categories.k()));
        }

        // Seeding comes just before the draws, so the relabellings follow from the seed entered.
        system_generator.seed(static_cast<std::uint32_t>(*seed));
        const JoinCounts counts = [&] {
            const Waiting waiting(fmt::format("Calculating ...{}", *permutations));
            // A request for 1 or fewer runs no permutations: the tallies stay empty, and the two P
            // columns keep the missing value that the table starts with.
            return join_counts(network, categories.codes, *permutations > 1 ? *permutations : 0, system_generator);
        }();
        // An attribute with one distinct value passes the check above, and then there is no second
        // count to look up.
        const double m1 = categories.counts[1], m2 = categories.k() > 1 ? categories.counts[2] : 0;
        const double ties = counts.observed[0] + counts.observed[1] + counts.observed[2];
        // Ordered pairs of different nodes. With n = 5, m1 = 3, m2 = 2 and 6 ties there are 20
        // pairs, and the expected counts are 6 * 6 / 20 = 1.8, 6 * 12 / 20 = 3.6 and 6 * 2 / 20 =
        // 0.6, which add up to the 6 ties. A single node has no pairs, and its expectations are
        // missing.
        const double pairs = static_cast<double>(n) * (n - 1);
        const auto expectation = [&](double share) { return pairs > 0 ? ties * share / pairs : missing; };
        const double expected[3] = {expectation(m1 * (m1 - 1)), expectation(2 * m1 * m2), expectation(m2 * (m2 - 1))};

        tsmat table(3, 5, static_cast<float>(missing));
        table.rdvn = tstrvec{"1-1", "1-2", "2-2"};
        table.cdvn = tstrvec{"Expected", "Observed", "Difference", "P >= Diff", "P <= Diff"};
        for (int r = 1; r <= 3; ++r) {
            table(r, 1) = static_cast<float>(expected[r - 1]);
            table(r, 2) = static_cast<float>(counts.observed[r - 1]);
            // Missing is an ordinary number in the arithmetic, so it has to be tested for before
            // the subtraction.
            table(r, 3) =
                static_cast<float>(is_missing(expected[r - 1]) ? missing : counts.observed[r - 1] - expected[r - 1]);
        }
        if (!counts.tallies.empty()) {
            for (int r = 1; r <= 3; ++r) {
                table(r, 4) = static_cast<float>(counts.tallies[r - 1].pgreat());
                table(r, 5) = static_cast<float>(counts.tallies[r - 1].pless());
            }
            log.put(fmt::format("Number of iterations = {}", counts.tallies[0].performed()));
        }
        display(log, table, {.w = 10, .d = 3});
        // An error thrown above skips this, so a failed run leaves the remembered dataset as it
        // was.
        settings.LastDataset = Inputfn.text();
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Dataset: "};
    ui::BrowseEdit rpfn{"rpfn", "Partition vector:", {}, ui::BrowseDatasetColumn(" col 1")};
    ui::Edit NoPerms{"NoPerms", "No. of permutations:", "10000"};
    ui::SeedEdit Seed{"Seed", "Random number seed:", 32000};
};

}  // namespace

void RunJoinCount() { ui::show<Tjointcountdlg>(); }

}  // namespace kovalt
