/*
 * Runs two forms that describe an ego's alters by an attribute, one for continuous values and one
 * for categories. Both take their file fields, ego network choice, loading and saving from
 * EgoAttributeForm, and add only their own options and the call that computes the measures. Each
 * run logs its choices first, then loads, computes, saves and prints inside report_despite_error.
 * The continuous form works on sparse rows, the categorical one on the full matrix.
 */
#include "analysis/ego/composition/commands.h"
#include "analysis/ego/composition/ego_attribute_form.h"
#include "analysis/ego/composition/ego_composition.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"

namespace kovalt {
namespace {

constexpr std::string_view attribute_length = "Attribute vector must be same size as matrix rows.";

class TEgoNetStrength final : public EgoAttributeForm {
public:
    TEgoNetStrength()
        : EgoAttributeForm("  Ego Network Composition -- Continuous Attributes",
                           "Output Strength Dataset:", "-EgoStrength", attribute_length) {
        add(files(), row(EgoNetType, WeightedTies.echoes("Weighted Ties:")));
        add(group("Filter out alters more than ...", row(FilterAbove.echoes("Filter alters above mean?"), SDabove),
                  row(FilterBelow.echoes("Filter alters below mean?"), SDbelow), row(AndBtn, OrBtn)));
        // A number typed above is copied below, which gives a symmetric band. SDbelow can then be
        // changed alone, as its handler does not write back. Entering a number ticks its filter,
        // but clearing the field does not untick it.
        SDabove.on_change([this] {
            SDbelow.set_text(SDabove.text());
            if (!SDabove.empty()) FilterAbove.set_checked(true);
        });
        SDbelow.on_change([this] {
            if (!SDbelow.empty()) FilterBelow.set_checked(true);
        });
    }

private:
    void run() override {
        // A filter whose number cannot be read is switched off before the log reports it.
        const std::optional<double> above = threshold(FilterAbove, SDabove);
        // Both thresholds must be read before the filters are echoed, because threshold may change
        // the check boxes.
        const std::optional<double> below = threshold(FilterBelow, SDbelow);
        logfile log("Egonet Strength and Heterogeneity");
        put_inputs(log);
        ui::echo(log, WeightedTies, FilterAbove);
        if (above) log.putstr("Use only alters ...", SDabove.text() + " SDs above mean");
        ui::echo(log, FilterBelow);
        if (below) log.putstr("Use only alters ...", SDbelow.text() + " SDs below mean");
        log.putstr("Combine criteria via", AndBtn.checked() ? "AND" : "OR");
        ui::echo(log, OutputFn);
        log.lf();
        log.report_despite_error([&] {
            const SparseInputs inputs = load_sparse_inputs();
            // Item 1 of WeightedTies is "Weight by strengths". An empty above or below means that
            // this bound is not applied.
            const ContinuousComposition options{
                .weighted = WeightedTies.index() == 1, .above = above, .below = below, .both = AndBtn.checked()};
            tsmat results = continuous_composition(inputs.ties, inputs.attribute, options);
            // The sparse rows carry no labels, so those of the input network are put back here.
            results.rdvn = inputs.labels;
            save_and_print(log, results, "Ego Net Composition - Continuous Attribute measures", {.w = 8});
        });
    }

    // Empty when the filter is off or its number cannot be read. In the second case the box is
    // unticked as well, so that the log and the computation agree: a ticked filter with "abc" ends
    // up off and sets no bound.
    static std::optional<double> threshold(ui::CheckBox& filter, const ui::Edit& number) {
        if (!filter.checked()) return std::nullopt;
        const std::optional<double> value = number.try_real();
        if (!value) filter.set_checked(false);
        return value;
    }

    ui::RadioGroup WeightedTies{"WeightedTies", "Valued tie data", {"Ignore tie strengths", "Weight by strengths"}, 1};
    ui::CheckBox FilterAbove{"FilterAbove", "Filter above"};
    ui::CheckBox FilterBelow{"FilterBelow", "Filter below"};
    ui::Edit SDabove{"SDabove", " standard deviations ABOVE the mean"};
    ui::Edit SDbelow{"SDbelow", " standard deviations BELOW the mean"};
    ui::RadioButton AndBtn{"AndBtn", "and"};
    ui::RadioButton OrBtn{"OrBtn", "or", true};
};

class TEgoNetComposition final : public EgoAttributeForm {
public:
    TEgoNetComposition()
        : EgoAttributeForm("Ego Network Composition", "Output Measures Dataset:", "-EgoComposition", attribute_length) {
        add(files(), EgoNetType);
    }

private:
    void run() override {
        logfile log("Egonet Composition");
        put_inputs(log);
        ui::echo(log, OutputFn);
        log.lf();
        log.report_despite_error([&] {
            const Inputs inputs = load_inputs();
            CategoricalComposition results = categorical_composition(inputs.network, inputs.attribute);
            // The table of categories is only shown; the output dataset receives the composition
            // alone.
            displayasmatrix(log, results.categories);
            // categorical_composition leaves the label of the first column, the ego's own value,
            // empty, because it does not know the attribute's name. The form fills it in before
            // saving.
            results.composition.cdvn[1] = attribute.attribute.text();
            save_and_print(log, results.composition, "Ego Net Composition", {.pw = 32000, .w = 0});
        });
    }
};

}  // namespace

void ShowEgonetStrength() { ui::show<TEgoNetStrength>(); }
void ShowEgonetComposition() { ui::show<TEgoNetComposition>(); }

}  // namespace kovalt
