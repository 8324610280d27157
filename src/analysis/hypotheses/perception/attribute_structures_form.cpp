/*
 * Loads a stack of views, settles which respondent's matrix holds each person's own view, and
 * reports how well the others agree with it. The order of the steps is fixed: the mapping yields
 * the true matrix, both accuracy measures need that matrix, and the overall one needs the mapping
 * as well, to leave out own views. Each result is saved and then shown before the next is
 * computed.
 */
#include "analysis/hypotheses/perception/attribute_structures.h"
#include "analysis/hypotheses/perception/commands.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order has to follow the captions of MatchMethod, because the values are cast to and from the
// index of the chosen item.
enum class Matching { position, name };

class TCas final : public ui::Form {
public:
    TCas() : Form("  Cogntive Attribute Structure") {
        InputFn.echoes("Input Cognitive dataset:");
        add(ui::group("Files", InputFn.button("SpeedButton1"),
                      OutputFn.button("SpeedButton2").echoes("Output true matrix:"),
                      DyadicAccFn.button("SpeedButton3").echoes("Output dyadic accuracy:"),
                      OverallAccFn.button("SpeedButton4").echoes("Output overall accuracy:")));
        add(MatchMethod, CaseSensitive);
        // The three output names are derived from the input's name with a suffix each, so they
        // differ from one another: an input cas gives cas-casmat, cas-casdyacc and cas-casovacc in
        // the same folder.
        OutputFn.follow(InputFn, "-casmat", ui::Stem::with_folder);
        DyadicAccFn.follow(InputFn, "-casdyacc", ui::Stem::with_folder);
        OverallAccFn.follow(InputFn, "-casovacc", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("Cognitive Attribute Structures", standard_footer);
        const bool case_sensitive = CaseSensitive.checked();
        ui::echo(log, InputFn);
        log.putstr("Case sensitive label match:", case_sensitive);
        ui::echo(log, OutputFn, DyadicAccFn, OverallAccFn);
        log.lf();
        log.report([&] {
            const tsmat3 views = load_dataset<tsmat3>(InputFn.text());
            const int persons = views.nr();
            // Matching by position takes matrix j as the view of person j, which makes sense only
            // with as many matrices as persons. The control itself is switched, because the loop
            // below reads the method from it again.
            if (persons != views.nm() && MatchMethod.as<Matching>() == Matching::position) {
                log.println(
                    "WARNING: Can't use position method when you have missing matrices. Switching to matching "
                    "by names.");
                MatchMethod.set_index(static_cast<int>(Matching::name));
            }
            // The search by name relies on zeros here: 0 means that no view has been found, and
            // the inner loop runs only while it stands.
            OwnViews own(persons);
            int matched = 0;
            for (int j = 1; j <= persons; ++j) {
                if (MatchMethod.as<Matching>() == Matching::position) {
                    own[j] = j;
                } else {
                    const std::string& person = views.rdvn.labelget(j);
                    // Stops at the first label that matches, so of two matrices with the same
                    // label the lower-numbered one counts. For a person "Ann" and matrices "Bob"
                    // and "ann", the result is 2 when case is ignored and 0 otherwise.
                    for (int i = 1; i <= views.nm() && own[j] == 0; ++i) {
                        const std::string& label = views.mdvn.labelget(i);
                        if (case_sensitive ? label == person : EqualNoCase(label, person)) own[j] = i;
                    }
                }
                matched += own[j] > 0;
            }
            // Unmatched persons are no error: their rows in the true matrix are missing, so they
            // drop out of both accuracy measures.
            if (matched < persons) log.println("Only {} matching matrices found.", matched);

            const tsmat truth = true_values(views, own);
            save_dataset(OutputFn.text(), truth);
            print_unless_large(log, truth, {}, [&] { DisplayMatrix(log, truth, {.w = 0}); });
            const tsmat3 dyadic = dyadic_accuracy(views, truth);
            save_dataset(DyadicAccFn.text(), dyadic);
            log.lf();
            DisplayDataset(log, dyadic, {.w = 8});
            const tsmat overall = overall_accuracy(views, truth, own);
            save_dataset(OverallAccFn.text(), overall);
            log.lf();
            DisplayMatrix(log, overall, {.w = 8});
        });
    }

    ui::InputDataset InputFn{"InputFn", "Input Cognitive Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) \"True\" Dataset:"};
    ui::OutputDataset DyadicAccFn{"DyadicAccFn", "(Output) Dyadic accuracy measures:"};
    ui::OutputDataset OverallAccFn{"OverallAccFn", "(Output) Overall accuracy measures:"};
    ui::RadioGroup MatchMethod{
        "MatchMethod", "Match CSS matrices to nodes by:",
        ui::items_for<Matching>("Position (1st matrix = 1st node, etc)", "Name (matrix label matched to node label)"),
        1};
    ui::CheckBox CaseSensitive{"CaseSensitive", "Case sensitive label match", true};
};

}  // namespace

void ShowCognitiveAttributeStructures() { ui::show<TCas>(); }

}  // namespace kovalt
