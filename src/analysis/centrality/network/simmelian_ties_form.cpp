/*
 * Runs the embedded-ties dialog from the chosen dataset to the saved matrix and its listing. `run`
 * echoes the settings before loading the network, then hands it to `analyse`, which requires a
 * square network, counts, recodes on request, labels, saves and prints. The radio groups are read
 * back as enumerators, so their captions and the enums must keep the same order.
 */
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/simmelian_ties.h"
#include "core/recode.h"
#include "dataset/node_list_dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Method { triples, cliques };
enum class Output { counts, binary };

class TSimmelianTiesDlg final : public ui::Form {
public:
    TSimmelianTiesDlg() : Form(" Simmelian / Embedded Ties") {
        add(group("Files:", inputfn.button("SpeedButton2").echoes("Input dataset: "), outputfn.button("SpeedButton1")));
        add(row(pMethod, pWhichCC.echoes("Counts?:"), pTypeOfTie.echoes("Tie types:")));
        outputfn.follow(inputfn, "-Simmel");
        focus_first(inputfn);
        OKBtn.set_name("BitBtn1");
        CancelBtn.set_name("BitBtn2");
        HelpBtn.set_name("BitBtn3");
    }

private:
    void activate() override { inputfn.focus(); }

    void validate() override {
        if (pMethod.as<Method>() == Method::cliques) throw Error("Clique option not yet implemented.");
    }

    void run() override {
        logfile log("Simmelian/Embedded Ties");
        ui::echo(log, inputfn, pMethod, pWhichCC, pTypeOfTie, outputfn);
        log.lf();
        const auto network = load_dataset<tnodelist>(inputfn.text());
        log.report([&] { analyse(log, network); });
    }

    void analyse(Log& log, const tnodelist& network) const {
        require_square(network);
        timat ties = EmbeddedTieCounts(network, pTypeOfTie.as<EmbeddingTies>());
        // Recodes the finished counts in place, so the dataset and the listing both show the
        // binary form.
        if (pWhichCC.as<Output>() == Output::binary) dichotomize(ties);
        ties.title = "Simmelian (Embedded) Ties";
        // The counts come back without labels, so the network's own are copied over before the
        // matrix is saved.
        ties.rdvn = network.rdvn;
        ties.cdvn = network.cdvn;
        ties.mdvn.append("Simmelian");
        save_dataset(outputfn.text(), ties);
        // A large matrix is left out of the listing, but by then it has been saved.
        print_unless_large(log, ties, "", [&] { DisplayMatrix(log, ties, {.pw = -1}); });
    }

    ui::InputDataset inputfn{"inputfn", "Input Dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "Simmel"};
    ui::RadioGroup pMethod{
        "pMethod", "Method:", ui::items_for<Method>("Triples (mutual \"friends\")", "Cliques (including triples)")};
    ui::RadioGroup pWhichCC{"pWhichCC",
                            "Type of output:", ui::items_for<Output>("Weighted (counts)", "Unweighted (binary)")};
    ui::RadioGroup pTypeOfTie{"pTypeOfTie",
                              "Permissible types of ties:", ui::items_for<EmbeddingTies>("Reciprocated", "Outgoing")};
};

}  // namespace

void ShowSimmelianTies() { ui::show<TSimmelianTiesDlg>(); }

}  // namespace kovalt
