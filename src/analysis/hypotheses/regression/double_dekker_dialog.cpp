/*
 * Runs a multiple regression QAP from a dialog: it reads the networks, calls mrqap_double_dekker,
 * saves four datasets and writes a log. validate() tidies the input that run() then gathers into a
 * DekkerRequest, from which the helpers take their names and settings. run() first tries
 * read_model_ties, which keeps just the listed ties, and falls back on load_model when some
 * network cannot be listed. Both paths refuse mismatched sizes with the same messages and lead to
 * the same kind of DekkerResults. Predicted values and residuals are then written a row at a time,
 * followed by the fit and coefficient tables.
 */
#include <optional>
#include <vector>

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/double_dekker.h"
#include "base/number_text.h"
#include "core/cell_text.h"
#include "core/columns.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "dataset/nonzero_file_cells.h"
#include "dataset/selection_texts.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/progress_dialog.h"

namespace kovalt {
namespace {

// The dialog's settings as run() takes them, with permutations already raised to at least 1.
struct DekkerRequest {
    std::string dependent;
    ui::Texts independents;
    int permutations;
    int seed;
    TrackedStatistic statistic;
    std::string partition;
    std::string predicted, residuals, fit, coefficients;
};

/// A class for each node, numbered in the order in which their values first occur; empty without a partition.
tivec load_classes(const std::string& reference, int n) {
    const DatasetReference where = SplitDatasetReference(reference);
    if (where.name.empty()) return {};
    // Any letter but these three puts all n nodes into class 1, which groups them just as an empty
    // vector does.
    if (where.letter != 'C' && where.letter != 'c' && where.letter != 'R') return tivec(n, 1);
    const tsvec values = LoadVectorFromDataset(where.name, where.letter == 'R' ? "R" : "C", where.k);
    // A longer vector is accepted, and its values after the first n are ignored.
    if (values.n() < n) throw Error(fmt::format("The partition {} has fewer than {} values.", reference, n));
    tstrvec texts(n);
    // Classes are told apart by the text of their values, so labels serve as well as numbers:
    // values 7, 3, 7 put nodes 1 and 3 in one class and node 2 in another.
    for (int i = 1; i <= n; ++i) texts[i] = sget(values, i);
    return simplerenumber(texts).codes;
}

/// The ties of the first matrix of a dataset whose header is loaded, read straight from its cells; nothing as soon as
/// it cannot be listed.
std::optional<StoredCells> read_ties(tsmatds& dataset) {
    // Thrown to get out of the cell loop early, since the callback returns nothing that could stop
    // it. Having a type of its own, it is caught below without swallowing errors raised by the
    // reading itself.
    struct Unlisted {};
    DekkerTieListing listing(dataset.nr());
    try {
        // Zero cells may be passed over because the listing takes any cell it is not given as 0.
        // The cells must arrive in row and then column order, as add() requires.
        for_each_nonzero_cell<float>(dataset.ds.infile(), dataset.nr(), [&](int i, int j, float cell) {
            // For example, 100 nodes make 10,000 cells, so up to 1,250 ties can be listed and one
            // more gives the network up.
            if (!listing.add(i, j, cell)) throw Unlisted{};
        });
    } catch (const Unlisted&) {
        return std::nullopt;
    }
    return std::move(listing).finish();
}

/// The networks of the model as their ties, read as load_model reads them and refused as it refuses them, but never
/// held whole; nothing where some network cannot be listed, to be read whole instead.
std::optional<DekkerTies> read_model_ties(const DekkerRequest& request) {
    DekkerTies ties;
    // Appends one network to ties and returns true, or returns false if it cannot be listed. A
    // wrong size throws instead, since reading the network whole would not help.
    const auto read = [&](const std::string& name, const char* refusal) {
        tsmatds dataset = open_dataset(name);
        // The first network sets the size for the rest. The list is empty only on the first call,
        // because a network that is not listed ends the function.
        if (ties.networks.empty()) ties.n = dataset.nr();
        if (dataset.nr() != ties.n || dataset.nc() != ties.n) throw Error(refusal);
        // Networks of fewer than two nodes go to load_model, as the overload that takes ties needs
        // at least two.
        std::optional<StoredCells> cells = ties.n >= 2 ? read_ties(dataset) : std::nullopt;
        if (cells) ties.networks.push_back(std::move(*cells));
        return cells.has_value();
    };
    for (const std::string& name : request.independents) {
        // A single network that cannot be listed sends the whole model to load_model, which reads
        // again even those already listed here.
        if (!read(name, "Not all X matrices are the same size.")) return std::nullopt;
    }
    // The dependent has to come last, after the independents in order: DekkerTies tells them apart
    // by position alone.
    if (!read(request.dependent, "Y matrix not the same size as the X matrices.")) return std::nullopt;
    ties.classes = load_classes(request.partition, ties.n);
    return ties;
}

DekkerModel load_model(const DekkerRequest& request) {
    DekkerModel model;
    for (const std::string& name : request.independents) {
        const tsmat& x = model.independents.emplace_back(load_dataset(name));
        // Taken afresh from the front each time, since emplace_back may move the matrices. The
        // first one is compared with itself, which still checks that it is square.
        const int n = model.independents.front().nr();
        if (x.nr() != n || x.nc() != n) throw Error("Not all X matrices are the same size.");
    }
    // Needs at least one independent, which validate() makes sure of.
    const int n = model.independents.front().nr();
    model.dependent = load_dataset(request.dependent);
    if (model.dependent.nr() != n || model.dependent.nc() != n) {
        throw Error("Y matrix not the same size as the X matrices.");
    }
    model.classes = load_classes(request.partition, n);
    return model;
}

void echo(Log& log, const DekkerRequest& request) {
    log.putstr("# of permutations:", request.permutations);
    // A constant, not a setting: diagonal cells never take part in this regression.
    log.putstr("Diagonal valid?", false);
    log.putstr("Random seed:", request.seed);
    log.putstr("Dependent variable:", request.dependent);
    log.putstr("Partition variable (if any):", request.partition);
    log.putfn("Predicted values:", request.predicted);
    log.putfn("Residual values:", request.residuals);
    log.putfn("Model fit stats:", request.fit);
    log.putfn("Model coefficients:", request.coefficients);
    log.putlist("Independent variables:", request.independents);
    log.lf(2);
}

/// The permutation figures are missing when too few permutations were asked for to test anything.
tsmat fit_table(const DekkerResults& results, int permutations) {
    const bool tested = permutations >= 2;
    tsmat table(1, 5);
    table.cdvn = {"R-Square", "Adj R-Sqr", "P-Value", "Obs", "Perms"};
    table.rdvn = {"Model"};
    table.title = "MODEL FIT";
    // With a single permutation the P-Value is missing, while R-square, its adjusted form and the
    // counts are still shown.
    const std::array values{results.rsquare, results.adjusted_rsquare, tested ? results.rsquare_probability : missing,
                            static_cast<double>(results.observations), static_cast<double>(permutations)};
    for (int j = 1; j <= 5; ++j) table(1, j) = static_cast<float>(values[j - 1]);
    return table;
}

// The names must be in the order of results.coefficients, whose last entry, the intercept, has no
// name among them. Two independents thus give three rows, with the intercept in row 3.
tsmat coefficient_table(const DekkerResults& results, const ui::Texts& names, int permutations) {
    const bool tested = permutations >= 2;
    const int rows = static_cast<int>(results.coefficients.size());
    // Starts out missing, so that cells skipped below stay missing rather than reading as 0.
    tsmat table(rows, 6, missing_as<float>);
    table.cdvn = {"Un-Stdized", "Stdized Coef", "P-value", "As Large", "As Small", "Std Err"};
    for (const std::string& name : names) table.rdvn.append(BaseFileName(name));
    table.rdvn.append("Intercept");
    table.mdvn = {"Independent Var"};
    table.title = "REGRESSION COEFFICIENTS";
    for (int i = 1; i < rows; ++i) {
        const DekkerCoefficient& c = results.coefficients[i - 1];
        const std::array values{c.value, c.standardized, c.p_value, c.as_large, c.as_small, c.std_err};
        for (int j = 1; j <= 6; ++j) {
            // The first two columns come from the fit itself; the other four rest on the
            // permutations.
            if (j <= 2 || tested) table(i, j) = static_cast<float>(values[j - 1]);
        }
    }
    // The intercept, which is not tested: 0 in the columns that the others fill.
    table(rows, 1) = static_cast<float>(results.coefficients.back().value);
    for (int j = 2; j <= (tested ? 6 : 2); ++j) table(rows, j) = 0;
    return table;
}

ListingOptions bare_table(int decimals) {
    return {.w = 12, .d = decimals, .writerownumbers = false, .writecolnumbers = false, .writedimensions = false};
}

/// Row by row, so that the matrix is never held whole.
void save_matrix(const DekkerMatrix& m, const std::string& name, std::string_view title) {
    DatasetWriter writer(name);
    // One buffer serves for every row, as each is written out before the next is made.
    std::vector<float> row(static_cast<std::size_t>(m.n));
    for (int i = 1; i <= m.n; ++i) {
        m.set_out_row(i, row);
        writer.cells().savetyped<float>(row);
    }
    // The cells are already written by now, so this matrix is given only the dimensions and title
    // that finish() needs.
    tsmat description;
    description.setdim(m.n, m.n, 1);
    description.title = title;
    writer.finish(description);
}

class Tmrqapdlg final : public ui::Dialog {
public:
    Tmrqapdlg() : Dialog("MRQAP Matrix Multiple Regression via Double-Dekker Semi-Partialling", 3105) {
        add(inputdep.button("SpeedButton1"), ui::row(InputInd, SpeedButton2));
        add(ui::group("Options:", noperms, randomseed), pMethod, PartitionFn.button("SpeedButton4"));
        add(dlg_efn.button("SpeedButton3"), dlg_rfn.button("SpeedButton7"), ModelFitFn.button("SpeedButton5"),
            CoefficientsFn.button("SpeedButton6"));
        propose(inputdep);
        keep_as_typed(ModelFitFn);
        keep_as_typed(CoefficientsFn);
        // Each output has its own suffix to the dependent's name, which keeps the four apart.
        ModelFitFn.follow(inputdep, "-mrfit", ui::Stem::with_folder);
        CoefficientsFn.follow(inputdep, "-mrcoef", ui::Stem::with_folder);
        dlg_efn.follow(inputdep, "-mrpred", ui::Stem::with_folder);
        dlg_rfn.follow(inputdep, "-mrResid", ui::Stem::with_folder);
        SpeedButton2.on_click([this] { ui::BrowseDatasetsIntoMemo(InputInd, ui::ListedName::without_extension); });
    }

private:
    // Puts the statistic back to the index that pMethod is declared with.
    void activate() override { pMethod.set_index(1); }

    void validate() override {
        ui::Texts lines;
        for (const std::string& line : InputInd.lines()) {
            if (!line.empty()) lines.push_back(line);
        }
        // The cleaned list goes back into the memo because run() reads it from there, taking each
        // line as one independent.
        InputInd.set_lines(lines);
        if (lines.empty() || inputdep.text().empty()) {
            throw Error("Name the dependent variable and at least one independent variable.");
        }
        // A number that does not convert ends the command, as Cancel does, once the user has been told.
        if (!StrToIntChecked(noperms.text()) || !StrToIntChecked(randomseed.text())) cancel();
    }

    void run() override {
        const DekkerRequest request{.dependent = StripExtension(inputdep.text()),
                                    .independents = InputInd.lines(),
                                    .permutations = std::max(noperms.integer(), 1),
                                    .seed = randomseed.integer(),
                                    .statistic = pMethod.as<TrackedStatistic>(),
                                    .partition = PartitionFn.text(),
                                    .predicted = dlg_efn.text(),
                                    .residuals = dlg_rfn.text(),
                                    .fit = ModelFitFn.text(),
                                    .coefficients = CoefficientsFn.text()};
        tlogfile log("Multiple Regression QAP via Double Dekker Semi-Partialling");
        echo(log, request);
        // Sparse networks are read as their ties alone; others whole.
        std::optional<DekkerTies> ties = read_model_ties(request);
        // Stays empty when the ties were read; just one of the two forms is ever filled and handed
        // on.
        DekkerModel model;
        if (!ties) model = load_model(request);
        log.report([&] {
            // The networks are handed over, to be let go as soon as they are no longer needed.
            DekkerResults results = [&] {
                // Lives only as long as the fit, so it is gone before anything is saved. If the
                // fit throws, none of the datasets below is written.
                const ui::ProgressDialog progress;
                if (ties) {
                    return mrqap_double_dekker(std::move(*ties), request.statistic, request.permutations, request.seed,
                                               system_generator);
                }
                return mrqap_double_dekker(std::move(model), request.statistic, request.permutations, request.seed,
                                           system_generator);
            }();
            if (results.missing_independent_cells > 0 || results.missing_dependent_cells > 0) {
                log.println("{} values missing among the independent data values.", results.missing_independent_cells);
                log.println("{} values missing among the dependent data values.", results.missing_dependent_cells);
            }
            std::vector<std::string> names;
            std::vector<bool> determined;
            // Runs over the independents rather than the coefficients, which have the intercept as
            // an extra last entry.
            for (std::size_t l = 0; l < request.independents.size(); ++l) {
                names.push_back(BaseFileName(request.independents[l]));
                determined.push_back(results.coefficients[l].determined);
            }
            if (const std::string note = collinearity_note(names, determined); !note.empty()) log.println("{}", note);
            // Where the model was read as ties, the rows are computed during this call and the
            // next, not during the fit, so results must outlive both.
            save_matrix(results.predicted, request.predicted, "Expected values based on multiple regression QAP");
            save_matrix(results.residuals, request.residuals, "Residual values from multiple regression QAP");

            log.lf();
            const tsmat fit = fit_table(results, request.permutations);
            save_dataset(request.fit, fit);
            displayasmatrix(log, fit, bare_table(-1));
            log.lf(2);
            const tsmat coefficients = coefficient_table(results, request.independents, request.permutations);
            displayasmatrix(log, coefficients, bare_table(5));
            save_dataset(request.coefficients, coefficients);
            log.lf();
        });
    }

    // These members are declared after the constructor that lays them out, yet their initializers
    // have all run before its body starts.
    ui::InputDataset inputdep{"inputdep", "Dependent variable:"};
    ui::Memo InputInd{"InputInd", "Independent Variables:"};
    ui::Button SpeedButton2{"SpeedButton2", "..."};
    // The number limits how small a proportion can get: with 2000 permutations, all counted, the
    // least is (0 + 1) / (2000 + 1), about 0.0005.
    ui::Edit noperms{"noperms", "No. of random permutations:", "2000"};
    ui::SeedEdit randomseed{"randomseed", "Random Number Seed:"};
    // The labels stand for the TrackedStatistic values that run() reads back with
    // as<TrackedStatistic>(), so labels and enumerators must be kept in step.
    ui::RadioGroup pMethod{"pMethod", "Statistics to Track:", ui::items_for<TrackedStatistic>("Betas", "T-Statistics"),
                           1};
    ui::InputDataset PartitionFn{"PartitionFn",
                                 "Optional partition -- permutations will be performed only within classes:"};
    ui::OutputDataset dlg_efn{"dlg_efn", "(Output) Predicted Values:", "pred"};
    ui::OutputDataset dlg_rfn{"dlg_rfn", "(Output) Residuals:", "res"};
    ui::OutputDataset ModelFitFn{"ModelFitFn", "(Output) Model fit statistics:", "fit"};
    ui::OutputDataset CoefficientsFn{"CoefficientsFn", "(Output) Coefficients", "coef"};
};

}  // namespace

// The way in from outside: everything else here is in an unnamed namespace and cannot be reached
// from other sources.
void RunMRQAPDoubleDekker() { ui::show<Tmrqapdlg>(); }

}  // namespace kovalt
