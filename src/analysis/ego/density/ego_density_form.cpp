/*
 * The dialog for ego networks on valued data. It turns the two rows of controls into tests on
 * incoming and outgoing cells, runs ego_density on each matrix of the input, and gathers the
 * results as the levels of one three-way dataset, which is saved and then printed if it is not too
 * large. The tests are read before the network is opened and apply to all its matrices.
 */
#include "analysis/ego/density/commands.h"
#include "analysis/ego/density/ego_density.h"
#include "core/cell_conversion.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TEgonetDensity final : public ui::Form {
public:
    TEgonetDensity() : Form("  Egonet Density -- with weighted data") {
        add(group("Files", InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2")));
        add(group("Define nodes to be included in egonet", row(Incoming, IncomingOp, IncomingCut),
                  row(Outgoing, OutgoingOp, OutgoingCut)),
            group("Reflexive ties", ExcludeDiagonals));
        OutputFn.follow(InputFn, "-egoden");
        for (auto& [box, op, cut] :
             {std::tuple{&Incoming, &IncomingOp, &IncomingCut}, std::tuple{&Outgoing, &OutgoingOp, &OutgoingCut}}) {
            // Editing a comparison or a cut-off ticks its box, since run ignores the test of an
            // unticked one. The handlers copy the pointer box, as the tuple it comes from is gone
            // after the loop.
            op->on_change([box] { box->set_checked(true); });
            cut->on_change([box] { box->set_checked(true); });
        }
    }

private:
    void run() override {
        tlogfile log("Egonet Density for Valued Ties", "kovalt");
        ui::echo(log, InputFn);
        if (Incoming.checked()) log.putstr("Incoming ties:", IncomingOp.text() + " " + IncomingCut.text());
        if (Outgoing.checked()) log.putstr("Outgoing ties:", OutgoingOp.text() + " " + OutgoingCut.text());
        ui::echo(log, OutputFn);
        log.lf();
        // Both tests are read whether or not their boxes are ticked, so a cut-off that is not a
        // number is warned of even if it goes unused.
        const CellTest incoming = test_of(log, IncomingOp, IncomingCut, "incoming");
        const CellTest outgoing = test_of(log, OutgoingOp, OutgoingCut, "outgoing");
        log.report([&] {
            tsmatds network = open_dataset(InputFn.text());
            // ego_density uses one numbering of the nodes for rows and columns.
            if (!network.IsSquare()) throw Refusal("ERROR: Input dataset not square.");
            // A direction without a test admits nobody. With both boxes unticked each ego has Size
            // 0, and its other two measures are missing.
            const EgoDensityOptions options{.incoming = Incoming.checked() ? std::optional(incoming) : std::nullopt,
                                            .outgoing = Outgoing.checked() ? std::optional(outgoing) : std::nullopt,
                                            .diagonal = !ExcludeDiagonals.checked()};
            tsmat3 results(network.nr(), 3, network.nm());
            for (const int k : network.matrices()) results.level(k) = ego_density(network.take_matrix(), options);
            results.rdvn = network.rdvn;
            results.cdvn = {"Size", "Avg Deg", "Density"};
            results.mdvn = network.mdvn;
            save_dataset(OutputFn.text(), results);
            // The dataset is already saved here, so leaving out the printed text loses no results.
            print_unless_large(log, 3 * network.nr(), AtLimit::prints, "Textual output suppressed due to size.",
                               [&] { displayasmatrix(log, results); });
        });
    }

    static CellTest test_of(Log& log, const ui::ComboBox& op, const ui::Edit& cut, std::string_view which) {
        const std::optional<double> number = cut.try_real();
        if (!number) log.println("WARNING: non-numeric value of {} tie cutoff set to 0.", which);
        // The comparisons must stand in the order of the items GT, GE, EQ, LE and LT in both combo
        // boxes.
        return {op.as_one_of({Comparison::greater, Comparison::greater_or_equal, Comparison::equal,
                              Comparison::less_or_equal, Comparison::less}),
                cutoff_for<float>(number.value_or(0))};
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::CheckBox Incoming{"Incoming", "Incoming ties", true};
    ui::ComboBox IncomingOp{"IncomingOp", "", {"GT", "GE", "EQ", "LE", "LT"}};
    ui::Edit IncomingCut{"IncomingCut", "", "0"};
    ui::CheckBox Outgoing{"Outgoing", "Outgoing ties", true};
    ui::ComboBox OutgoingOp{"OutgoingOp", "", {"GT", "GE", "EQ", "LE", "LT"}};
    ui::Edit OutgoingCut{"OutgoingCut", "", "0"};
    ui::CheckBox ExcludeDiagonals{"ExcludeDiagonals", "Exclude diagonal values", true};
};

}  // namespace

void ShowEgonetDensity() { ui::show<TEgonetDensity>(); }

}  // namespace kovalt
