#include "analysis/hypotheses/regression/commands.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/user.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view help_text =
    "To enter independent variables, enter a\n"
    "dataset name, then choose one or more\n"
    "columns from the drop-down list, and click\n"
    "Add. The variables will then appear below\n"
    "where it says \"In Model:\"";

/// The column labels of a dataset that exists, the first chosen.
void refill_columns(ui::ComboBox& combo, const std::string& name) {
    if (!DatasetDimensions(name)) return;
    const tsmat header = load_header(name);
    ui::Texts labels;
    for (int j = 1; j <= header.nc(); ++j) labels.push_back(header.cdvn.labelget(j));
    combo.set_items(labels, 0);
}

/// The options of a node-level regression with permutations; OK reads the dependent variable, and no more is done.
class TNodeLevelRegression final : public ui::Form {
public:
    TNodeLevelRegression() : Form("  NodeLevelRegression", 3105) {
        add(ui::group("Options:", noperms, randomseed), pMethod);
        add(depfn, dep, IndepFn, ui::row(IndepBox, Button1), ui::row(IndepFile, ColName), Help);
        add(PredFn, Fitfn, CoefFn);
        Help.set_lines(split_lines(help_text));
        Help.set_read_only(true);
        depfn.on_change([this] { refill_columns(dep, depfn.text()); });
        IndepFn.on_change([this] { refill_columns(IndepBox, IndepFn.text()); });
        Button1.on_click([this] {
            IndepFile.add_line(IndepFn.text());
            ColName.add_line(IndepBox.text());
        });
    }

private:
    void run() override {
        [[maybe_unused]] const tsvec y = LoadVectorFromDataset(depfn.text(), "C", dep.index() + 1);
        show_information(
            "This form only collects the variables of a node-level regression. Fit them with Tools > Testing "
            "Hypotheses > Node-level > Regression ...");
    }

    static ui::Texts split_lines(std::string_view text) {
        ui::Texts lines;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    ui::Edit noperms{"noperms", "No. of random permutations:", "10000"};
    ui::Edit randomseed{"randomseed", "Random Number Seed:", "32767"};
    ui::RadioGroup pMethod{"pMethod", "Statistics to Track:", {"Betas", "T-Statistics"}, 1};
    ui::InputDataset depfn{"depfn", "Dataset containing dependent variable"};
    ui::ComboBox dep{"dep", "Which column:", {}, -1};
    ui::InputDataset IndepFn{"IndepFn", "Dataset containing independent variables:"};
    ui::ComboBox IndepBox{"IndepBox", "Which column(s):", {}, -1};
    ui::Button Button1{"Button1", "Add"};
    ui::Memo IndepFile{"IndepFile", "In model:"};
    ui::Memo ColName{"ColName"};
    ui::Memo Help{"Help"};
    ui::OutputDataset PredFn{"PredFn", "(Output) Predicted Values:"};
    ui::OutputDataset Fitfn{"Fitfn", "(Output) Model fit statistics:"};
    ui::OutputDataset CoefFn{"CoefFn", "(Output) Coefficients"};
};

/// The same options, the independents kept as dataset|column lines. No menu shows it, and OK only closes it.
class TNodeRegression final : public ui::Form {
public:
    TNodeRegression() : Form("  Node-level Regression with permutations", 3105) {
        add(ui::group("Options:", noperms, randomseed), pMethod);
        add(DepFn.button("SpeedButton1"), DepCol, IndepFn, ui::row(IndepCol, AddBtn, SpeedButton7), IndVarFns);
        add(PredFn, Fitfn, CoefFn);
        DepFn.on_change([this] { refill_columns(DepCol, DepFn.text()); });
        IndepFn.on_change([this] { refill_columns(IndepCol, IndepFn.text()); });
        AddBtn.on_click([this] { IndVarFns.add_line(IndepFn.text() + "|" + IndepCol.text()); });
        SpeedButton7.on_click([this] { IndVarFns.clear(); });
    }

private:
    ui::Edit noperms{"noperms", "No. of random permutations:", "10000"};
    ui::Edit randomseed{"randomseed", "Random Number Seed:", "32767"};
    ui::RadioGroup pMethod{"pMethod", "Statistics to Track:", {"Betas", "T-Statistics"}, 1};
    ui::InputDataset DepFn{"DepFn", "Dataset containing dependent variable"};
    ui::ComboBox DepCol{"DepCol", "Which column:", {}, -1};
    ui::InputDataset IndepFn{"IndepFn", "Dataset containing independent variables:"};
    ui::ComboBox IndepCol{"IndepCol", "Which column(s):", {}, -1};
    ui::Button AddBtn{"AddBtn", "Add"};
    ui::Button SpeedButton7{"SpeedButton7", "Clr"};
    ui::Memo IndVarFns{"IndVarFns", "In model:"};
    ui::OutputDataset PredFn{"PredFn", "(Output) Predicted Values:"};
    ui::OutputDataset Fitfn{"Fitfn", "(Output) Model fit statistics:"};
    ui::OutputDataset CoefFn{"CoefFn", "(Output) Coefficients"};
};

}  // namespace

void ShowNodeLevelRegression() { ui::show<TNodeLevelRegression>(); }
void ShowNodeRegressionWithPermutations() { ui::show<TNodeRegression>(); }

}  // namespace kovalt
