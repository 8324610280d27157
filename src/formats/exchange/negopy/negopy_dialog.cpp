/*
 * Imports a link file and a file of names as one dataset of several matrices, and reports them in
 * a log. run() checks the number of relations, reads the names and then the links, writes the
 * dataset and lists the matrices last. Matrix 0 is the overall network and matrix k is relation k,
 * an order that the dataset's labels and the listing share.
 */
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/negopy/commands.h"
#include "formats/exchange/negopy/negopy_files.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr int most_relations = 25;
const ui::FilePicker negopy_files{.filter = "Negopy files|*.dat;*.nam|All files|*.*", .default_extension = ".dat"};

class TImportNegopyDlg final : public ui::Dialog {
public:
    TImportNegopyDlg() : Dialog("Import Negopy File") {
        add(InputFn.button("SpeedButton1").hint("File containing data to be imported."),
            Inputlfn.button("InputlfnSpeedButton").hint("File containing data to be imported."), Nrelstr,
            OutputFn.button("OutputFnSpeedButton").hint("File to contain converted data."));
        for (ui::BrowseEdit* edit : std::initializer_list<ui::BrowseEdit*>{&InputFn, &Inputlfn, &OutputFn})
            edit->browse_button.hint("Browse files");
        HelpBtn.set_visible(false);
        // Both names are proposed from the link file: the output keeps its folder, and the name
        // file gets the extension .nam.
        OutputFn.follow(InputFn, "", ui::Stem::with_folder);
        Inputlfn.follow(InputFn, ".nam");
        cancel_unless_integer(Nrelstr, StrToIntChecked);
    }

private:
    void run() override {
        logfile log("Import Negopy File");
        log.putstr("Link file:", InputFn.text());
        log.putstr("Name file:", Inputlfn.text());
        log.putstr("Number of relations:", Nrelstr.text());
        log.putstr("Output dataset:", OutputFn.text());
        log.lf();

        const int relations = Nrelstr.integer();
        // Both limits are tested before either file is opened. A count of 0 passes.
        if (relations > most_relations) throw Error("This procedure can only handle up to 25 relations.");
        if (relations < 0) throw Error("The number of relations cannot be negative.");
        // The names have to be read first, because their number tells ReadNegopyLinks how many
        // nodes there are.
        const tstrvec names = ReadNegopyNames(TextReader(Inputlfn.text()).rest(), Inputlfn.text(), relations);
        NegopyLinks links = ReadNegopyLinks(TextReader(InputFn.text()).rest(), InputFn.text(), names.n(), relations);
        for (const std::string& note : links.notes) log.put(note);
        log.lf();

        DatasetWriter writer(OutputFn.text(), older_conventions());
        for (std::size_t k = 0; k < links.matrices.size(); ++k) {
            tsmat& m = links.matrices[k];
            // The nodes are both senders and receivers, so rows and columns share one set of
            // names.
            m.rdvn = m.cdvn = names;
            writer.append(m, k == 0 ? "Overall" : fmt::format("Relation #{}", k));
        }
        writer.finish();
        // Set only once the dataset is finished, so an import that throws earlier leaves the last
        // dataset as it was.
        settings.LastDataset = OutputFn.text();

        const DisplayTest large{Measured::rows_or_columns, AtLimit::is_large};
        for (std::size_t k = 0; k < links.matrices.size(); ++k) {
            if (k > 0) log.lf();
            log.put(k == 0 ? "Overall" : fmt::format("Relation #{}", k));
            const tdisplayoptions options = k == 0 ? tdisplayoptions{.w = 3, .d = 0} : tdisplayoptions{.w = 0};
            // A matrix too large to display is replaced by the message in the log only; the
            // dataset already holds it in full.
            print_unless_large(log, links.matrices[k], large, "Display suppressed due to size.",
                               [&] { display(log, links.matrices[k], options); });
        }
        log.browse();
    }

    ui::InputFile InputFn{"InputFn", "Input link file:", ".dat", negopy_files};
    ui::InputFile Inputlfn{"Inputlfn", "Input label file:", "", negopy_files};
    ui::Edit Nrelstr{"Nrelstr", "# of relations:", "1"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
};

}  // namespace

void ImportNegopy() { ui::show<TImportNegopyDlg>(); }

}  // namespace kovalt
