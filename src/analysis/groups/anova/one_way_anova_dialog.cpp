/*
 * Asks for a dependent and an independent variable, a number of permutations and a seed, then
 * writes an analysis of variance table to a log. The fields hold plain text until run() reads
 * them: first the two numbers, then the variables. The independent variable is renumbered into
 * group codes before both columns go to one_way_anova, and its result goes straight to the table
 * printer.
 */
#include "analysis/groups/anova/commands.h"
#include "analysis/groups/anova/one_way_anova.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

std::string right(std::string_view text) { return PadLeft(text, 15); }
std::string number(double x, int decimals) { return FloatToStrPad(x, 15, decimals); }

void PrintAnovaTable(Log& log, const OneWayAnova& anova) {
    log.lf();
    log.put("        ANALYSIS OF VARIANCE");
    log.lf();
    log.put(right("Source") + right("DF") + right("SSQ") + right("F-Statistic") + right("Significance"));
    // Fourteen signs in a column of 15 leave a gap of one space between the rules.
    const std::string rule = right(std::string(14, '='));
    log.put(rule + rule + rule + rule + rule);
    log.put(right("Treatment") + right(std::to_string(anova.df_between)) + number(anova.ssb, 2) + number(anova.f, 4) +
            number(anova.significance, 4));
    log.put(right("Error") + right(std::to_string(anova.df_within)) + number(anova.ssw, 2));
    log.put(right("Total") + right(std::to_string(anova.df_total)) + number(anova.sst, 2));
    log.lf();
    // The share of the total that lies between groups: ssb 4 of sst 5 gives 0.8. A total this
    // close to zero would make the ratio meaningless, so the line is left out.
    if (anova.sst > 1e-7) log.put("R-Square/Eta-Square: " + FloatToStrDecimals(anova.ssb / anova.sst, 3));
    log.lf();
}

class TAnovaDialog final : public ui::Dialog {
public:
    TAnovaDialog() : Dialog("Anova", 3150) {
        InputY.echoes("Dependent variable: ");
        InputX.echoes("Independent variable: ");
        add(InputY.button("SpeedButton2"), InputX.button("SpeedButton3"), NoPerms, RSeed);
        ask_again_after_error();
    }

private:
    /// Each showing asks for the dependent variable afresh, as a column of a dataset still to be named.
    void activate() override { InputY.set_text(" COL 1"); }

    /// The command names no dataset to go on with.
    void closed() override { settings.LastDataset.clear(); }

    void run() override {
        // A number that cannot be read ends the command after its message, as Cancel would.
        const std::optional<int> permutations = StrToSmallintChecked(NoPerms.text());
        if (!permutations) return;
        const std::optional<int> seed = StrToSmallintChecked(RSeed.text());
        if (!seed) return;

        // The log is opened after both numbers have been read, so an unreadable one leaves no log
        // begun.
        logfile log("TOOLS>STATISTICS>ANOVA");
        ui::echo(log, InputY, InputX);
        log.putstr("# of permutations:", *permutations);
        log.putstr("Random seed:", *seed);
        log.lf();

        const systemrng generator(*seed, system_generator);
        const tivec x = ParseValueList<int>(InputX.text(), 1000);
        // The values of x may be any integers, but one_way_anova uses its groups as indices, so it
        // gets the codes and their count k instead.
        const Renumbering<int> groups = simplerenumber(x);
        const tsvec y = ParseDatasetVector<float>(InputY.text());
        // one_way_anova looks up a group for each case of y, so a shorter x would be read past its
        // end.
        if (x.n() != y.n()) {
            throw Error(
                fmt::format("ERROR: {} and {} do not have the same number of cases.", InputX.text(), InputY.text()));
        }
        // The lambda limits the waiting notice to the calculation: it is gone before the table is
        // printed, and also if an Error is thrown. The observed order counts as one of the
        // permutations asked for, so 5000 draws 4999 and the significance is a multiple of 1/5000.
        const OneWayAnova anova = [&] {
            const Waiting waiting("Calculating ... ");
            return one_way_anova(y, groups.codes, groups.k(), *permutations - 1, generator);
        }();
        PrintAnovaTable(log, anova);
        log.browse();
    }

    ui::BrowseEdit InputY{"InputY", "Dependent (Y) variable:", {}, ui::BrowseDatasetColumn(" Col 1")};
    ui::BrowseEdit InputX{"InputX", "Independent (X) variable:", {}, ui::BrowseDatasetColumn(" Col 1")};
    ui::Edit NoPerms{"NoPerms", "Number of random permutations:", "5000"};
    ui::SeedEdit RSeed{"RSeed", "Random number seed:", 32000};
};

}  // namespace

void RunAnova() { ui::show<TAnovaDialog>(); }

}  // namespace kovalt
