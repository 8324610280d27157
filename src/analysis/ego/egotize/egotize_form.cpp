/*
 * The dialog that cuts a dyadic matrix into one matrix for each ego, holding the values among that
 * ego's members. The adjacency matrix decides who the members are, through EgoMembers, and the
 * property matrix supplies the values. Matrices go to the writer in node order, each labelled with
 * its ego, and one work matrix is reused for all of them.
 */
#include "analysis/ego/egotize/commands.h"
#include "analysis/ego/egotize/egotize.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "platform/progress.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TEgotize final : public ui::Form {
public:
    TEgotize() : Form(" Egotize") {
        outputfn.echoes("Output matrix:");
        add(group("Files", inputfn.button("SpeedButton1"), dyadicfn.button("SpeedButton7"),
                  outputfn.button("SpeedButton3")),
            Ego2Alter,
            group("Options", Distance.echoes("Distances less than or equal to:"),
                  IncludeEgo.echoes("Include ties with ego:")));
        // The adjacency matrix is also proposed as the property matrix. A later change of the
        // input replaces a property matrix chosen in the meantime.
        inputfn.on_change([this] {
            dyadicfn.set_text(inputfn.text());
            propose_output();
        });
        dyadicfn.on_change([this] { propose_output(); });
        require(inputfn);
        require(dyadicfn);
    }

private:
    void propose_output() {
        // Base names net and advice give Egotize-net-advice. Each change of an input writes the
        // name anew, over one typed by hand.
        outputfn.set_text("Egotize-" + BaseFileName(inputfn.text()) + "-" + BaseFileName(dyadicfn.text()));
    }

    void run() override {
        logfile log("EGOTIZE");
        ui::echo(log, inputfn, dyadicfn, Distance, IncludeEgo, outputfn);
        log.lf();
        log.report([&] {
            const tsmat adjacency = load_dataset(inputfn.text());
            // The output has a matrix for each ego.
            require_cells(adjacency, inputfn.text());
            const tsmat property = load_dataset(dyadicfn.text());
            const Graph arcs(adjacency);
            const int n = arcs.n();
            // A larger property matrix is accepted, but only its first n rows and columns are
            // used. They are matched to the nodes by position, not by label.
            if (property.nr() < n || property.nc() < n) {
                throw Refusal(
                    "The dyadic property matrix must have a row and a column for each node of the "
                    "adjacency matrix.");
            }
            while_waiting([&] { egotize(arcs, property, adjacency.rdvn); });
            log.println("Saved 3D dataset {} to disk.", outputfn.text());
        });
    }

    /// One ego's matrix at a time, since the whole has n^3 cells.
    void egotize(const Graph& arcs, const tsmat& property, const tstrvec& labels) const {
        // The choice is taken directly as a TieDirection, so the order of the items in Ego2Alter
        // has to agree with that type.
        const EgotizeOptions options{.direction = Ego2Alter.as<TieDirection>(),
                                     .distance = Distance.integer_or(1),
                                     .include_ego = IncludeEgo.checked()};
        EgoMembers members(arcs, options);
        const int n = arcs.n();
        tsmat slice(n, n);
        slice.rdvn = slice.cdvn = labels;
        DatasetWriter writer(outputfn.text());
        for (int ego = 1; ego <= n; ++ego) {
            checkpoint(ego - 1, n);
            const tivec chosen = members.of(ego);
            for (const int i : chosen) {
                // The diagonal is written as 0 whatever the property matrix holds there.
                for (const int j : chosen) slice(i, j) = i != j ? property(i, j) : 0;
            }
            // An ego without members still gets its matrix, all zeros, so that matrix number k
            // belongs to node k.
            writer.append(slice, labels.labelget(ego));
            // Clears just the cells that were set, so the next ego starts from zeros. With 1000
            // nodes and 10 members that is 100 cells instead of a million.
            for (const int i : chosen) {
                for (const int j : chosen) slice(i, j) = 0;
            }
        }
        writer.finish();
    }

    ui::InputDataset inputfn{"inputfn", "Adjacency matrix:"};
    ui::InputDataset dyadicfn{"dyadicfn", "Dyadic property matrix:"};
    ui::OutputDataset outputfn{"outputfn", "(Output) 3-way matrix giving dyadic values for each ego"};
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    ui::Edit Distance{"Distance", "Alters have distance less than or equal to:", "1"};
    ui::CheckBox IncludeEgo{"IncludeEgo", "Include ties with ego"};
};

}  // namespace

void ShowEgotize() { ui::show<TEgotize>(); }

}  // namespace kovalt
