/*
 * Runs the dialog that saves chosen matrices of a dataset as datasets of their own. The selection
 * is turned into an ascending list without repeats, an output name is made for each entry from its
 * label or number, and then the matrices are read in that order and saved. All names are settled
 * before the first file is written, and a failure at either stage shows the message and returns to
 * the form.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/number_lists.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "transform/unpack/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TUnPackDlg final : public ui::Dialog {
public:
    TUnPackDlg() : Dialog("Unpack", 1150) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Enter name of file containing input network."),
            Relations.labels("SpeedMat").hint("Enter list of numbers such as \"1 3 5\" or \"2 to 7\""));
        Relations.labels_button.hint("Select Labels");
        propose(InputFn);
        hand_back(InputFn);
    }

private:
    void run() override {
        // The names of unlabelled relations are built from this text, so the extension has to go
        // first: "net" then gives net-1, net-2.
        InputFn.set_text(StripExtension(InputFn.text()));
        logfile log("Unpack multi-relation dataset");
        ui::echo(log, InputFn);
        log.lf();

        auto input = open_dataset(InputFn.text());
        const datatype stored = input.ds.infile().header().dt;
        if (stored == datatype::nodelistdt) {
            ErrorMessage(
                "Can't unpack datasets of this type. try opening in spreadsheet and resaving, then come back here.");
            ask_again();
            return;
        }
        const int r = input.nm();
        const tstrvec labels = input.mdvn;
        // Indexed by matrix number, hence the extra slot at 0. Marking numbers removes repeats and
        // sorts them: 3 1 3 gives 1 and 3.
        std::vector<char> chosen(r + 1, 0);
        for (const int k : ParseNumberList(Relations.text(), 1, r)) {
            if (k >= 1 && k <= r) chosen[k] = 1;
        }
        tivec relations;
        for (int k = 1; k <= r; ++k) {
            if (chosen[k]) relations.append(k);
        }

        log.println("Creating the following datasets:");
        std::vector<std::string> names;
        if (labels.isempty()) {
            for (const int k : relations) names.push_back(InputFn.text() + "-" + std::to_string(k));
        } else {
            std::vector<std::string> chosen_labels;
            for (const int k : relations) chosen_labels.push_back(labels[k]);
            try {
                names = names_from_labels("", chosen_labels, std::vector<int>(relations.begin(), relations.end()));
            } catch (const FileError& failure) {
                log.browse();
                ErrorMessage(failure.what());
                ask_again();
                return;
            }
        }
        // names was filled by walking relations, and the loop visits the matrices in that same
        // order, so one counter keeps names and matrices in step.
        std::size_t next = 0;
        for (const int k : input.matrices(relations)) {
            const std::string& name = names[next++];
            // A copy, so the single label set on it does not touch the input's own.
            tsmat relation = input;
            relation.mdvn = tstrvec({labels.isempty() ? std::to_string(k) : labels[k]});
            try {
                save_dataset(OutputPath(whole_dataset_name(name)), relation, stored);
            } catch (const FileError& failure) {
                // Stops at the first failure. Datasets saved in earlier rounds stay on disk and
                // are already listed in the log.
                log.println("Unable to save file {}", name);
                log.browse();
                ErrorMessage(failure.what());
                ask_again();
                return;
            }
            log.outfile("    ", name);
        }
        log.lf();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::SelectionEdit Relations{"Relations", "Which relations to unpack:", "All", InputFn, Dimension::matrices};
};

}  // namespace

void RunUnpackOld() { ui::show<TUnPackDlg>(); }

}  // namespace kovalt
