/*
 * Reports how transitive each matrix of a square dataset is, under a definition of transitivity
 * picked by keyword. The run step logs the choices, then the analysis takes the matrices in turn
 * and gets the triple counts of each from count_transitive_triples. It prints them with the
 * percentages they allow and keeps one figure for each matrix in a summary, which is saved and
 * printed after the loop.
 */
#include <array>

#include "analysis/cohesion/triads/commands.h"
#include "analysis/cohesion/triads/transitivity_by_type.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "core/matrix_tests.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

struct TypeName {
    TransitivityType type;
    std::string_view name;
};

// Strong and Stochastic share their first two letters, so their keywords need three to tell them
// apart.
const std::vector<Keyword<TypeName>> type_keywords{
    {"a", {TransitivityType::adjacency, "ADJACENCY"}},
    {"str", {TransitivityType::strong, "STRONG"}},
    {"w", {TransitivityType::weak, "WEAK"}},
    {"e", {TransitivityType::euclidean, "EUCLIDEAN"}},
    {"sto|p", {TransitivityType::stochastic, "STOCHASTIC"}},
};

// The denominator must be above 0, which each caller tests first. For 3 of 8 the value is 100 * 3
// / 8 = 37.5, written with two decimals.
std::string percent(double numerator, double denominator) {
    return FloatToStrDecimals(100 * numerator / denominator, 2) + "%";
}

class TTransitDlg final : public ui::Dialog {
public:
    TTransitDlg() : Dialog("Transitivity", 4340) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Browse files"), Output.hint("Browse files"), TransType, MinStrong, MinWeak);
        Output.notes_saved("\nTransitivity results saved as dataset ");
        TransType.on_change([this] { offer_thresholds(); });
        TransType.on_activate([this] { offer_thresholds(); });
        // A threshold that does not convert is said, and the one shown before stays.
        for (ui::Edit* threshold : {&MinStrong, &MinWeak}) keep_unless_real(*threshold, StrToFloatChecked);
    }

private:
    // When the text gives no type, the unknown type goes on to the count. There every complete
    // triple is counted but none is a two-path, so the percentages based on two-paths or legs are
    // left out and the share of all triples is 0.
    TypeName type() const { return TransType.read().value_or(TypeName{TransitivityType::unknown, "UNKNOWN"}); }
    double threshold(const ui::Edit& edit) const { return StrToFloatOrMissing(edit.text()); }

    void offer_thresholds() {
        const bool weak = TransType.text() == "Weak";
        MinStrong.set_enabled(weak);
        MinWeak.set_enabled(weak);
    }

    void run() override {
        const TypeName chosen = type();
        logfile log("Transitivity");
        log.putstr("Type of transitivity:     ", chosen.name);
        if (chosen.type == TransitivityType::weak) {
            log.putstr("Min value of strong tie:  ", FloatToStrPad(threshold(MinStrong), 0, 7));
            log.putstr("Min value of weak tie:    ", FloatToStrPad(threshold(MinWeak), 0, 7));
        }
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log, chosen.type); });
    }

    void analyse(Log& log, TransitivityType type) const {
        auto network = open_square<smatrix>(InputFn.text());
        const int m = network.nm();
        smatrix summary(m, 1);
        summary.cdvn.append("Transitivity");
        summary.rdvn = network.mdvn;
        summary.title = "Network Transitivity";
        if (m > 1) log.put("NOTE: A summary table is printed at the end.\n");
        // The body hands over network itself, without k, so it relies on matrices() to make matrix
        // k the current one.
        for (const int k : network.matrices()) {
            if (m > 1) {
                const std::string label = network.mdvn.labelget(k);
                // "Relation: " has ten characters, so the dashes run under the whole heading.
                log.println("Relation: {}\n{}\n", label, std::string(label.size() + 10, '-'));
            }
            // Both thresholds are passed whatever the type, but only the weak type reads them.
            const TripleCounts c = count_transitive_triples(network, type, threshold(MinStrong), threshold(MinWeak));
            const bool adjacency = type == TransitivityType::adjacency;
            // Under adjacency any two positive cells of the three make two legs: i-->j and i-->k
            // without j-->k has two legs but is no two-path. The other types have no such count of
            // their own and reuse the two-paths and transitive triples, so for them the two
            // transitivity percentages below agree.
            const std::int64_t two_legs = adjacency ? c.two_legs : c.two_paths;
            const std::int64_t three_legs = adjacency ? c.three_legs : c.transitive;
            log.println("Number of non-vacuous transitive ordered triples: {}", c.transitive);
            log.println("Number of triples of all kinds: {}", c.triples);
            log.println("Number of triples in which i-->j and j-->k: {}", c.two_paths);
            log.println("Number of triangles with at least 2 legs: {}", two_legs);
            log.println("Number of triangles with 3 legs: {}\n", three_legs);
            const auto t = static_cast<double>(c.transitive);
            if (c.triples > 0) log.println("Percentage of all ordered triples: {}", percent(t, c.triples));
            if (c.two_paths > 0) {
                log.println("Transitivity: % of ordered triples in which i-->j and j-->k that are transitive: {}",
                            percent(t, c.two_paths));
            }
            if (two_legs > 0) {
                log.println("Transitivity: % of triangles with at least 2 legs that have 3 legs: {}",
                            percent(three_legs, two_legs));
            }
            // A matrix with fewer than three nodes, or with a missing cell in every triple, has no
            // triples and gets a missing value instead of a division by zero.
            summary(k, 1) = static_cast<float>(c.triples > 0 ? t / c.triples : missing);
            log.lf(2);
            if (IsSymmetric(network) && two_legs > 0) {
                log.put("UNDIRECTED GRAPHS:\n");
                // Three nodes form six ordered triples. In a symmetric matrix under adjacency all
                // six have the same number of legs, so one closed triangle adds 6 to three_legs
                // and is reported here as 1.
                log.println("No. of triples with all 3 legs: {}", three_legs / 6);
                log.println("No. of triples with at least 2 legs: {}", two_legs / 6);
                log.println("Transitivity: {}\n", percent(three_legs, two_legs));
                // Replaces the share of all triples stored above with the percentage just printed,
                // so this assignment has to come after that one.
                summary(k, 1) = static_cast<float>(100.0 * three_legs / two_legs);
            }
        }
        summary.save(Output.text());
        DisplayOldMatrix(log, summary);
        Output.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Transitivity"};
    ui::KeywordCombo<TypeName> TransType{"TransType",
                                         "Type of transitivity:",
                                         {"Adjacency", "Strong", "Weak", "Euclidean", "Stochastic"},
                                         "Adjacency",
                                         type_keywords};
    // Ordinary tie values stay below this default, so the weak type finds no two-paths until a
    // lower minimum is entered.
    ui::Edit MinStrong{"MinStrong", "Min value of Strong tie:", "1E38"};
    ui::Edit MinWeak{"MinWeak", "Min value of Weak tie:", "0.0000010"};
};

}  // namespace

void RunTransitivity() { ui::show<TTransitDlg>(); }

}  // namespace kovalt
