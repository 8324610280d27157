/*
 * Estimates, for each node of a network with several time slices, how its ties change, and saves
 * the results. The form's run method echoes the settings to the log and hands over to analyse,
 * which loads the network, builds a table of change cases for each ego and has estimate turn it
 * into one row of measures. The measures go to the chosen output dataset, the case tables of the
 * last pass to ict-regdata and the regression summary to ictinfo. The controls are shared state:
 * options, attribute and diagnostic_table read them while the analysis runs.
 */
#include "analysis/change/ict/attribute_values.h"
#include "analysis/change/ict/change_cases.h"
#include "analysis/change/ict/commands.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The radio items of Model stand in this order and their index is compared with these values, so a
// new enumerator needs its item at the same position.
enum class IctModel { average_points, unstandardized, standardized, logistic };
enum class TimeUse { together, pairwise };

ui::Texts variable_items() { return {change_variable_labels.begin(), change_variable_labels.end()}; }

/// The labels of nodes 1..n once for each transition.
tstrvec case_labels(const tstrvec& nodes, int n, int transitions) {
    tstrvec labels;
    for (int t = 1; t <= transitions; ++t) {
        for (int j = 1; j <= n; ++j) labels.append(nodes.labelget(j));
    }
    return labels;
}

class TICT final : public ui::Form {
public:
    TICT() : Form("  Individual Change Tendencies Model (ICT Model)", 4129) {
        add(group("Files", InputNetFn, Attribute, OutputFn));
        add(ui::row(ui::column(ProcessToModel, TiesToModel, constantk, TimePoints),
                    ui::column(Parameters, Model, CountNonChanges)));
        OutputFn.follow(InputNetFn, "-ICT");
        OutputFn.notes_saved("Output dataset", SavedAs::name_column);
        Model.on_change([this] {
            // Should set_index call this handler again, this test ends the second call at once,
            // because the index is no longer logistic.
            if (Model.index() != static_cast<int>(IctModel::logistic)) return;
            show_information("Not yet implemented");
            Model.set_index(static_cast<int>(IctModel::unstandardized));
        });
        require(InputNetFn);
    }

private:
    void validate() override {
        // The analysis reads the first chosen variable without testing for an empty list, so at
        // least one has to be checked before run.
        if (Parameters.checked_indices().empty()) throw Error("Choose at least one parameter to include.");
    }

    void run() override {
        tlogfile log("Individual Change Tendencies (ICT)", standard_footer);
        log.putfn("Input Network:", InputNetFn.text());
        Attribute.echo(log, "Input Attribute:");
        log.putstr("Ties to model:", TiesToModel.text());
        log.putstr("Process to model:", ProcessToModel.text());
        log.putstr("For multiple time points:", TimePoints.text());
        log.putstr("Statistical model:", Model.text());
        log.putstr("Parameters to estimate:", fmt::format("{}", fmt::join(Parameters.checked_items(), ", ")));
        log.putfn("Output dataset:", OutputFn.text());
        log.lf();
        log.report([&] { analyse(log); });
    }

    // Gathers the controls into the settings for the change cases; text in the k box that is not
    // an integer gives 2.
    ChangeCaseOptions options() const {
        ChangeCaseOptions options{.process = ProcessToModel.as<TieProcess>(),
                                  .ties = TiesToModel.as<ModelledTies>(),
                                  .k = constantk.integer_or(2),
                                  .count_non_changes = CountNonChanges.checked()};
        // A checked index becomes the enumerator of the same number, and analyse uses that number
        // again to look up the column label, so change_variable_labels and ChangeVariable must
        // keep the same order.
        for (const int index : Parameters.checked_indices()) options.variables.push_back(ChangeVariable(index));
        return options;
    }

    std::optional<tsvec> attribute(int nodes) const {
        try {
            return Attribute.load(nodes);
        } catch (const Error& error) {
            // A failed load does not stop the run: after the message the cases are built without
            // attribute values.
            ErrorMessage(error.what());
            return std::nullopt;
        }
    }

    void analyse(Log& log) {
        const tsmat3ds network = load_dataset<tsmat3ds>(InputNetFn.text());
        require_cells(network, InputNetFn.text());
        if (network.nr() != network.nc()) return refuse("Data matrix must be square.");
        if (network.nm() < 2) return refuse("Must have at least two time points.");
        // A transition joins two neighbouring slices, so four slices give three transitions, and
        // the check above leaves at least one.
        const int n = network.nr(), transitions = network.nm() - 1;
        const ChangeCaseOptions chosen = options();
        const ChangeCases cases(network, attribute(n), chosen);
        const IctModel model = Model.as<IctModel>();
        const bool pairwise = TimePoints.as<TimeUse>() == TimeUse::pairwise;

        tsmat measures(n, static_cast<int>(chosen.variables.size()), missing);
        measures.title = "Individual Change Tendencies";
        measures.rdvn = network.rdvn;
        for (const ChangeVariable variable : chosen.variables)
            measures.cdvn.append(std::string(change_variable_labels[static_cast<int>(variable)]));
        tsmat info(n, 3, missing);
        info.rdvn = network.rdvn;
        info.cdvn = tstrvec{"Rsqr", "Nobs", "Changes"};
        // Standardized coefficients have no meaningful intercept, so its column is left out of the
        // saved dataset. The test looks at the front because without_first_column can remove no
        // other column.
        const bool drop_intercept =
            model == IctModel::standardized && chosen.variables.front() == ChangeVariable::intercept;

        DatasetWriter saved(OutputFn.text());
        DatasetWriter diagnostics("ict-regdata");
        const int last = transitions;
        // With four slices, pairwise runs three passes over the transitions 1 to 1, 2 to 2 and 3
        // to 3, while using them together runs a single pass over 1 to 3.
        for (int t = pairwise ? 1 : last; t <= last; ++t) {
            const int first = pairwise ? t : 1;
            // The matrices are reused between passes, and estimate leaves a row untouched when its
            // regression fails. Without this reset such an ego would show the values of the
            // previous transition.
            fill(measures, missing);
            fill(info, missing);
            for (int ego = 1; ego <= n; ++ego) {
                // The products are formed in 64 bits, since transitions times nodes can outgrow an
                // int.
                checkpoint((t - 1) * std::int64_t{n} + ego - 1, std::int64_t{transitions} * n);
                const ChangeCaseTable table = cases.cases(ego, first, t);
                // Both time modes reach t == last exactly once, so the diagnostics hold one matrix
                // per ego. The measures passed along supply only the column labels and their
                // number.
                if (t == last)
                    diagnostics.append(diagnostic_table(table, network, measures), network.rdvn.labelget(ego));
                estimate(table, model, ego, measures, info);
            }
            saved.append(drop_intercept ? without_first_column(measures) : measures);
            if (pairwise) {
                displayasmatrix(log, measures, {.w = 0});
                log.lf();
            }
        }
        diagnostics.finish();
        saved.finish();
        // Average points fill no regression summary. As info is reset in each pass, a pairwise run
        // saves and lists here the summary of the last transition.
        if (model != IctModel::average_points) {
            log.save(info, "ictinfo", "");
            displayasmatrix(log, info, {.w = 0});
            log.lf();
        }
        OutputFn.saved(log);
    }

    // Shows the message and calls ask_again instead of throwing; it returns nothing, so analyse
    // can leave with it in a single statement.
    void refuse(std::string_view message) {
        ErrorMessage(message);
        ask_again();
    }

    tsmat diagnostic_table(const ChangeCaseTable& table, const tsmat3& network, const tsmat& measures) const {
        const int rows = table.dv.n(), n = network.nr();
        tsmat diagnostics(rows, measures.nc() + 1);
        for (int r = 1; r <= rows; ++r) {
            diagnostics(r, 1) = static_cast<float>(table.dv[r]);
            // The dependent variable takes column 1, which moves predictor c to column c + 1.
            for (int c = 1; c <= measures.nc(); ++c) diagnostics(r, c + 1) = table.variables(r, c);
        }
        diagnostics.cdvn.append("DV");
        for (const std::string& label : measures.cdvn) diagnostics.cdvn.append(label);
        const bool incoming = TiesToModel.as<ModelledTies>() == ModelledTies::incoming;
        // The rows are taken as n for each transition: 15 rows over 5 nodes repeat the five labels
        // three times. For incoming ties the other end is the sender, hence the row labels. The
        // max avoids a division by zero for an empty network.
        diagnostics.rdvn = case_labels(incoming ? network.rdvn : network.cdvn, n, rows / std::max(n, 1));
        return diagnostics;
    }

    static tsmat without_first_column(const tsmat& m) {
        tsmat rest(m.nr(), m.nc() - 1);
        rest.title = m.title;
        rest.rdvn = m.rdvn;
        for (int c = 2; c <= m.nc(); ++c) {
            rest.cdvn.append(m.cdvn.labelget(c));
            for (int r = 1; r <= m.nr(); ++r) rest(r, c - 1) = m(r, c);
        }
        return rest;
    }

    // Fills row ego of measures, with column c belonging to the c-th chosen variable, and for the
    // regression models also the same row of info.
    static void estimate(const ChangeCaseTable& table, IctModel model, int ego, tsmat& measures, tsmat& info) {
        if (model == IctModel::average_points) {
            const tdvec points = average_points(table);
            for (int c = 1; c <= measures.nc(); ++c) measures.fput(ego, c, points[c]);
            return;
        }
        const ChangeRegression fit = regress_changes(table);
        // These are stored before the test below, so an ego without a usable fit still shows its
        // numbers of cases and changes.
        info.fput(ego, 1, fit.rsquare);
        info.fput(ego, 2, fit.cases);
        info.fput(ego, 3, fit.changes);
        // A missing R-square marks a regression that gave no result, and the row of measures keeps
        // the missing values set before the pass.
        if (is_missing(fit.rsquare)) return;
        const tevec& coefficients = model == IctModel::standardized ? fit.standardized : fit.coefficients;
        for (int c = 1; c <= measures.nc(); ++c) measures.fput(ego, c, coefficients[c]);
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset: (containing multiple time slices)"};
    AttributeValues Attribute;
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    ui::RadioGroup ProcessToModel{
        "ProcessToModel", "Process",
        ui::items_for<TieProcess>("Tie formation only", "Tie dissolution only", "Tie change")};
    ui::CheckList Parameters{"Parameters", "Parameters to include:", variable_items(), {0}};
    ui::RadioGroup TiesToModel{"TiesToModel", "Which ties?",
                               ui::items_for<ModelledTies>("Incoming only", "Outgoing only"), 1};
    ui::Edit constantk{"constantk", "\"k\" for k-Reach: ", "2"};
    ui::RadioGroup Model{"Model", "Model",
                         ui::items_for<IctModel>("Avg points", "Linear regression unstd coefs",
                                                 "Linear regression stdized betas", "Logistic regression"),
                         2};
    ui::CheckBox CountNonChanges{"CountNonChanges",
                                 "Count keeping a tie as tie formation, and count keeping a non-tie as dissolution"};
    ui::RadioGroup TimePoints{"TimePoints", "Multiple time points", ui::items_for<TimeUse>("Use together", "Pairwise")};
};

}  // namespace

void ShowIndividualChangeTendencies() { ui::show<TICT>(); }

}  // namespace kovalt
