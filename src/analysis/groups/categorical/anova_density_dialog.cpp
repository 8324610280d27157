/*
 * Runs the dialog that fits a density model of a network on one categorical attribute. The run
 * reads the fields, opens the log, loads the network and the attribute, renumbers the groups and
 * saves a table of block densities. It then turns the model's text into a design, seeds the
 * generator, runs the test, saves the expected values and prints one of two reports, depending on
 * whether there was more than one arrangement. Errors in the data or the model are thrown, which
 * leaves the remaining steps undone.
 */
#include "analysis/groups/categorical/anova_density.h"
#include "analysis/groups/categorical/commands.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/blocks/block_density.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Stands in for an empty attribute field, so that the log shows a word there; the run compares
// against it to refuse the command.
constexpr std::string_view no_attributes = "NONE";

/// Codes that name no model that can be run are read too, so that they are refused by name.
enum class ModelCode {
    constant,
    variable,
    blockmodel,
    symmetric_diagonal,
    nonsymmetric_diagonal,
    core2,
    core1,
    baseline
};

// The Core/Periphery 2 patterns begin with the shorter ones of Core/Periphery 1, as "cp2" begins
// with "cp", so they are listed ahead of them. Text that matches nothing gives no code.
std::optional<ModelCode> ParseAnovaDensityModel(std::string_view text) {
    using enum ModelCode;
    return find_keyword<ModelCode>(text, {{"con|ch", constant},
                                          {"v|mo", variable},
                                          {"st|bl|p", blockmodel},
                                          {"sd|sy", symmetric_diagonal},
                                          {"non|ns|d", nonsymmetric_diagonal},
                                          {"core/periphery 2|cp2|c/p 2", core2},
                                          {"co|cp|c/p", core1},
                                          {"ba|a|me", baseline}});
}

// The names stand in the order of ModelCode, which indexes them: core2 is 5 and core1 is 6. A code
// added or moved there needs the same change here.
std::string_view AnovaDensityModelName(std::optional<ModelCode> code) {
    if (!code) return "Unknown";
    constexpr std::string_view names[] = {"Constant Homophily", "Variable Homophily",     "Structural Blockmodel",
                                          "Symmetric Diagonal", "Non-symmetric Diagonal", "Core/Periphery 2",
                                          "Core/Periphery 1",   "Baseline Model"};
    return names[static_cast<int>(*code)];
}

// Maps a code to a model that has a design. The two diagonal models, the baseline and text without
// a code all end in the same error.
DensityModel runnable(std::optional<ModelCode> code) {
    if (code) {
        switch (*code) {
            case ModelCode::constant: return DensityModel::constant_homophily;
            case ModelCode::variable: return DensityModel::variable_homophily;
            case ModelCode::blockmodel: return DensityModel::structural_blockmodel;
            case ModelCode::core1: return DensityModel::core_periphery_1;
            case ModelCode::core2: return DensityModel::core_periphery_2;
            default: break;
        }
    }
    throw Error("ERROR: Unknown method");
}

std::string right(std::string_view text, int width) { return PadLeft(text, width); }
std::string number(double x, int width, int decimals) { return FloatToStrPad(x, width, decimals); }

void print_permutation_report(Log& log, const AnovaDensityTest& test, const std::vector<std::string>& labels,
                              int arrangements) {
    // Held as a double so that the counts divided by it give fractions: 250 of 5000 prints as
    // 0.05.
    const double n = arrangements;
    int width = 12;
    // Long labels widen the first column for the headings and all lines alike, so the columns stay
    // aligned.
    for (const std::string& label : labels) width = std::max(width, static_cast<int>(label.size()));
    log.lf();
    log.put(fmt::format("Number of permutations performed: {}", arrangements));
    log.lf();
    log.lf();
    log.put("MODEL FIT");
    log.lf();
    log.put(right("R-square", 8) + right("Adj R-Sqr", 10) + right("Probability", 12) + right("# of Obs", 12));
    log.put(right("--------", 8) + right("---------", 10) + right("-----------", 12) + right("-----------", 12));
    log.put(number(test.r_square, 8, 3) + number(test.adjusted_r_square, 10, 3) +
            number(test.r_square_count / n, 12, 4) + right(fmt::format("{}", test.observations), 12));
    log.lf();
    log.lf();
    log.put("REGRESSION COEFFICIENTS");
    log.lf();
    log.put(std::string(width, ' ') + right("Un-stdized", 12) + right("Stdized", 12) + std::string(13, ' ') +
            right("Proportion", 12) + right("Proportion", 12));
    log.put(right("Independent", width) + right("Coefficient", 12) + right("Coefficient", 12) +
            right("Significance", 13) + right("As Large", 12) + right("As Small", 12));
    log.put(right(std::string(width - 1, '-'), width) + right("-----------", 12) + right("-----------", 12) +
            right("------------", 13) + right("-----------", 12) + right("-----------", 12));
    const int p = static_cast<int>(test.coefficients.size());
    // Significance is one-tailed in the direction of the coefficient's sign: a negative
    // coefficient takes the share as small, any other the share as large.
    const auto line = [&](std::string_view label, int j) {
        const double large = test.as_large[j] / n, small = test.as_small[j] / n;
        log.put(right(label, width) + number(test.coefficients[j], 12, 6) + number(test.standardized[j], 12, 6) +
                number(test.coefficients[j] < 0 ? small : large, 13, 4) + number(large, 12, 4) + number(small, 12, 4));
    };
    // The intercept is printed first although it is stored last. Its name is fixed here, because
    // the design's last label can be empty or that of the reference block.
    line("Intercept", p - 1);
    for (int j = 0; j + 1 < p; ++j) line(labels[j], j);
    log.lf();
}

// Used when only the observed arrangement was counted: its proportions would all be 1, so they are
// left out.
void print_report(Log& log, const AnovaDensityTest& test, const std::vector<std::string>& labels) {
    int width = 12;
    for (const std::string& label : labels) width = std::max(width, static_cast<int>(label.size()));
    log.lf();
    log.put("MODEL FIT");
    log.lf();
    log.put(right("R-square", 8) + right("Adj R-Sqr", 12) + right("# of Obs", 12));
    log.put(right("--------", 8) + right("-----------", 12) + right("-----------", 12));
    log.put(number(test.r_square, 8, 3) + number(test.adjusted_r_square, 8, 3) +
            right(fmt::format("{}", test.observations), 12));
    log.lf();
    log.lf();
    log.put("REGRESSION COEFFICIENTS");
    log.lf();
    log.put(std::string(width, ' ') + right("Un-stdized", 12) + right("Standardized", 13));
    log.put(right("Independent", width) + right("Coefficient", 12) + right("Coefficient", 13));
    log.put(right("-----------", width) + right("-----------", 12) + right("------------", 13));
    const int p = static_cast<int>(test.coefficients.size());
    // Prints 0 in the standardized column, the value the test keeps for the intercept.
    log.put(right("Intercept", width) + number(test.coefficients[p - 1], 12, 6) + number(0, 13, 6));
    for (int j = 0; j + 1 < p; ++j) {
        log.put(right(labels[j], width) + number(test.coefficients[j], 12, 6) + number(test.standardized[j], 13, 6));
    }
    log.lf();
}

// Holds the form's fields and carries their values through the analysis. The fields are declared
// last, but they are initialised before the constructor's body wires them up.
class TCatAutoCDlg final : public ui::Dialog {
public:
    TCatAutoCDlg() : Dialog("ANOVA/Density  - Categorical Autocorrelation", 3120) {
        InputFn.echoes("Network/Proximities: ");
        Attributes.echoes("Attribute(s): ");
        Attributes.attach(SpeedButton5);
        add(InputFn.button("SpeedButton1"), Attributes.button("SpeedButton3"), Model, NoPerms, Diagonal, Seed,
            DensityFn.button("SpeedButton2"), OutputFn.button("SpeedButton4"));
        DensityFn.notes_saved("Density table saved as dataset ");
        OutputFn.notes_saved("Expected values saved as dataset ");
        SpeedButton5.on_click([this] { pick_columns(); });
    }

private:
    void pick_columns() {
        const std::string text = Attributes.text();
        // Searches an upper-cased copy, so "attr col 2" is cut to "attr" whatever the case of
        // "col". Without a column part find returns npos, and substr keeps the whole text.
        const std::size_t col = UpperCaseStr(text).find(" COL ");
        const std::string name(Trim(text.substr(0, col)));
        // Without a dataset of that name there are no columns to offer, so the field keeps its
        // text.
        if (!HeaderFileExists(name)) return;
        if (const auto columns = ui::select_labels(name, Dimension::columns)) {
            Attributes.set_text(name + " col " + *columns);
        }
    }

    void activate() override {
        ui::ShowFileName(InputFn, InputFn.text());
        // Replaces an abbreviation by the full name of its model, such as "cp2" by "Core/Periphery
        // 2"; text without a code becomes "Unknown".
        Model.set_text(AnovaDensityModelName(ParseAnovaDensityModel(Model.text())));
    }

    void run() override {
        if (Attributes.empty()) Attributes.set_text(no_attributes);
        // An unreadable model does not stop the run here; the log shows it as "Unknown" and
        // runnable refuses it later.
        const std::optional<ModelCode> code = ParseAnovaDensityModel(Model.text());
        // A number that cannot be read ends the command after its message, as Cancel would.
        const std::optional<int> seed = StrToSmallintChecked(Seed.text());
        if (!seed) return;
        const std::optional<int> permutations = StrToIntChecked(NoPerms.text());
        if (!permutations) return;
        const bool diagonal = Diagonal.settle();
        int arrangements = *permutations;
        // The observed arrangement is counted too, so the least is 1. The field is corrected as
        // well, to show what was run.
        if (arrangements <= 0) {
            arrangements = 1;
            NoPerms.set_text("1");
        }

        logfile log("NETWORK AUTOCORRELATION with categorical attributes");
        ui::echo(log, InputFn, Attributes);
        log.putstr("Method: ", AnovaDensityModelName(code));
        log.putstr("# of Permutations:", arrangements);
        log.putstr("Random seed: ", *seed);
        log.lf();

        const tsmat network = load_dataset<smatrix>(InputFn.text());
        if (!network.IsSquare()) throw Error("ERROR: Proximity matrix must be square.");
        const int n = network.nr();
        if (Attributes.text() == no_attributes) throw Error("ERROR: No Actor Attribute file specified.");
        const tivec values = ParseDatasetVector<int>(Attributes.text());
        if (values.n() != n) throw Error(fmt::format("ERROR: Attribute {} must be of length {}", Attributes.text(), n));
        // Turns arbitrary attribute values into codes 1..k, which the test uses directly as
        // indices of its groups. Values 5, 9, 5 have two distinct groups, so k is 2.
        const Renumbering<int> groups = renumber(values);
        const int k = groups.k();
        PrintRecodeTable(log, groups, "Attribute");

        tsmat density = BlockDensityTable(network, groups.codes, groups.codes, k, k, diagonal);
        density.rdvn = value_labels(groups);
        // Rows and columns are the same groups, so they share their labels.
        density.cdvn = density.rdvn;
        display(log, density);
        density.title = "Density table";
        save_dataset(DensityFn.text(), density, older_conventions());
        log.lf();
        DensityFn.saved(log);
        log.lf();

        // Resolved after the density table is saved, so a model that is refused still leaves that
        // table and its log entry.
        const DensityModel model = runnable(code);
        const DensityModelDesign design = density_model_design(model, k);
        // Seeded right before the test, so that equal input and seed give the same arrangements. A
        // negative seed wraps round: -1 becomes 4294967295.
        system_generator.seed(static_cast<std::uint32_t>(*seed));
        // The lambda limits the waiting notice to the calculation, and it is gone before the
        // results are written, even if the fit throws.
        AnovaDensityTest test = [&] {
            const Waiting waiting("Calculating ....");
            return anova_density_test(network, groups.codes, k, design,
                                      {.diagonal = diagonal, .arrangements = arrangements}, system_generator);
        }();

        // Moves the n by n matrix out instead of copying it. The reports below use the other
        // members of test, which stay intact.
        tsmatds expected(std::move(test.expected));
        expected.title = fmt::format("Expected values from Anova Density model ({})", AnovaDensityModelName(code));
        expected.save(OutputFn.text());
        log.lf();
        OutputFn.saved(log);

        log.lf();

        // A single arrangement is the observed one alone and gives no basis for a significance.
        if (arrangements >= 2) {
            print_permutation_report(log, test, design.labels, arrangements);
        } else {
            print_report(log, test, design.labels);
        }
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Network or proximity matrix:"};
    ui::BrowseEdit Attributes{"Attributes", "Actor Attribute(s):", {}, ui::BrowseDatasetColumn(" Col 1")};
    ui::Button SpeedButton5{"SpeedButton5", "L"};
    // The text can be typed freely, so it goes through ParseAnovaDensityModel and is not taken
    // from the list by position.
    ui::EditableComboBox Model{
        "Model",
        "Model:",
        {"Constant Homophily", "Variable Homophily", "Structural Blockmodel", "Core/Periphery 1", "Core/Periphery 2"},
        "Structural Blockmodel"};
    // Includes the observed arrangement: 5000 means 4999 random relabellings.
    ui::Edit NoPerms{"NoPerms", "Number of random perms:", "5000"};
    ui::YesNoCombo Diagonal{"Diagonal", "Treat diagonal values as valid?", "NO"};
    ui::SeedEdit Seed{"Seed", "Random number seed:"};
    ui::OutputDataset DensityFn{"DensityFn", "(output) Density table:", "densitytable"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Expected values:", "anovadensity_expectedvalues"};
};

}  // namespace

// Opens the dialog; the analysis starts from its run method.
void RunAnovaDensityModels() { ui::show<TCatAutoCDlg>(); }

}  // namespace kovalt
