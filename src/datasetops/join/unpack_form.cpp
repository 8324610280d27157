/*
 * Saves chosen matrices of one dataset as datasets of their own. Choosing an input refills the
 * checklist and the prefix; a run collects the checked matrices, makes their output names and then
 * passes once through the input, saving each chosen matrix as it comes by. The checklist and the
 * file are linked by position alone, so the list must be the one filled from the current input.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "datasetops/join/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TUnpack final : public ui::Form {
public:
    TUnpack() : Form("  Unpack", 3105) {
        add(group("Parameters", InputFn, row(Matrices, column(AllBtn, NoneBtn)), Prefix));
        InputFn.on_change([this] {
            // Replaces a prefix typed earlier too: an input with the base name camp gives camp-.
            Prefix.set_text(BaseFileName(InputFn.text()) + "-");
            filluplist();
        });
        AllBtn.on_click([this] { Matrices.set_all_checked(true); });
        NoneBtn.on_click([this] { Matrices.set_all_checked(false); });
    }

private:
    // Reads the header alone, as the labels are all it needs. Without a header file the items stay
    // as they were; in both cases everything ends up checked.
    void filluplist() {
        if (HeaderFileExists(InputFn.text())) {
            const tsmat header = load_header(InputFn.text());
            ui::Texts labels;
            for (int k = 1; k <= header.nm(); ++k) labels.push_back(header.mdvn.labelget(k));
            Matrices.set_items(labels);
        }
        Matrices.set_all_checked(true);
    }

    void run() override {
        tlogfile log("Unpack", standard_footer);
        log.report([&] { unpack(log); }, AfterFailure::show);
    }

    void unpack(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        const tstrvec labels = m.mdvn;
        std::vector<int> chosen;
        std::vector<std::string> chosen_labels;
        for (int k = 1; k <= m.nm(); ++k) {
            // Matrices count from 1 and checklist items from 0.
            if (!Matrices.checked(k - 1)) continue;
            // Filled in ascending order, which the single pass below relies on. An index into
            // chosen also serves chosen_labels and outputs.
            chosen.push_back(k);
            chosen_labels.push_back(labels.labelget(k));
        }
        const std::vector<std::string> outputs = names_from_labels(Prefix.text(), chosen_labels, chosen);
        std::size_t next = 0;
        for (const int k : m.matrices()) {
            checkpoint(k, m.nm());
            // With matrices 2 and 4 chosen, 1 and 3 are passed over, and after 4 next equals the
            // size and the rest is skipped. The size test must come first, as it guards the index.
            if (next == chosen.size() || chosen[next] != k) continue;
            tsmat single = m;
            // The copy still announces all matrices of the input with their labels, so both are
            // cut down to the one saved. Changing m itself would disturb the pass.
            single.setnm(1);
            single.mdvn = tstrvec(std::vector<std::string>{chosen_labels[next]});
            save_dataset(whole_dataset_name(outputs[next]), single);
            log.putfn("Created dataset", outputs[next]);
            ++next;
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset containing multiple matrices:"};
    ui::CheckList Matrices{"Matrices", "Which matrices to extract:"};
    ui::Button AllBtn{"AllBtn", "All"};
    ui::Button NoneBtn{"NoneBtn", "None"};
    ui::Edit Prefix{"Prefix", "Prefix for output files:"};
};

}  // namespace

void ShowUnpack() { ui::show<TUnpack>(); }

}  // namespace kovalt
