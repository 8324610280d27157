/*
 * Runs two forms that score the nodes of undirected networks and save, print and log the result.
 * The shared base form owns the attribute, attenuation and output controls and turns their text
 * into numbers; each derived form adds its networks and its own analysis. In both, run() logs the
 * inputs and calls analyse(), which loads the networks as matrices without missing cells, refuses
 * asymmetric ones, derives the tie graph, discounts outgroup values and passes scores and partial
 * scores to save_and_print(). The graph has to be built before the discount, so that distances
 * rest on the ties as entered.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/independence.h"
#include "core/columns.h"
#include "core/matrix3.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What distinguishes the two forms' shared controls.
struct Wording {
    // The output word also names the partial scores: "PII" gives "PIIpartials".
    std::string caption, attribute_label, output, beta_label, diagnostics_label;
    /// Stands in for a beta that is no number.
    double default_beta;
};

/// The attribute that discounts ties, the attenuation and the outputs.
class IndependenceForm : public ui::Form {
protected:
    explicit IndependenceForm(const Wording& words)
        : Form(words.caption, 4205),
          Attribfn("Attribfn", words.attribute_label),
          OutputFn("OutputFn", "Output Scores:", words.output, ui::BrowseInputDataset),
          PartialsFn("PartialsFn", "Output partial scores:", words.output + "partials", ui::BrowseInputDataset),
          Attenuation("Attenuation", words.beta_label, "-.8"),
          IncludeDiagnostics("IncludeDiagnostics", words.diagnostics_label),
          default_beta_(words.default_beta) {
        Attribfn.echoes("Input attribute dataset:");
        Column.echoes("Attribute column:");
        Attenuation.hint("Disattenuation: Larger absolute values allow long distances to have more effect");
        Iterations.hint("Ties farther than max dist are ignored. Leave blank for no limit");
        Attribfn.on_change([this] { updatecolumn(); });
        Attribfn.on_exit([this] { updatecolumn(); });
        // The name of the partial scores matters only while diagnostics are asked for. The same
        // step runs on activation, so that the field agrees with the check box before the user
        // first touches it.
        const auto enable_partials = [this] { PartialsFn.set_enabled(IncludeDiagnostics.checked()); };
        IncludeDiagnostics.on_change(enable_partials);
        IncludeDiagnostics.on_activate(enable_partials);
    }

    // Takes the derived form's own network fields, which come first in the group, so that both
    // forms share the order of the rest.
    ui::Item files(ui::Placeable auto&&... networks) {
        return group("Files", networks..., Attribfn, Column, OutputFn, PartialsFn);
    }
    ui::Item parameters() { return group("Parameters", Attenuation, Iterations, discount); }

    // Logs the values that the calculation will use rather than the raw text: the fallbacks for a
    // blank or unreadable distance and beta have to match those in attenuation().
    void echo_options(Log& log, std::string_view beta_label) const {
        if (!Attribfn.empty()) {
            ui::echo(log, Attribfn, Column);
        }
        log.putfn("Output measures:", OutputFn.text());
        log.putstr("Max distance:", Iterations.try_integer() ? Iterations.text() : "n-1");
        log.putstr(beta_label, Attenuation.try_real() ? Attenuation.text() : FloatToStr(default_beta_));
    }

    // The longest shortest path among n nodes has n - 1 steps, so the fallback drops no reachable
    // tie, while ties in other components, at distance n, stay out. The type is qualified because
    // the member Attenuation hides its name.
    kovalt::Attenuation attenuation(const Graph& ties) const {
        return {Attenuation.real_or(default_beta_), Iterations.integer_or(ties.n() - 1)};
    }

    // Missing cells become 0, that is, no tie, because the indices require a matrix without
    // missing cells.
    static tsmat load_network(const ui::Edit& name) { return missing_as_zero(load_dataset(name.text())); }

    /// Tells the user, and keeps the form open.
    void refuse(std::string_view reason) {
        ShowMessage(reason);
        ask_again();
    }

    // Changes only the values, in place, and does nothing without an attribute. For a discount of
    // .5, a tie of 2 between groups becomes 1.
    void apply_outgroup_discount(tsmat& values) const {
        if (Attribfn.empty()) return;
        // Index 0 is the "Select:" prompt that updatecolumn() puts before the columns, so column j
        // has index j and anything below 1 is no choice.
        if (Attribfn.exists() && Column.index() < 1) throw Error("Please select a column of the attribute dataset.");
        const tsvec groups = load_line(Attribfn.text(), Line::column, Column.index());
        // The discount reads a group for each row and column of the matrix, so the count has to
        // agree before it starts.
        require_value_per_node(groups.n(), values.nr());
        // Text that is no number counts as 0, which removes the value of every tie between groups.
        discount_outgroup_ties(values, groups, discount.real_or(0));
    }

    // Takes the matrices by value because it writes the node labels into them. The scores are
    // saved and printed in either case; the partial scores may be an empty cube, and are touched
    // only if diagnostics are checked.
    void save_and_print(Log& log, const tstrvec& nodes, tsmat scores, tsmat3 partials) const {
        scores.rdvn = nodes;
        save_dataset(OutputFn.text(), scores);
        DisplayMatrix(log, scores, {.w = 8});
        if (!IncludeDiagnostics.checked()) return;
        // Rows and columns are the two ends of a tie, so both take the node labels; the matrices
        // of the cube are the focal nodes.
        partials.rdvn = partials.cdvn = nodes;
        DisplayDataset(log, partials, {.pw = -1});
        save_dataset(PartialsFn.text(), partials);
    }

    ui::InputDataset Attribfn;
    ui::EditableComboBox Column{"Column", "Column:", {}, "Column"};
    ui::BrowseEdit OutputFn;
    ui::BrowseEdit PartialsFn;
    ui::Edit Attenuation;
    ui::Edit Iterations{"Iterations", "Max distance:"};
    ui::Edit discount{"discount", "Outgroup discount:", ".5"};
    ui::CheckBox IncludeDiagnostics;

private:
    void updatecolumn() {
        // While a name is still being typed it may match no dataset; the column list then stays as
        // it was.
        if (!Attribfn.exists()) return;
        const tsmat header = load_header(Attribfn.text());
        ui::Texts items{"Select:"};
        for (int j = 1; j <= header.nc(); ++j) items.push_back(label_or_number(header.cdvn, j));
        Column.set_items(items, 1);
    }

    double default_beta_;
};

// Scores one signed network by either of two methods. Negative values count against a node's score
// or for it, depending on the sign of beta's power at their distance.
class TMorvantiPower final : public IndependenceForm {
public:
    TMorvantiPower()
        : IndependenceForm({.caption = " Political Independence Index (PII)",
                            .attribute_label = "Attribute Dataset (optional):",
                            .output = "PII",
                            .beta_label = "Beta:",
                            .diagnostics_label = "Diagnostics:",
                            .default_beta = -0.8}) {
        NetFn.echoes("Input network dataset:");
        UseXfactor.echoes("Use X Factor?");
        xDiscount.echoes("X discount:");
        add(files(NetFn), row(parameters(), column(Method.echoes("Method:"), IncludeDiagnostics, FavorHoles)),
            UseXfactor, xDiscount);
        NetFn.hint(
            "Input network. May be valued. Use negative values for negative ties. Zeros indicate absence of tie. ");
        UseXfactor.set_visible(false);
        // The field is hidden, but report_smith() still reads its number as the factor on x.
        xDiscount.set_visible(false);
        require(NetFn);
        OutputFn.follow(NetFn, "-PII");
        // A change of method has to refresh the same controls as opening the form does.
        Method.on_change([this] { activate(); });
    }

private:
    bool simple() const { return Method.index() == 0; }

    // Both boxes belong to the simple method. A hidden IncludeDiagnostics is still read by
    // report_smith(), which therefore has to supply partial scores of the right size.
    void activate() override {
        IncludeDiagnostics.set_visible(simple());
        FavorHoles.set_visible(simple());
    }

    void run() override {
        logfile log("Political Independence Index (PII)");
        ui::echo(log, NetFn);
        echo_options(log, "Beta disattenuation:");
        ui::echo(log, Method);
        if (!simple()) {
            ui::echo(log, UseXfactor, xDiscount);
        }
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) {
        tsmat values = load_network(NetFn);
        // Both methods rely on symmetry: the simple one halves a sum over both arcs of a tie, and
        // the other reads only the cells below the diagonal.
        if (!IsSymmetric(values)) return refuse("Network must be undirected.");
        // Built before the discount: with a discount of 0, ties between groups lose their value
        // but still serve as steps on the paths.
        const Graph ties = signed_ties(values);
        apply_outgroup_discount(values);
        log.lf();
        simple() ? report_simple(log, ties, values) : report_smith(log, ties, values);
    }

    void report_simple(Log& log, const Graph& ties, const tsmat& values) const {
        // The partials stay an empty cube unless diagnostics are checked, which is the same
        // condition under which save_and_print() uses them.
        SimpleIndex index =
            simple_independence(ties, values, attenuation(ties),
                                {.favor_holes = FavorHoles.checked(), .partials = IncludeDiagnostics.checked()});
        tsmat table;
        appendcol(table, "PII", index.scores);
        save_and_print(log, values.rdvn, std::move(table), std::move(index.partials));
    }

    void report_smith(Log& log, const Graph& ties, const tsmat& values) const {
        // The largest degree counts ties of both signs, as the graph does not tell them apart. The
        // x found here is logged because it depends on the network as well as on beta.
        const double x = smith_exponent(ties, attenuation(ties).beta, xDiscount.real());
        log.put("Value of x: " + FloatToStrDecimals(x, 5));
        const SmithIndex index = smith_independence(ties, values, attenuation(ties), x);
        tsmat table;
        appendcol(table, "PII", index.scores);
        appendcol(table, "Positives", index.positives);
        appendcol(table, "Negatives", index.negatives);
        const int side = IncludeDiagnostics.checked() ? ties.n() : 0;  // this method has no partial scores but zeros
        save_and_print(log, values.rdvn, std::move(table), tsmat3(side, side, side));
    }

    ui::InputDataset NetFn{"NetFn", "Signed Adjacency Matrix:"};
    ui::RadioGroup Method{"Method", "Method", {"Simple", "Smith et al"}, 1};
    ui::CheckBox FavorHoles{"FavorHoles", "Favor holes:"};
    ui::CheckBox UseXfactor{"UseXfactor", "Use X Factor:", true};
    ui::Edit xDiscount{"xDiscount", "x discount:", "1.0"};
};

// Scores the values of the positive network only. Negative ties shape the distances, and a node
// with nothing but negative ties still gets a score instead of a missing one. With the fallback
// beta of 0 the weights are 1, 0, 0 and so on, so a node's score comes from its own positive ties
// alone.
class TPli2 final : public IndependenceForm {
public:
    TPli2()
        : IndependenceForm({.caption = " PLI 2.0",
                            .attribute_label = "Attribute Dataset",
                            .output = "LBK",
                            .beta_label = "Alpha:",
                            .diagnostics_label = "Include diagnostics:",
                            .default_beta = 0}) {
        PosFn.echoes("Positive network dataset:");
        NegFn.echoes("Negative network dataset:");
        add(files(PosFn, NegFn), row(parameters(), column(Method, IncludeDiagnostics)));
        require(PosFn);
        IncludeDiagnostics.set_checked(true);
        OutputFn.follow(PosFn, "-LBK");
        // A new negative network resets the output name, but the name still derives from the
        // positive one.
        NegFn.on_change([this] { OutputFn.set_text(BaseFileName(PosFn.text()) + "-LBK"); });
    }

private:
    void run() override {
        logfile log("LBK Power");
        ui::echo(log, PosFn, NegFn);
        echo_options(log, "Alpha disattenuation:");
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) {
        // The diagnostics hold a cell for each triple of nodes: a network too large for them is refused from its
        // header, before either network is loaded.
        const int n = load_header(PosFn.text()).nr();
        // The header of the negative network is read only if the cube is too large. If the sizes
        // differ, this check is passed over and the refusals below give the reason instead.
        if (IncludeDiagnostics.checked() && !holdable(n, n, n) && load_header(NegFn.text()).nr() == n) {
            log.lf();
            require_holdable(n, n, n);
        }
        tsmat positive = load_network(PosFn);
        const tsmat negative = load_network(NegFn);
        if (!IsSymmetric(positive)) return refuse("Positive tie network must be undirected.");
        if (!IsSymmetric(negative)) return refuse("Negative tie network must be undirected.");
        // Has to come before signed_ties(), which pairs the cells of the two matrices one by one.
        if (positive.nr() != negative.nr()) return refuse("Positive and negative networks must be the same size.");
        // The function works on its own copy of the positive matrix, so the signed values are
        // still there for the discount and the scores.
        const Graph ties = signed_ties(positive, negative);
        // The negative matrix needs no discount, since its values are not summed.
        apply_outgroup_discount(positive);
        log.lf();
        SimpleIndex index =
            simple_independence(ties, positive, attenuation(ties), {.partials = IncludeDiagnostics.checked()});
        tsmat table;
        appendcol(table, "PLI", index.scores);
        save_and_print(log, positive.rdvn, std::move(table), std::move(index.partials));
    }

    ui::InputDataset PosFn{"PosFn", "Positive Tie Network: (may be weighted)"};
    ui::InputDataset NegFn{"NegFn", "Negative Tie Network: (may be weighted)"};
    ui::RadioGroup Method{"Method", "Method", {"Points"}};
};

}  // namespace

void ShowPli2() { ui::show<TPli2>(); }
void ShowPoliticalIndependence() { ui::show<TMorvantiPower>(); }

}  // namespace kovalt
