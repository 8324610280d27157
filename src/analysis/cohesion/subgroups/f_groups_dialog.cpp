/*
 * Codes the ties of a square network as absent, weak or strong from a cut-off typed by the user,
 * then lists the groups that strong ties form. The strong level is worked out first, since the
 * coding needs it. The coded matrix and a table of how often each code occurs are printed and
 * saved.
 */
#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/subgroups/f_groups.h"
#include "base/number_text.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Smaller values get more decimals: 150 gets 1, 2.5 gets 2, and 0.25, or exactly 1, gets 5.
std::string strong_value_text(double value) { return FloatToStrPad(value, 0, value > 100 ? 1 : value > 1 ? 2 : 5); }

tsmat frequency_table(const std::array<double, 3>& counts) {
    tsmat table(3, 2);
    table.title = "Distribution of Ties";
    for (const char* label : {"Absent", "Weak", "Strong"}) table.rdvn.append(label);
    table.cdvn.append("Freq");
    table.cdvn.append("Pct (%)");
    const double total = counts[0] + counts[1] + counts[2];
    for (int row = 1; row <= 3; ++row) {
        table(row, 1) = static_cast<float>(counts[row - 1]);
        // Counts of 6, 3 and 1 give 60, 30 and 10 percent. A network of one node, or with nothing
        // but missing cells, has no pairs to count, and its percentages are missing.
        table(row, 2) = static_cast<float>(total > 0 ? counts[row - 1] * 100 / total : missing);
    }
    return table;
}

class TFGroupsDlg final : public ui::Dialog {
public:
    TFGroupsDlg() : Dialog("F-Groups", 4115) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, CutOff.hint("A tie between i and j is considered present if Xij > cutoff."), OutputFn, OutputFreq);
        OutputFn.notes_saved("Matrix of strong, weak and absent ties saved as dataset ");
        OutputFreq.notes_saved("Frequency distribution table saved as dataset ");
        hand_back(InputFn);
        cancel_unless_real(CutOff, StrToFloatChecked);
        ask_again_after_error();
    }

private:
    double cut_off() const { return StrToFloatOrMissing(CutOff.text()); }

    void activate() override { CutOff.set_text(FloatToStrDecimals(cut_off(), 3)); }

    void run() override {
        logfile log("Halden-Granovetter Groups");
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const auto m = load_square<smatrix>(InputFn.text());
        const StrongTies strong = strong_tie_level(m, cut_off());
        if (is_missing(strong.value)) {
            log.put("Matrix does not exhibit g-transitivity. No strong ties.");
        } else {
            log.println("Strong ties have value  {} (level {}).", strong_value_text(strong.value), strong.level);
        }
        TieLevels levels = tie_levels(m, cut_off(), strong.value);
        smatrix codes;
        // The codes are moved out of levels here; only its groups and counts may be read from this
        // point on.
        codes = std::move(levels.codes);
        codes.title = "Levels of Ties Among Actors";
        codes.mdvn = {};
        codes.save(OutputFn.text());

        log.lf();
        const Components& groups = levels.groups;
        // Fewer groups than nodes means that at least one group has two members, as when 5 nodes
        // fall into 4 groups.
        if (groups.count < m.nr()) log.put("GROUPS WITH 2 OR MORE MEMBERS:");
        tivec sizes(groups.count);
        for (const int group : groups.label) ++sizes[group];
        for (int group = 1; group <= groups.count; ++group) {
            // Groups keep their numbers, so the list can have gaps: sizes 1, 3, 1 and 2 print as
            // groups 2 and 4.
            if (sizes[group] < 2) continue;
            std::string members;
            for (int node = 1; node <= m.nr(); ++node) {
                if (groups.label[node] == group) members += ' ' + m.cdvn.labelget(node);
            }
            log.println("\nGroup {}:\n{}", group, members);
        }
        log.lf();
        DisplayOldMatrix(log, codes, {.w = 2, .d = 0});
        tsmat frequencies = frequency_table(levels.counts);
        displayasmatrix(log, frequencies);
        save_dataset(OutputFreq.text(), frequencies);
        OutputFn.saved(log);
        OutputFreq.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit CutOff{"CutOff", "Cut-off values for absent ties:", "0"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset (Granovetter):", "FGroup"};
    ui::OutputDataset OutputFreq{"OutputFreq", "Output frequencies dataset:", "TIES"};
};

}  // namespace

void RunFGroups() { ui::show<TFGroupsDlg>(); }

}  // namespace kovalt
