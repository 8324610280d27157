/*
 * Supplies two commands that open forms: one hands the shared k-local-bridges form its
 * short-report setting, the other shows a form that gathers dataset names and a column choice.
 */
#include "analysis/ego/bridges/commands.h"
#include "ui/form.h"
#include "ui/k_local_bridges_form.h"

namespace kovalt {
namespace {

/// The fields of measures that are not settled yet: OK reads, computes and writes nothing.
class TBoundarySpanning final : public ui::Form {
public:
    TBoundarySpanning() : Form(" Boundary-Spanning Metrics") {
        add(InputFn, Eigenvalues, LabeledEdit1, ComboBox1, rEigenvectors, cEigenVectors);
    }

private:
    // The labels, not the identifiers, tell what a field takes: Eigenvalues is the negative tie
    // dataset.
    ui::InputDataset InputFn{"InputFn", "Positive tie dataset:"};
    ui::InputDataset Eigenvalues{"Eigenvalues", "Negative tie dataset:"};
    ui::InputDataset LabeledEdit1{"LabeledEdit1", "Categorical attribute dataset:"};
    ui::ComboBox ComboBox1{"ComboBox1", "Which column:"};
    ui::OutputDataset rEigenvectors{"rEigenvectors", "(Output) First order measures:"};
    ui::OutputDataset cEigenVectors{"cEigenVectors", "(Output) Second order measures:"};
};

}  // namespace

void ShowKLocalBridgesVariant() { ui::show_k_local_bridges(ui::KLocalBridges::short_report); }
void ShowBoundarySpanning() { ui::show<TBoundarySpanning>(); }

}  // namespace kovalt
