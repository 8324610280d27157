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

/// How the independent variables are kept: a memo of datasets beside a memo of their columns, under a help text; or
/// one memo of dataset|column lines, in a form that no menu shows and whose OK only closes it.
enum class Independents { two_lists, one_list };

/// The names of the controls that play the same part in both forms.
struct Names {
    std::string_view caption;
    std::string_view dependent;
    std::string_view dependent_column;
    std::string_view independent_column;
    std::string_view add;
};

constexpr Names names_of(Independents independents) {
    if (independents == Independents::two_lists)
        return {"  NodeLevelRegression", "depfn", "dep", "IndepBox", "Button1"};
    return {"  Node-level Regression with permutations", "DepFn", "DepCol", "IndepCol", "AddBtn"};
}

/// The memos of the two-list form.
struct TwoLists {
    ui::Memo IndepFile{"IndepFile", "In model:"};
    ui::Memo ColName{"ColName"};
    ui::Memo Help{"Help"};
};

/// The memo of the one-list form, with the button that clears it.
struct OneList {
    ui::Button SpeedButton7{"SpeedButton7", "Clr"};
    ui::Memo IndVarFns{"IndVarFns", "In model:"};
};

/// The options of a node-level regression with permutations; OK reads the dependent variable, and no more is done.
template <Independents independents>
class TNodeLevelRegression final : public ui::Form {
    static constexpr bool two_lists = independents == Independents::two_lists;
    static constexpr Names names = names_of(independents);

public:
    TNodeLevelRegression() : Form(names.caption, 3105) {
        add(ui::group("Options:", noperms, randomseed), pMethod);
        if constexpr (two_lists) {
            add(DepFn, DepCol, IndepFn, ui::row(IndepCol, AddBtn), ui::row(lists_.IndepFile, lists_.ColName),
                lists_.Help);
            lists_.Help.set_lines(split_lines(help_text));
            lists_.Help.set_read_only(true);
        } else {
            add(DepFn.button("SpeedButton1"), DepCol, IndepFn, ui::row(IndepCol, AddBtn, lists_.SpeedButton7),
                lists_.IndVarFns);
        }
        add(PredFn, Fitfn, CoefFn);
        DepFn.on_change([this] { refill_columns(DepCol, DepFn.text()); });
        IndepFn.on_change([this] { refill_columns(IndepCol, IndepFn.text()); });
        if constexpr (two_lists) {
            AddBtn.on_click([this] {
                lists_.IndepFile.add_line(IndepFn.text());
                lists_.ColName.add_line(IndepCol.text());
            });
        } else {
            AddBtn.on_click([this] { lists_.IndVarFns.add_line(IndepFn.text() + "|" + IndepCol.text()); });
            lists_.SpeedButton7.on_click([this] { lists_.IndVarFns.clear(); });
        }
    }

private:
    void run() override {
        if constexpr (two_lists) {
            [[maybe_unused]] const tsvec y = LoadVectorFromDataset(DepFn.text(), "C", DepCol.index() + 1);
            show_information(
                "This form only collects the variables of a node-level regression. Fit them with Tools > Testing "
                "Hypotheses > Node-level > Regression ...");
        }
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
    ui::InputDataset DepFn{names.dependent, "Dataset containing dependent variable"};
    ui::ComboBox DepCol{names.dependent_column, "Which column:", {}, -1};
    ui::InputDataset IndepFn{"IndepFn", "Dataset containing independent variables:"};
    ui::ComboBox IndepCol{names.independent_column, "Which column(s):", {}, -1};
    ui::Button AddBtn{names.add, "Add"};
    std::conditional_t<two_lists, TwoLists, OneList> lists_;
    ui::OutputDataset PredFn{"PredFn", "(Output) Predicted Values:"};
    ui::OutputDataset Fitfn{"Fitfn", "(Output) Model fit statistics:"};
    ui::OutputDataset CoefFn{"CoefFn", "(Output) Coefficients"};
};

}  // namespace

void ShowNodeLevelRegression() { ui::show<TNodeLevelRegression<Independents::two_lists>>(); }
void ShowNodeRegressionWithPermutations() { ui::show<TNodeLevelRegression<Independents::one_list>>(); }

}  // namespace kovalt
