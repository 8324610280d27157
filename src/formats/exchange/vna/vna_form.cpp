/*
 * Shows the dialog that imports a VNA file and saves its ties as a network dataset and its node
 * data as an attribute dataset. On run, the form turns its check boxes into a set of wanted
 * sections, has ReadStarFileSections cut the file into tables and passes those to import_vna. What
 * comes back goes to save_attributes and save_network, which write the datasets first and then
 * print them to the log that run opened.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "formats/exchange/vna/commands.h"
#include "formats/exchange/vna/vna_import.h"
#include "platform/paths.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TImportVnaDlg final : public ui::Form {
public:
    TImportVnaDlg() : Form("Import VNA file", 1061) {
        add(group("Parameters", InputFn.button("SpeedButton1"), row(TiesCheckBox, OutputFn.button("SpeedButton2")),
                  row(AttributesCheckBox, afn.button("SpeedButton3")), pMissingValueCode,
                  group("Code absent values as:", CodeAsMissing, CodeAsZero), TabDelimiter),
            Memo1);
        Memo1.set_visible(false);
        OKBtn.set_caption("&Ok");
        // Both outputs follow the same input, and the different suffixes keep their names apart.
        OutputFn.follow(InputFn, "-Net", ui::Stem::with_folder);
        afn.follow(InputFn, "-Attr", ui::Stem::with_folder);
        // Emptying an output's name unticks its box and entering one ticks it. The box, not the
        // name, decides in run whether the section is read.
        OutputFn.on_change([this] { TiesCheckBox.set_checked(!OutputFn.empty()); });
        afn.on_change([this] { AttributesCheckBox.set_checked(!afn.empty()); });
    }

private:
    void run() override {
        if (!file_exists(InputFn.text())) return;
        logfile log("Import VNA file");
        log.report([&] {
            // Only these two kinds are ever asked for. Since stnone is not among them, an unknown
            // star line is passed over and the sections after it are still read.
            setofstarcommand wanted;
            if (TiesCheckBox.checked()) wanted.include(tstarcommand::sttiedata);
            if (AttributesCheckBox.checked()) wanted.include(tstarcommand::stnodedata);
            // The temporary TextReader lasts until this statement ends, so its text stays in place
            // for the whole call, as tstarprocessor requires.
            const StarSections sections =
                ReadStarFileSections(TextReader(InputFn.text()).rest(), InputFn.text(), wanted,
                                     TabDelimiter.checked() ? StarCells::tabs : StarCells::words);
            for (const std::string& line : sections.progress) Memo1.add_line(line);
            // The test looks at the sections found, not those read: a file with tie data alone is
            // not refused here when only the attributes are ticked.
            if (!sections.found.contains(tstarcommand::stnodedata) &&
                !sections.found.contains(tstarcommand::sttiedata)) {
                throw Refusal(fmt::format("ERROR: {} holds no VNA section (*node data or *tie data).", InputFn.text()));
            }
            VnaImport vna = import_vna(
                sections, {.missing_code = pMissingValueCode.text(), .absent = CodeAsMissing.checked() ? missing : 0});
            for (const std::string& message : vna.messages) ShowMessage(message);
            if (vna.attributes) save_attributes(log, *vna.attributes, vna.legends);
            // save_network takes its dimensions and node labels from the first relation, so it is
            // called only when there is one.
            if (!vna.relations.empty()) save_network(log, vna.relations);
        });
    }

    void save_attributes(Log& log, tsmat& attributes, const std::vector<std::string>& legends) {
        for (const std::string& line : legends) log.put(line);
        // The title is set before saving so that the saved matrix already carries it.
        attributes.title = "Node attributes from " + InputFn.text();
        save_dataset(afn.text(), attributes);
        put_cut_labels(log, labels_cut_when_saved(attributes, {}));
        print_unless_large(log, attributes, {Measured::rows, AtLimit::is_large}, "",
                           [&] { DisplayMatrix(log, attributes, {.w = 7, .d = -1}); });
    }

    /// The relations are made and written one at a time, and again one at a time for the log.
    void save_network(Log& log, const RelationMatrices& relations) {
        DatasetWriter writer(OutputFn.text());
        // The header that the writer makes: the nodes of the first relation and the name of every relation.
        tsmat3 description;
        // Only one relation's matrix is held per round, while description gathers just sizes and
        // labels. Three relations of 20 rows and 20 columns give it the dimensions 20, 20 and 3,
        // and three names.
        for (std::size_t k = 0; k < relations.size(); ++k) {
            const tsmat relation = relations[k];
            writer.append(relation, relation.mdvn.labelget(1));
            if (k == 0) {
                description.setdim(relation.nr(), relation.nc(), static_cast<int>(relations.size()));
                description.rdvn = relation.rdvn;
                description.cdvn = relation.cdvn;
            }
            description.mdvn.append(relation.mdvn.labelget(1));
        }
        // Finishing comes after the last append and before anything is reported about the saved
        // network.
        writer.finish();
        put_cut_labels(log, labels_cut_when_saved(description, {}));
        // The row count comes from description, so no relation has to be made again just to decide
        // whether to print.
        print_unless_large(log, description.nr(), AtLimit::is_large, "", [&] {
            for (std::size_t k = 0; k < relations.size(); ++k) DisplayDataset(log, relations[k], {.pw = -1, .w = 0});
        });
    }

    ui::InputFile InputFn{"InputFn",
                          "Input file:",
                          {},
                          {.filter = "VNA only (*.vna)|*.vna|Text files (*.txt, *.vna)|*.vna;*.txt|All files (*.*)|*.*",
                           .default_extension = ".vna"}};
    // This caption also labels the output field beside it in the row, whose own caption is empty;
    // the attributes' box does the same.
    ui::CheckBox TiesCheckBox{"TiesCheckBox", "  Output Network:", true};
    ui::OutputDataset OutputFn{"OutputFn", "", "Network"};
    ui::CheckBox AttributesCheckBox{"AttributesCheckBox", " Output Attributes:", true};
    ui::OutputDataset afn{"afn", "", "NodeAttributes"};
    ui::Edit pMissingValueCode{"pMissingValueCode", "Missing value code:", "?"};
    ui::RadioButton CodeAsMissing{"CodeAsMissing", "Missing"};
    ui::RadioButton CodeAsZero{"CodeAsZero", "Zero", true};
    // Ticked, two tabs in a row enclose an empty cell, so a, tab, tab, b makes three cells.
    // Unticked, the run of tabs is one separator and the line makes two, which moves b one column
    // to the left.
    ui::CheckBox TabDelimiter{"TabDelimiter", "Use TAB as only delimiter"};
    ui::Memo Memo1{"Memo1"};
};

}  // namespace

void ShowImportVna() { ui::show<TImportVnaDlg>(); }

}  // namespace kovalt
