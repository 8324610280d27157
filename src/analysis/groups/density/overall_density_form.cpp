/*
 * Shows a form that summarises each matrix of a network in one row of a table, which is printed
 * and saved. The summaries of all matrices are gathered before the table is made, because its
 * second column depends on whether every one of them is binary.
 */
#include "analysis/groups/density/commands.h"
#include "analysis/groups/density/overall_density.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TNetworkDensity final : public ui::Form {
public:
    TNetworkDensity() : Form(" Overall Network Density", 3980) {
        InputFn.echoes("Input dataset: ");
        add(group("Files", InputFn, DensityFn.echoes("Output dataset:")), Diagonal);
        DensityFn.follow(InputFn, "-density");
    }

private:
    void run() override {
        logfile log("Density / Average Matrix Value");
        ui::echo(log, InputFn, DensityFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        // The namespace is spelled out because the check box member of the same name hides the
        // type inside this class.
        const kovalt::Diagonal diagonal = diagonal_if(Diagonal.checked());
        std::vector<OverallDensity> summaries;
        for ([[maybe_unused]] const int k : m.matrices()) summaries.push_back(overall_density(m, diagonal));

        // One kind of table for all matrices, so that a column never mixes counts of ties with deviations.
        const bool binary = std::ranges::all_of(summaries, &OverallDensity::binary);
        tsmat table(static_cast<int>(summaries.size()), 3);
        for (int k = 1; k <= table.nr(); ++k) {
            // A lone matrix is named after its dataset, several after their own labels.
            table.rdvn.append(m.nm() == 1 ? BaseFileName(InputFn.text()) : m.mdvn.labelget(k));
        }
        table.cdvn = binary ? tstrvec{"Density", "No. of Ties", "Avg Degree"}
                            : tstrvec{"Avg Value", "Std Dev", "Avg Wtd Degree"};
        for (int k = 1; k <= table.nr(); ++k) {
            // The table counts its rows from 1, the vector from 0.
            const OverallDensity& s = summaries[k - 1];
            table(k, 1) = static_cast<float>(s.mean);
            // A matrix without a counted cell has a sum of 0, which would read as a network
            // without ties, so it is shown as missing instead. Otherwise binary data show the
            // number of ties and valued data the deviation.
            table(k, 2) = static_cast<float>(s.count == 0 ? missing : binary ? s.sum : s.sd);
            table(k, 3) = static_cast<float>(s.average_degree);
        }
        displayasmatrix(log, table);
        save_dataset(DensityFn.text(), table);
    }

    ui::InputDataset InputFn{"InputFn", "Network Dataset:"};
    ui::OutputDataset DensityFn{"DensityFn", "Output densities:"};
    ui::CheckBox Diagonal{"Diagonal", "Utilize diagonal (reflexive ties)"};
};

}  // namespace

void ShowOverallDensity() { ui::show<TNetworkDensity>(); }

}  // namespace kovalt
