/*
 * Measures how far ties cross group boundaries and prints the result as a report. The dialog turns
 * its text fields into numbers, loads a matrix, makes it symmetric, renumbers the attribute into
 * groups 1..k and hands both to ei_index_test, whose counts feed every table after the density
 * matrix. The counts stay raw until printing, where the helpers divide them by the number of ties,
 * so a network without ties must leave before that point. The random generator is shared by the
 * whole program and is seeded just before the test.
 */
#include "analysis/groups/mixing/commands.h"
#include "analysis/groups/mixing/ei_index.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/blocks/block_density.h"
#include "numeric/blocks/group_ties.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Yields the missing value rather than dividing by zero. When all nodes share one group, for
// instance, there are no external pairs, so the external density is missing.
double ratio(double x, double y) { return y == 0 ? missing : x / y; }

/// Sums of the cells between groups, each over its number of ordered pairs of distinct nodes.
tsmat density_matrix(const tbmat& a, const Renumbering<int>& groups) {
    // The cells are widened to floats first, because the block sums are taken over a tsmat.
    tsmat cells(a.nr(), a.nc());
    std::ranges::copy(a.cells(), cells.cells().begin());
    const int k = groups.k();
    tsmat density = block_means(block_sums(cells, groups.codes, groups.codes, k, k, {false, false}));
    density.title = "Density matrix";
    density.rdvn = density.cdvn = value_labels(groups);
    return density;
}

/// Each row's E-I from its internal and external counts; 0 without ties.
tsmat ei_table(const tdmat& counts, const tstrvec& labels) {
    tsmat table(counts.nr(), 4);
    table.rdvn = labels;
    table.cdvn = tstrvec{"Internal", "External", "Total", "E-I"};
    for (int r = 1; r <= counts.nr(); ++r) {
        const double internal = counts(r, 1), external = counts(r, 2), total = internal + external;
        table(r, 1) = static_cast<float>(internal);
        table(r, 2) = static_cast<float>(external);
        table(r, 3) = static_cast<float>(total);
        // Runs from -1 (all ties internal) to 1 (all external): 6 internal and 2 external ties
        // give (2 - 6) / 8 = -0.5. The test on total keeps a node without ties from dividing by
        // zero.
        table(r, 4) = static_cast<float>(total > 0 ? (external - internal) / total : 0);
    }
    return table;
}

// Holds the form's fields and the report built from them. The printing helpers are static and get
// all they need as arguments, so only run and analyse read the fields.
class TEiIndexDialog final : public ui::Dialog {
public:
    TEiIndexDialog() : Dialog("E-I Index", 4360) {
        Inputfn.echoes("Adjacency dataset: ");
        rpfn.echoes("Attribute: ");
        Outputfn.notes_saved("Individual E-I values saved as dataset ");
        add(Inputfn,
            rpfn.button("SpeedButton3")
                .hint("Enter name of dataset containing matrix of relationships "
                      "among actors.  -  <dataset> ROW/COL <integer>"),
            Outputfn.echoes("Individual E-I scores: ", ui::EchoedAs::typed),
            NoPerms.hint("# of permutations used to generate the testing distribution."),
            Diagonal.hint("If NO then reflexive ties (loops) are ignored in all calculations"),
            Seed.hint("Any integer. The seed selects a random number sequence to use."));
        require(Inputfn);
    }

private:
    // Both numbers are parsed before the log is created, so an unreadable one ends the command
    // without starting a report.
    void run() override {
        // A number that cannot be read ends the command after its message, as Cancel would.
        const std::optional<int> seed = StrToIntChecked(Seed.text());
        if (!seed) return;
        const std::optional<int> permutations = StrToIntChecked(NoPerms.text());
        if (!permutations) return;
        const bool loops = Diagonal.settle();

        logfile log("E-I Index");
        ui::echo(log, Inputfn, rpfn);
        log.putstr("# of Permutations:", *permutations);
        log.putstr("Random seed: ", *seed);
        ui::echo(log, Outputfn);
        log.lf();
        analyse(log, *seed, {.loops = loops, .permutations = *permutations});
        // Reached only when analyse returns normally, so a dataset that raised an error is not
        // remembered. A network without ties also returns normally and is remembered.
        settings.LastDataset = Inputfn.text();
        log.browse();
    }

    // The order matters: the matrix is checked to be square before it is made symmetric, and the
    // attribute must match its size before the codes are used as node groups. An Error thrown on
    // the way leaves no output dataset, since saving comes near the end.
    void analyse(Log& log, int seed, const EIOptions& options) const {
        bmatrix a = load_dataset<bmatrix>(Inputfn.text());
        if (!a.IsSquare()) throw Error("ERROR: Proximity matrix must be square.");
        const int n = a.nr();
        // Changes the matrix in place, so the density matrix, the test and the node table all see
        // the symmetric ties that ei_index_test expects.
        if (symmetrize_by_maximum(a) < 1) log.put("Warning: This procedure ignores direction of ties.");
        const tivec values = ParseDatasetVector<int>(rpfn.text());
        if (values.n() != n) throw Error(fmt::format("Categorical attribute vector must be of length {}.", n));
        // Attribute values may be any integers; the codes 1..k made here serve as indices into the
        // blocks and the group table, while value_labels supplies the row names.
        const Renumbering<int> groups = renumber(values);
        PrintRecodeTable(log, groups, "Row Attribute");
        log.lf();
        display(log, density_matrix(a, groups), {.w = 0});

        // Seeding directly before the test makes a run repeatable: the same data, options and seed
        // give the same permutations. A negative seed wraps modulo 2^32, so -1 becomes 4294967295.
        system_generator.seed(static_cast<std::uint32_t>(seed));
        // The lambda limits the lifetime of `waiting` to the test itself, so it is gone before any
        // result is printed.
        const EIIndexTest test = [&] {
            const Waiting waiting(fmt::format("Calculating ...{}", options.permutations));
            return ei_index_test(a, groups.codes, groups.k(), options, system_generator);
        }();
        // Counts ordered pairs, so one undirected tie between two nodes is reported as 2.
        log.println("{} ties.", test.ties());
        // Everything below divides by the number of ties. Leaving here also means that no
        // individual scores are saved.
        if (test.ties() == 0) return;

        print_whole_network(log, test, groups, n);
        print_permutations(log, test, options.permutations);
        log.lf();
        log.put("Group level E-I Index");
        display(log, ei_table(test.group_ties, value_labels(groups)), {.w = 0, .d = 3});
        log.lf();
        log.put("Individual Level E-I Index");
        tsmat individual = ei_table(test.node_ties, a.rdvn);
        individual.rdvn = a.rdvn;
        save_dataset(Outputfn.text(), individual, older_conventions());
        display(log, individual, {.w = 0, .d = 3});
        Outputfn.saved(log);
    }

    // Needs at least one tie, because `t` is a divisor throughout. It prints the observed shares
    // and densities first, then the range the index can reach with these group sizes and this many
    // ties.
    static void print_whole_network(Log& log, const EIIndexTest& test, const Renumbering<int>& groups, int n) {
        const double t = static_cast<double>(test.ties());
        const double internal = static_cast<double>(test.internal), external = static_cast<double>(test.external);
        double possible_internal = 0;
        // Ordered pairs of distinct nodes. Groups of 3 and 2 nodes give 6 + 2 = 8 internal pairs,
        // and the other 20 - 8 = 12 of the 5 nodes' pairs are external.
        for (const int size : groups.counts) possible_internal += static_cast<double>(size) * (size - 1);
        const double possible_external = static_cast<double>(n) * (n - 1) - possible_internal;

        tsmat whole(3, 4);
        whole.rdvn = tstrvec{"Internal", "External", "E-I"};
        whole.cdvn = tstrvec{"Freq", "Pct", "Possible", "Density"};
        // In the E-I row the last column is not a density of ties but the index expected if ties
        // ignored groups: with 8 internal and 12 external pairs, (12 - 8) / 20 = 0.2.
        const double rows[3][4] = {
            {internal, internal / t, possible_internal, ratio(internal, possible_internal)},
            {external, external / t, possible_external, ratio(external, possible_external)},
            {external - internal, (external - internal) / t, possible_external - possible_internal,
             ratio(possible_external - possible_internal, possible_external + possible_internal)}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) whole(r + 1, c + 1) = static_cast<float>(rows[r][c]);
        }
        log.lf();
        log.put("Whole Network Results");
        display(log, whole, {.w = 0});

        // The extremes for this many ties, in single precision.
        float most_external = 0, most_internal = 0;
        // Sums the ordered pairs again by group code, now in floats: pairs inside group c go to
        // most_internal, pairs from c to each other group go to most_external.
        for (int c = 1; c <= groups.k(); ++c) {
            const auto nc = static_cast<float>(groups.counts[c]);
            most_internal += nc * nc - nc;
            for (int d = 1; d <= groups.k(); ++d) {
                if (d != c) most_external += nc * static_cast<float>(groups.counts[d]);
            }
        }
        const auto ties = static_cast<float>(t);
        // Ties beyond the room for external ones must be internal, and the other way round for the
        // smallest value. With room for 12 external and 8 internal, 16 ties give at most (12 - 4)
        // / 16 = 0.5 and at least (16 - 16) / 16 = 0, while 8 ties can reach both 1 and -1.
        const float largest = ties > most_external ? (most_external - (ties - most_external)) / ties : 1;
        const float smallest = ties > most_internal ? (ties - 2 * most_internal) / ties : -1;
        const double index = (external - internal) / t;
        // A missing number prints as nothing after its caption.
        const auto value = [](double x) { return is_missing(x) ? std::string() : FloatToStrDecimals(x, 3); };
        log.lf();
        log.put("Max possible external ties: " + value(most_external));
        log.put("Max possible internal ties: " + value(most_internal));
        log.lf();
        log.put("E-I Index: " + value(index));
        log.put("Expected value for E-I index is: " +
                value(ratio(possible_external - possible_internal, possible_external + possible_internal)));
        log.lf();
        log.put("Max possible E-I given density & group sizes: " + value(largest));
        log.put("Min possible E-I given density & group sizes: " + value(smallest));
        log.lf();
        // Stretches the reachable range to -1..1: with limits 0 and 0.5 an index of 0.25 becomes
        // 0. With a single group both limits are -1, so there is no range to divide by and the
        // line is left out.
        if (largest - smallest > 0) {
            log.put("Re-scaled E-I index: " + value(2 * (index - smallest) / (largest - smallest) - 1));
            log.lf();
        }
    }

    // Prints the observed shares in every case, and the permutation columns only when more than
    // one permutation was asked for and at least one was performed.
    static void print_permutations(Log& log, const EIIndexTest& test, int asked) {
        const double t = static_cast<double>(test.ties());
        const double observed[3] = {static_cast<double>(test.internal) / t, static_cast<double>(test.external) / t,
                                    static_cast<double>(test.external - test.internal) / t};
        // Cells start as missing, so without a permutation test the six columns after Obs stay
        // missing instead of showing zeros.
        tsmat table(3, 7, static_cast<float>(missing));
        table.rdvn = tstrvec{"Internal", "External", "E-I"};
        table.cdvn = tstrvec{"Obs", "Min", "Avg", "Max", "SD", "P >= Obs", "P <= Obs"};
        for (int r = 1; r <= 3; ++r) table(r, 1) = static_cast<float>(observed[r - 1]);
        if (asked > 1 && test.performed > 0) {
            for (int r = 1; r <= 3; ++r) {
                const PermutationTally& tally = test.tallies[r - 1];
                const tstatsrec d = tally.distribution();
                // The tallies are of raw counts, so minimum, mean, maximum and deviation are
                // divided by the ties to match the Obs column. That works because relabelling
                // nodes leaves the number of ties unchanged. The two probabilities are already
                // proportions.
                const double shown[] = {d.min / t, d.mean / t, d.max / t, d.sd / t, tally.pgreat(), tally.pless()};
                for (int c = 0; c < 6; ++c) table(r, c + 2) = static_cast<float>(shown[c]);
            }
            log.lf();
            log.put("Permutation Test");
            log.put(fmt::format("Number of iterations = {}", test.performed));
        }
        display(log, table, {.w = 8, .d = 3});
        log.lf();
        if (asked > 1 && test.performed > 0) {
            // The sign of the index picks the tail: a positive one is judged by P >= Obs in column
            // 6, a zero or negative one by P <= Obs in column 7.
            const bool positive = test.external - test.internal > 0;
            const double p = positive ? table(3, 6) : table(3, 7);
            if (p < 0.05) log.put("E-I Index is significant (p < 0.05)");
        }
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Dataset: "};
    ui::BrowseEdit rpfn{"rpfn", "Attribute:", {}, ui::BrowseDatasetColumn(" col 1")};
    ui::OutputDataset Outputfn{"Outputfn", "Output Dataset: ", "IndE-I"};
    ui::Edit NoPerms{"NoPerms", "Number of random perms:", "5000"};
    ui::YesNoCombo Diagonal{"Diagonal", "Diagonal values valid?", "NO"};
    ui::SeedEdit Seed{"Seed", "Random number seed:", 32000};
};

}  // namespace

void RunEIIndex() { ui::show<TEiIndexDialog>(); }

}  // namespace kovalt
