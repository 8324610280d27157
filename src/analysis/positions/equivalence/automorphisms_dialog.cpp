/*
 * Finds the automorphisms of a graph by trying the permutations of its nodes one at a time, and
 * derives the orbits from them. Once the user confirms, a generator and a test run in step: each
 * new permutation is checked once and kept if it passes. The kept permutations feed both results,
 * the orbit labels and the table of automorphisms, so an interrupted search reports and saves what
 * it had found by then.
 */
#include "analysis/positions/equivalence/commands.h"
#include "core/recode.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "graph/automorphisms.h"
#include "graph/components.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TLongTimeDlg final : public ui::Dialog {
public:
    TLongTimeDlg() : Dialog("Confirmation") {
        add(ui::note("This could take a LONG time."), ui::note("Proceed anyway?"));
    }
};

class TAllPermsDlg final : public ui::Dialog {
public:
    TAllPermsDlg() : Dialog("All Permutations", 4270) {
        add(InputFn, OutputOrbit, OutputAuto);
        OutputOrbit.notes_saved("Partition-by-node matrix saved as dataset ", SavedAs::path_column);
        OutputAuto.notes_saved("Automorphism-by-node matrix saved as dataset ", SavedAs::path_column);
        InputFn.hint("Nmae of file containing graph to be analysed.");
        OutputOrbit.hint("Name of file to contain orbit indicator vector.");
        OutputAuto.hint("Name of file which gives all automorphisms of the graph.");
        propose(InputFn);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }

    void run() override {
        auto x = load_square<tsmat>(InputFn.text());
        // A missing cell is no tie: to the permutations it is a 0.
        replacena(x, 0);
        // There are n factorial permutations, 3,628,800 for 10 nodes, hence the question. It comes
        // after loading, so an input that cannot be loaded fails first, and before the log is
        // made, so a refusal leaves none.
        if (!ui::show<TLongTimeDlg>()) return ask_again();
        const int n = x.nr();
        logfile log("Automorphic Equivalence via Direct Search", "");
        log.lf();

        std::vector<tivec> found;
        std::int64_t examined = 0;
        bool interrupted = false;
        {
            const Waiting waiting("Searching .... ", Gauge::hidden);
            PlainChanges permutations(n);
            AutomorphismTest is_automorphism(x);
            int until_report = 0;
            while (!permutations.done()) {
                // The counter starts at 0, so the first pass looks for a stop request before any
                // permutation is tested. After that it runs from 999 down to 0, which gives one
                // check every 1000 permutations.
                if (until_report-- == 0) {
                    until_report = 999;
                    if (examined > 0) SetWaitingText(fmt::format("Searching .... {} perms checked so far", examined));
                    if (StopRequested()) {
                        interrupted = true;
                        break;
                    }
                }
                ++examined;
                const int swapped = permutations.next();
                if (is_automorphism(permutations.permutation(), swapped)) found.push_back(permutations.permutation());
            }
        }
        if (interrupted) log.println("Search interrupted.");
        log.println("Number of permutations examined: {:>7}", examined);
        log.println("Number of automorphisms found:   {:>7}", found.size());
        // A stop at the very first check leaves examined at 0, and the rate would then divide by
        // zero.
        if (examined > 0) {
            log.println("Hit rate:                        {:12.6f}%", double(found.size()) * 100 / double(examined));
        }

        // The orbits: nodes that some automorphism maps onto each other.
        tsmat linked(n, n);
        // Each mapping is entered in both directions, so nodes joined directly or through others
        // fall into one component. With 3 nodes and p = (2, 1, 3), cells (1, 2), (2, 1) and (3, 3)
        // are set, giving the orbits {1, 2} and {3}.
        for (const tivec& p : found) {
            for (int i = 1; i <= n; ++i) linked(i, p[i]) = linked(p[i], i) = 1;
        }
        const Components orbits = getcomponents(Graph(linked), Connection::weak);
        log.lf();
        log.println("ORBITS:");
        log.lf();
        for (int o = 1; o <= orbits.count; ++o) {
            log.print("Orbit #{}: ", o);
            for (int i = 1; i <= n; ++i) {
                if (orbits.label[i] == o) log.print(" {}", x.rdvn.labelget(i));
            }
            log.lf();
        }
        log.lf();

        // A first column of zeros, then one column for each automorphism.
        timat automorphisms(n, static_cast<int>(found.size()) + 1);
        automorphisms.cdvn.append("");
        for (int a = 1; a <= std::ssize(found); ++a) {
            // found counts from 0 and column 1 is already taken, so the first automorphism,
            // found[0], fills column 2 under the label 1.
            for (int i = 1; i <= n; ++i) automorphisms(i, a + 1) = found[a - 1][i];
            automorphisms.cdvn.append(std::to_string(a));
        }
        automorphisms.rdvn = x.rdvn;
        automorphisms.title = "All automorphisms of " + InputFn.text();
        save_dataset(OutputAuto.text(), automorphisms);
        WriteTvecDataset(OutputOrbit.text(), orbits.label);
        OutputOrbit.saved(log);
        OutputAuto.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputOrbit{"OutputOrbit", "(Output) Orbit dataset:", "AllAutomorphismsOrbits"};
    ui::OutputDataset OutputAuto{"OutputAuto", "(Output) Automorphism dataset:", "AllAutomorphismsAuto"};
};

}  // namespace

void RunAllAutomorphisms() { ui::show<TAllPermsDlg>(); }

}  // namespace kovalt
