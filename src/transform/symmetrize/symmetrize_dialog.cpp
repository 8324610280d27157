/*
 * Runs the dialog that symmetrizes every matrix of a square dataset and writes the results to a
 * new one. The method and the treatment of missing cells are kept as text in editable boxes and
 * are interpreted anew whenever they are needed, with an exception for text that is not
 * recognized. For each matrix the run reports density and symmetry as they were, symmetrizes in
 * place, appends the result to the output and prints it.
 */
#include "base/keywords.h"
#include "base/strings.h"
#include "core/cell_total.h"
#include "dataset/input_checks.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/symmetrize/commands.h"
#include "transform/symmetrize/symmetrize.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view suffix = "-Sym";
constexpr std::string_view choose_present = "Choose non-missing value";
constexpr std::string_view both_missing = "Both missing";

/// The last method is reached only by typing.
ui::Texts listed_methods() {
    using enum SymmetrizeMethod;
    ui::Texts names;
    // This is the order shown in the box. It need not follow the enum, and here <= comes before <,
    // because a choice is read back by its text and not by its position.
    for (const SymmetrizeMethod method :
         {maximum, minimum, average, sum, difference, product, division, lower_half, upper_half, upper_greater,
          upper_greater_or_equal, upper_equal, upper_less_or_equal, upper_less})
        names.emplace_back(name_of(method));
    return names;
}

// The mean of the cells off the diagonal, so with valued data it is an average value and can
// exceed 1.
std::string density_of(const tsmat& m) { return FloatToStr(cell_total(m, Diagonal::excluded).mean()); }

// Without a complete pair both shares are missing and only the heading is printed. If all complete
// pairs hold zeros, the symmetric share is 1, printed as 100.00%, while the reciprocated one is
// missing and left out.
void print_prior_state(Log& log, const std::string& density, const PairShares& shares) {
    log.put("\nPrior to symmetrizing...");
    if (!is_missing(shares.symmetric)) {
        log.println("  Density of the input matrix: {}", density);
        log.println("  Percentage of symmetric pairs was: {:.2f}%", 100 * shares.symmetric);
        log.put("  Calculated as the proportion of times x(i,j) = x(j,i)");
    }
    if (!is_missing(shares.reciprocated)) {
        log.println("  Percentage of reciprocated ties: {:.2f}%", 100 * shares.reciprocated);
        log.put("  Calculated as |x->y AND x<-y|/|x->y OR x<-y|");
    }
    log.lf();
}

class TSymmetrizeDlg final : public ui::Dialog {
public:
    TSymmetrizeDlg() : Dialog("Symmetrize", 2060) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, SymMethod, MissMethStr, Output);
        Output.follow(InputFn, suffix, ui::Stem::with_folder);
        Output.notes_saved("Symmetrized matrix saved as dataset ", SavedAs::path_column);
        propose(InputFn, Output);
    }

private:
    void activate() override {
        Output.set_text(StripExtension(InputFn.text()) + std::string(suffix));
        // Replaces an abbreviation by the full name, so that "dif" becomes "Difference". Unknown
        // text makes method() throw, and the box keeps what was typed.
        SymMethod.set_text(name_of(method()));
        MissMethStr.set_text(missing_partner() == MissingPartner::takes_other_value ? choose_present : both_missing);
    }

    void validate() override {
        // The results are not used: both calls are made for the exception they throw on unknown
        // text.
        method();
        missing_partner();
    }

    SymmetrizeMethod method() const {
        if (const auto found = find_symmetrize_method(SymMethod.text())) return *found;
        throw Error("ERROR: Unknown symmetrizing method: " + SymMethod.text());
    }

    MissingPartner missing_partner() const {
        if (MatchKeywords(MissMethStr.text(), "C|N")) return MissingPartner::takes_other_value;
        if (MatchKeywords(MissMethStr.text(), "B|M")) return MissingPartner::makes_both_missing;
        throw Error("ERROR: Unknown way to handle missing values: " + MissMethStr.text());
    }

    void run() override {
        logfile log("Symmetrize");
        log.putstr("Method: ", name_of(method()));
        ui::echo(log, InputFn);
        log.lf();

        tsmatds m = open_square(InputFn.text());
        m.mdvn.prefix = "Matrix ";
        DatasetWriter writer(Output.text());
        // Each step of the loop leaves matrix k in m, where it is changed in place and then
        // appended.
        for (const int k : m.matrices()) {
            checkpoint(k, m.nm());
            symmetrize_and_report(log, m, m.mdvn.labelget(k));
            writer.append(m);
        }
        writer.finish();
        // Reached only once the output is complete; an exception before this point leaves the last
        // dataset as it was.
        settings.LastDataset = Output.text();
        Output.saved(log);
        log.browse();
    }

    void symmetrize_and_report(Log& log, tsmat& m, const std::string& label) const {
        log.println("{0}\n{1}\n{0}", DashLine(80), label);
        // Has to be taken first, because SymmetrizePairs overwrites m in the next statement. The
        // same function, called again at the end, then gives the new density.
        const std::string density_before = density_of(m);
        print_prior_state(log, density_before, SymmetrizePairs(m, method(), missing_partner()));
        print_unless_large(log, m, {Measured::nodes}, {}, [&] { DisplayMatrix(log, m, {.w = 0, .tit = label}); });
        log.println("Density of the symmetrized matrix: {}\n", density_of(m));
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Symmetrize"};
    ui::EditableComboBox SymMethod{"SymMethod", "Symmetrizing method:", listed_methods(), "Maximum"};
    ui::EditableComboBox MissMethStr{
        "MissMethStr", "Handle missing:", {std::string(both_missing), "Choose the nonmissing value"}, choose_present};
};

}  // namespace

void RunSymmetrize() { ui::show<TSymmetrizeDlg>(); }

}  // namespace kovalt
