/*
 * Asks for the input and the settings of the older closeness methods and hands them to one of five
 * reports. The position of the method picks the report from an array, and the values travel in one
 * OlderClosenessRequest. Two of the commands use a remembered dialog and skip the questions if it
 * already has an input.
 */
#include <array>

#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/closeness/older_closeness_report.h"
#include "base/number_text.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

// In the order of the dialog's lists.

enum class Method { geodesic, reciprocal, reversed, all_paths, all_trails };

// The element type picks the overloads that take a request, as commands.h declares functions
// without arguments under two of these names. The entries must keep the order of Method, whose
// value is the index.
constexpr std::array<void (*)(const OlderClosenessRequest&), 5> reports{RunGeodesicCloseness, RunReciprocalCloseness,
                                                                        RunReversedDistanceCloseness,
                                                                        RunAllPathsCloseness, RunAllTrailsCloseness};

// One rule for each item of MissingMethod, in the same order.
constexpr std::array undefined_rules{UndefinedDistance::node_count, UndefinedDistance::maximum_plus_one,
                                     UndefinedDistance::zero};

class OlderClosenessDialog final : public ui::Taskparamkvform {
public:
    OlderClosenessDialog() : Taskparamkvform("Closeness Centrality", "Closeness", 4140) {
        add(parameters(MethodFrm.hint("Method: What kind of paths to count"), gradient), MissingMethod);
        Outputfn.follow(Inputfn, "-clo");
        propose(Inputfn);
        // Only the geodesic report reads the rule for undefined distances, so the list is open for
        // that method alone.
        MethodFrm.on_change([this] { MissingMethod.set_enabled(MethodFrm.as<Method>() == Method::geodesic); });
    }

    /// Runs a method on the values last accepted. Before there are any, it asks for them.
    void rerun(Method method) {
        // With an input at hand, the method passed in is used and the list keeps its own
        // selection. Otherwise the list is set to that method first, because run() takes the
        // method from there.
        if (!Inputfn.empty()) return report(method);
        MethodFrm.set_index(static_cast<int>(method));
        show();
    }

private:
    // A gradient that cannot be read falls back to 1, here as in report(), so the text shown
    // agrees with the value used.
    void activate() override { gradient.set_text(FloatToStr(gradient.real_or(1))); }
    void run() override { report(MethodFrm.as<Method>()); }

    void report(Method method) const {
        // The rule and the gradient are filled in for each method, and a report ignores what it
        // has no use for. The request is a temporary that lives until the report returns, which
        // Report needs, as it keeps a reference to it.
        reports.at(static_cast<int>(method))({.input = Inputfn.text(),
                                              .output = Outputfn.text(),
                                              .undefined = undefined_rules.at(MissingMethod.as<int>()),
                                              .gradient = gradient.real_or(1)});
    }

    ui::ComboBox MethodFrm{"MethodFrm", "Type:",
                           ui::items_for<Method>("Sum of geodesic distances (Halden)", "Sum of reciprocal distances",
                                                 "Avg of reversed distances (Valente-Foreman)",
                                                 "Sum of lengths of all paths", "Sum of lengths of all trails")};
    ui::Edit gradient{"gradient", "Gradient:", "1"};
    ui::RadioGroup MissingMethod{
        "MissingMethod",
        "Value to assign undefined distances:",
        {"N (number of nodes)", "Max observed distance plus 1", "Zero (within components only)"}};
};

}  // namespace

void RunAllPathsCloseness() { ui::remembered<OlderClosenessDialog>().rerun(Method::all_paths); }
void RunClosenessOld() { ui::show<OlderClosenessDialog>(); }
void RunGeodesicCloseness() { ui::remembered<OlderClosenessDialog>().rerun(Method::geodesic); }

}  // namespace kovalt
