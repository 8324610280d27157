/*
 * Provides two forms over the same logistic regression, one for covariates that the user lists or
 * builds and one for tendencies computed from the network itself. A single class template serves
 * both, and a compile-time switch picks the controls, defaults and outputs that differ. A run
 * loads the dependent, requires it to be square, reduces it to 0/1, gathers the covariates,
 * settles the seed, and then fits, prints and saves. The reduction has to come before the
 * tendencies are computed, because they take the cells as ties. The covariate builders save their
 * results as datasets and add the names to the list that the run reads.
 */
#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/dyadic_covariates.h"
#include "analysis/hypotheses/regression/logistic_qap.h"
#include "base/random.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/displays.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace kovalt {
namespace {

// The name is fixed, unlike those of the fit and coefficient tables, which come from edits in the
// form.
constexpr std::string_view history_name = "history";

/// Makes the dependent 0/1: every present value above 0 is a tie and every other a 0. Symmetric data are read below
/// the diagonal, and that half is copied above it, since the permutations read both.
void cleanupy(tsmat& y, bool symmetric) {
    // Expects a square matrix, which the caller checks first. Missing cells stay missing and are
    // not counted, and the diagonal is left as it was.
    std::int64_t counted = 0, ties = 0;
    const int n = y.nr();
    for (int j = 1; j <= n; ++j) {
        // For symmetric data k stops at j - 1, so what stood above the diagonal has no influence
        // on the result.
        for (int k = 1; k <= (symmetric ? j - 1 : y.nc()); ++k) {
            if (k == j || y.isna(j, k)) continue;
            ++counted;
            const bool tie = y(j, k) > 0;
            ties += tie;
            y(j, k) = tie ? 1 : 0;
        }
    }
    // A network with no present cell off the diagonal ends here too, since both counts are then 0.
    // With 12 counted cells, 1 to 11 ties pass.
    if (ties == 0 || ties == counted) throw Error("Dependent variable is a constant.");
    for (int j = 1; j <= n && symmetric; ++j) {
        // Missing cells are mirrored as well, so a dyad is missing in both directions or in
        // neither.
        for (int k = 1; k < j; ++k) y(k, j) = y(j, k);
    }
}

// The two lists run in parallel: labels[i] names matrices[i], and both grow together.
struct Covariates {
    std::vector<tsmat> matrices;
    std::vector<std::string> labels;
};

/// Each matrix of each usable dataset is a covariate. The lines that cannot be used are reported and dropped.
Covariates load_covariates(Log& log, ui::Texts& lines, int n) {
    Covariates covariates;
    ui::Texts kept;
    for (std::string& line : lines) {
        line = std::string(Trim(line));
        if (line.empty()) continue;
        const std::optional<DatasetShape> shape = DatasetDimensions(line);
        if (!shape) {
            log.println("Unable to open {}", line);
            continue;
        }
        // The regression reads the covariates at the dyads of the dependent without checking their
        // size, so any shape other than n x n has to be turned away here. Nodes are matched by
        // position; labels are not compared.
        if (shape->nr != n || shape->nc != n) {
            log.println("Matrix {} not the same size as the previous one.", line);
            continue;
        }
        kept.push_back(line);
        tsmatds data = open_dataset(line);
        // The number k serves the label alone; the matrix that is stored is the one that data
        // holds at this step of the loop.
        for (const int k : data.matrices()) {
            std::string label = BaseFileName(line);
            if (shape->nm > 1) {
                // A matrix of a stack goes by its own label where it has one, else by the file's
                // name and its number: the third matrix of "trade" becomes "trade3". A dataset
                // with a single matrix goes by the file's name.
                label = data.mdvn.n() >= k && !data.mdvn[k].empty() ? data.mdvn[k] : label + std::to_string(k);
            }
            covariates.matrices.push_back(data);
            covariates.labels.push_back(label);
        }
    }
    lines = kept;
    return covariates;
}

/// Seeds that a user can read and type again.
constexpr std::uint32_t highest_seed = 32767;

/// A seed from the clock, within the seeds that a user types. The system generator restarts from the clock too, and
/// draws that no seed governs go on from there.
std::uint32_t clock_seed() {
    system_generator.randomize();
    // The remainder runs from 0 to 32766, so the seed runs from 1 to 32767: a state of 32767 gives
    // 1 and one of 65533 gives 32767.
    return system_generator.state() % highest_seed + 1;
}

/// The number of fits and the seed as the older forms read them; a seed that is no number comes from the clock, and
/// the edit shows the seed in use.
std::pair<int, int> permutations_and_seed(ui::Edit& fits, ui::Edit& seed) {
    // An entry that is no number counts as 1, which means the observed fit alone with no
    // permutations.
    const int count = fits.integer_or(1);
    const std::optional<int> typed = seed.try_integer();
    // The clock is consulted only when nothing usable was typed, so a typed seed leaves the system
    // generator alone at this point.
    const auto used = typed ? static_cast<std::uint32_t>(*typed) : clock_seed();
    seed.set_integer(used);
    return {count, static_cast<int>(used)};
}

// Both datasets are saved before either table is printed. The history is not handled here, as just
// one of the two forms saves it.
void report_tables(Log& log, const LogisticQapTables& tables, const std::string& fit, const std::string& coefficients) {
    save_dataset(fit, tables.fit);
    save_dataset(coefficients, tables.coefficients);
    DisplayMatrix(log, tables.fit, {.w = 0});
    log.lf(2);
    DisplayMatrix(log, tables.coefficients, {.w = 0});
}

// The order has to match RelationalEffect, because the chosen position is cast to it. The texts
// also become part of the names of the datasets that are built, so a change of wording changes
// those names.
const ui::Texts relational_effects{"Reciprocity", "Transitivity (Closure)", "Preferential Attachment"};
// The order has to match AttributeEffect, for the same reason.
const ui::Texts attribute_effects{"of sender",
                                  "of receiver",
                                  "homophily (categorical)",
                                  "homophily (absolute difference)",
                                  "homophily (difference)",
                                  "homophily (squared diff)"};

/// The position that was chosen, else the last.
void refill(ui::ComboBox& combo, const ui::Texts& items) {
    // Read before the items are replaced. With position 1 chosen, a new list of three keeps 1, a
    // list of one falls back to 0, and an empty list gives -1, which is no choice.
    const int chosen = combo.index();
    combo.set_items(
        items, chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : static_cast<int>(items.size()) - 1);
}

/// The structural effects that the network itself offers as covariates.
enum class Tendency { reciprocity, transitive_closure, cyclical_closure, degree_homophily, degree_attraction };

/// Built from the 0/1 network: reciprocity is the larger of a cell and its mirror image; transitive closure is 1 where
/// a path of two ties leads from the row node to the column node, cyclical closure where one leads back; degree
/// homophily is the absolute difference of the two nodes' degrees (ties sent and received), and degree attraction
/// the number of ties that the column node receives.
tsmat tendency_covariate(const tsmat& y, Tendency tendency) {
    // Expects the network after cleanupy, with present cells off the diagonal at 0 or 1. Missing
    // ties count as absent in all of these effects, so a gap in the network does not make a
    // tendency missing.
    const int n = y.nr();
    switch (tendency) {
        case Tendency::reciprocity: {
            tsmat x(n, n);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    // Both cells of a pair get the same value, so the result is symmetric even for
                    // directed data.
                    if (i != j) x(i, j) = std::max(y.isna(i, j) ? 0.f : y(i, j), y.isna(j, i) ? 0.f : y(j, i));
                }
            }
            return x;
        }
        case Tendency::transitive_closure: return relational_covariate(y, RelationalEffect::transitivity);
        case Tendency::cyclical_closure:
            // The transpose turns the direction round: ties 1 to 2 and 2 to 3 mark (1, 3) for
            // transitivity and therefore (3, 1) here.
            return relational_covariate(relational_covariate(y, RelationalEffect::transitivity),
                                        RelationalEffect::reciprocity);
        case Tendency::degree_homophily: {
            tsvec degree(n);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    if (i == j) continue;
                    // A mutual tie adds 2 to the degree of each of its nodes, one for each
                    // direction. Nodes of degree 5 and 2 then differ by 3.
                    degree[i] += (y.isna(i, j) ? 0 : y(i, j)) + (y.isna(j, i) ? 0 : y(j, i));
                }
            }
            return attribute_covariate(degree, AttributeEffect::absolute_difference);
        }
        case Tendency::degree_attraction: {
            // Works on a copy because y has to keep its missing cells, which decide the dyads that
            // take part in the regression. Clearing them matters for the diagonal, which the
            // effect passes through as it finds it.
            tsmat clean = y;
            for (float& cell : clean.cells()) cell = is_missing(cell) ? 0 : cell;
            return relational_covariate(clean, RelationalEffect::preferential_attachment);
        }
    }
    return {};
}

/// What the network is regressed on: the dyadic covariates that the user lists or builds from relational and attribute
/// effects, or also the tendencies that the network itself offers, in a form that no menu shows.
enum class Model { covariates, tendencies };

/// The controls with which the covariates form builds covariates from a network or from node attributes.
struct CovariateBuilder {
    ui::Button SpeedButton2{"SpeedButton2", "..."};
    ui::Button SpeedButton7{"SpeedButton7", "C"};
    ui::ComboBox Source{"Source", "Source Network:", {}, -1};
    ui::ComboBox Effect{"Effect", "Relational Effect:", relational_effects, -1};
    ui::Button AddBtn{"AddBtn", "Add"};
    ui::InputDataset attribfn{"attribfn", "Dataset containing node attributes:"};
    ui::ComboBox AttribSource{"AttribSource", "Source Attribute:", {}, -1};
    ui::ComboBox AttribEffect{"AttribEffect", "Attribute-based Effect:", attribute_effects, -1};
    ui::Button AttribAddBtn{"AttribAddBtn", "Add"};
    ui::OutputDataset PredFn{"PredFn", "(Output) Predicted Values:"};
    // True only while attributes holds the dataset that was read last. It is cleared before each
    // load and set at its end, so a failed load leaves it false.
    bool loaded = false;
    tsmat attributes;
};

/// The network's own tendencies, chosen in a check list.
struct TendencyChoice {
    // The order has to match Tendency, since run() casts the checked positions to it. The same
    // texts label the rows of the coefficient table.
    ui::CheckList CheckListBox1{
        "CheckListBox1",
        "Effects:",
        {"Reciprocity", "Transitive Closure", "Cyclical Closure", "Degree Homophily", "Degree Attraction"}};
};

// The type of own_ depends on the model, so code that touches the controls of one form has to sit
// under "if constexpr"; an ordinary if would not compile for the other form.
template <Model model>
class TLogisticQap final : public ui::Form {
    static constexpr bool tendencies = model == Model::tendencies;

public:
    TLogisticQap()
        : Form(tendencies ? "  Network Tendencies" : "  LR-QAP -- Logistic Regression QAP (beta version)", 3105) {
        inputdep.echoes("Dependent Variable:");
        noperms.echoes("# of permutations:");
        randomseed.echoes("Random seed:");
        pMethod.echoes("Statistics to track:");
        datatype.echoes("Data type:");
        Fitfn.echoes("Model fit stats:");
        CoefFn.echoes("Model coefficients:");
        if constexpr (tendencies) {
            add(inputdep, ui::row(InputInd, own_.CheckListBox1), Note);
            add(ui::group("Options:", noperms, randomseed), ui::row(pMethod, datatype), Fitfn, CoefFn, ProgressBar1);
            // The choice stays at its default of betas in this form, since the user cannot change
            // it.
            pMethod.set_enabled(false);
        } else {
            add(inputdep.button("SpeedButton1"), ui::row(InputInd, ui::column(own_.SpeedButton2, own_.SpeedButton7)),
                Note);
            add(ui::row(own_.Source, own_.Effect, own_.AddBtn));
            add(own_.attribfn.button("AttribBtn"), ui::row(own_.AttribSource, own_.AttribEffect, own_.AttribAddBtn));
            add(ui::group("Options:", noperms, randomseed), ui::row(pMethod, datatype));
            add(Fitfn.button("SpeedButton5"), CoefFn.button("SpeedButton6"), own_.PredFn.button("SpeedButton3"),
                ProgressBar1);
            own_.PredFn.set_visible(false);
            own_.PredFn.browse_button.set_visible(false);
            own_.PredFn.follow(inputdep, "-pred");
            Fitfn.follow(inputdep, "-fit");
            CoefFn.follow(inputdep, "-coef");
            own_.SpeedButton2.on_click(
                [this] { ui::BrowseDatasetsIntoMemo(InputInd, ui::ListedName::without_extension); });
            own_.SpeedButton7.on_click([this] { InputInd.clear(); });
            // The names are listed in the order of the lines, one for each, which lets
            // add_relational_covariate() use the chosen position as an index into the lines.
            InputInd.on_change([this] {
                ui::Texts names;
                for (const std::string& line : InputInd.lines()) names.push_back(BaseFileName(line));
                refill(own_.Source, names);
            });
            own_.attribfn.on_change([this] { load_attributes(); });
            own_.AddBtn.on_click([this] { add_relational_covariate(); });
            own_.AttribAddBtn.on_click([this] { add_attribute_covariate(); });
        }
    }

private:
    void activate() override {
        if constexpr (!tendencies) {
            // Makes the next use of an attribute read its file again, in case it has changed since
            // the form was last shown.
            own_.loaded = false;
            own_.PredFn.set_text(BaseFileName(inputdep.text()) + "-pred");
            Fitfn.set_text(BaseFileName(inputdep.text()) + "-fit");
            CoefFn.set_text(BaseFileName(inputdep.text()) + "-coef");
            // Puts a seed in the edit before the run, where the user can see it or type another.
            // The tendencies form skips this and keeps its preset seed.
            randomseed.set_integer(clock_seed());
        }
    }

    void load_attributes() {
        own_.loaded = false;
        const std::string name = own_.attribfn.text();
        // Returns without a message while the text names no dataset, since this also runs on
        // changes to the edit. The caller that needs the attributes tests loaded afterwards.
        if (!DatasetDimensions(name)) return;
        try {
            own_.attributes = load_dataset(name);
        } catch (const Error&) {
            throw Error("Unable to load the attribute file " + name);
        }
        // One item for each column label, in column order, so that position + 1 is the column
        // number.
        refill(own_.AttribSource, {own_.attributes.cdvn.begin(), own_.attributes.cdvn.end()});
        own_.loaded = true;
    }

    void add_relational_covariate() {
        const int chosen = own_.Source.index();
        const ui::Texts lines = InputInd.lines();
        // Guards the index used on the next line: -1 means that nothing is chosen, and a position
        // past the end can remain if the list and the lines differ.
        if (chosen < 0 || chosen >= static_cast<int>(lines.size())) throw Error("Need to select a source variable.");
        const std::string source = lines[static_cast<std::size_t>(chosen)];
        const int effect = own_.Effect.index();
        const std::string name = source + "-" + (effect >= 0 ? relational_effects[effect] : std::string());
        if (effect >= 0) {
            tsmatds data = open_dataset(source);
            DatasetWriter writer(name);
            // A stacked source gives a stacked result: the effect is computed for each matrix in
            // turn and appended to one dataset, which finish() closes after the last.
            for ([[maybe_unused]] const int k : data.matrices()) {
                writer.append(relational_covariate(data, static_cast<RelationalEffect>(effect)));
            }
            writer.finish();
        }
        InputInd.add_line(name);
    }

    void add_attribute_covariate() {
        // Tries once more to load, which covers a form that was shown again with the file name
        // still in its edit.
        if (!own_.loaded) load_attributes();
        if (!own_.loaded) throw Error("You must load an attribute dataset first.");
        // Positions count from 0 and columns from 1, so no choice (-1) becomes 0 and is refused
        // below.
        const int attribute = own_.AttribSource.index() + 1;
        if (attribute < 1) throw Error("You need to select an attribute.");
        const int effect = own_.AttribEffect.index();
        const tsmat& attributes = own_.attributes;
        const std::string name =
            attributes.cdvn.labelget(attribute) + " " + (effect >= 0 ? attribute_effects[effect] : std::string());
        if (effect >= 0) {
            tsvec a(attributes.nr());
            for (int i = 1; i <= a.n(); ++i) a[i] = attributes(i, attribute);
            tsmat x = attribute_covariate(a, static_cast<AttributeEffect>(effect));
            // The covariate is built from bare values, so the node labels are put on both sides
            // here, taken from the rows of the attribute dataset.
            x.rdvn = x.cdvn = attributes.rdvn;
            save_dataset(name, x);
        }
        InputInd.add_line(name);
    }

    void run() override {
        tlogfile log("QAP Logistic Regression", standard_footer);
        // Position 0 is the symmetric entry of the datatype group; its items cannot be reordered
        // without changing this test.
        const bool symmetric = datatype.index() == 0;
        ui::echo(log, inputdep);
        log.putlist("Independent Variables:", InputInd.lines());
        ui::echo(log, noperms, randomseed, pMethod, datatype, Fitfn, CoefFn);
        if (!tendencies) log.putfn("Permutation history:", history_name);
        log.lf();
        log.report_despite_error([&] {
            tsmat y = load_dataset(inputdep.text());
            // Its dyads are the cells of an n x n network; any other shape would be read past its columns.
            require_square(y);
            // Has to come before the tendencies, which expect 0/1 cells, and before the fits,
            // which read both halves of symmetric data.
            cleanupy(y, symmetric);
            Covariates covariates;
            if constexpr (tendencies) {
                const ui::CheckList& effects = own_.CheckListBox1;
                for (const int k : effects.checked_indices()) {
                    covariates.matrices.push_back(tendency_covariate(y, static_cast<Tendency>(k)));
                    covariates.labels.push_back(effects.items()[static_cast<std::size_t>(k)]);
                }
            }
            ui::Texts lines = InputInd.lines();
            // Listed datasets are read in both forms. In the tendencies form they follow the
            // checked effects, and matrices and labels are moved in the same order so that they
            // stay paired.
            Covariates listed = load_covariates(log, lines, y.nr());
            // The form then shows only the lines that were usable, and a second run does not
            // report the others again.
            InputInd.set_lines(lines);
            std::ranges::move(listed.matrices, std::back_inserter(covariates.matrices));
            std::ranges::move(listed.labels, std::back_inserter(covariates.labels));
            // Follows the loading of the data, so an unusable dependent ends the run before the
            // seed edit is touched.
            const auto [fits, seed] = permutations_and_seed(noperms, randomseed);
            if (!tendencies) {
                log.lf();
                log.putstr("Dependent variable:", BaseFileName(inputdep.text()));
                log.lf();
            }
            const LogisticQapTables tables = while_waiting([&] {
                // The typed or clock seed restarts the system generator inside this call, so the
                // same data, settings and seed repeat the same permutations.
                return RunLogisticQAPRegression(y, covariates.matrices, covariates.labels,
                                                pMethod.as<TrackedStatistic>(), fits, symmetric,
                                                static_cast<std::uint32_t>(seed), system_generator);
            });
            if (const std::string note = collinearity_note(covariates.labels, tables.determined); !note.empty())
                log.println("{}\n", note);
            // Reached only when the observed fit converged; otherwise the call above throws and no
            // table is saved.
            report_tables(log, tables, Fitfn.text(), CoefFn.text());
            if (!tendencies) save_dataset(std::string(history_name), tables.history);
        });
    }

    ui::InputDataset inputdep{"inputdep", tendencies ? "Network to model:" : "Dependent Variable (dyadic):"};
    ui::Memo InputInd{"InputInd", tendencies ? "Dyadic Covariates:" : "Independent Variables (dyadic):"};
    // Holds just the controls and state that the chosen model needs, so the tendencies form
    // carries no attribute data.
    std::conditional_t<tendencies, TendencyChoice, CovariateBuilder> own_;
    ui::Label Note{"Note",
                   tendencies ? "Note: Independent variables can be stacked in a single dataset or entered as separate "
                                "datasets"
                              : "Note: Independent variables can be stacked in a single dataset if no relational "
                                "effects are being used. Otherwise, enter them as separate datasets"};
    // The number includes the observed fit, so 1000 means 999 permuted fits and a smallest
    // possible proportion of 1 / 1000 if all of them converge.
    ui::Edit noperms{"noperms", "No. of random permutations:", tendencies ? "10000" : "1000"};
    // The blank seed of the covariates form is filled in by activate().
    ui::Edit randomseed{"randomseed", "Random Number Seed:", tendencies ? "32767" : ""};
    // The covariates form starts with t statistics and the tendencies form with betas; run() reads
    // the position as a TrackedStatistic.
    ui::RadioGroup pMethod{"pMethod", "Statistics to Track:", ui::items_for<TrackedStatistic>("Betas", "T-Statistics"),
                           tendencies ? 0 : 1};
    // Starts as directed, so by default both cells of a pair enter the regression as separate
    // cases.
    ui::RadioGroup datatype{"datatype", "Data are:", {"Symmetric (undirected)", "Non-Symmetric (directed)"}, 1};
    ui::OutputDataset Fitfn{"Fitfn", "(Output) Model fit statistics:"};
    ui::OutputDataset CoefFn{"CoefFn", "(Output) Coefficients"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowNetworkTendencies() { ui::show<TLogisticQap<Model::tendencies>>(); }

void ShowLogisticQap() { ui::show<TLogisticQap<Model::covariates>>(); }

}  // namespace kovalt
