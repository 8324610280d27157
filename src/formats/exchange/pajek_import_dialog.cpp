#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/commands.h"
#include "formats/exchange/pajek_reader.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

TextReader open_text(const std::string& name) try { return TextReader(name); } catch (const FileError&) {
    throw FileError("Can't seem to open " + name);
}

class TImportPajekDlg final : public ui::Dialog {
public:
    TImportPajekDlg() : Dialog("Import Pajek Net Files", 1055) {
        Outputfn.echoes("Output network dataset:");
        pcfn.echoes("Output coordinates dataset: ");
        add(group("Parameters", pifn.button("SpeedButton3"), Outputfn.button("SpeedButton2"),
                  pcfn.button("SpeedButton4")));
        for (ui::Button* button : {&pifn.browse_button, &Outputfn.browse_button, &pcfn.browse_button})
            button->set_caption("..");
        pifn.on_change([this] { propose_outputs(); });
        require(pifn, "Dataset {} does not exist.");
    }

private:
    void activate() override { propose_outputs(); }

    void propose_outputs() {
        Outputfn.set_text(StripExtension(pifn.text()));
        pcfn.set_text(Outputfn.text() + "Crd");
    }

    void run() override {
        logfile log("Import Pajek file");
        log.dataset(pifn.text());
        ui::echo(log, Outputfn, pcfn);
        log.lf();

        auto [ties, coordinates, skipped_matrix, unplaced, first_unplaced] =
            ReadPajekNet(open_text(pifn.text()).rest());
        ties.title = left_chars("Adjacency matrix from PAJEK file " + pifn.text(), 255);
        coordinates.title = left_chars("Point coordinates from PAJEK file " + pifn.text(), 255);
        save(ties, coordinates);

        if (skipped_matrix) log.put("WARNING: *Matrix sections are not read; the ties in them were left out.\n");
        if (unplaced > 0) {
            log.put(fmt::format("WARNING: {} {} no vertex of the file and {} left out; the first is on line {}.\n",
                                unplaced, unplaced == 1 ? "tie names" : "ties name", unplaced == 1 ? "was" : "were",
                                first_unplaced));
        }
        display(log, coordinates);
        print_unless_large(log, ties, {Measured::rows_or_columns, AtLimit::is_large}, {},
                           [&] { display(log, ties, {.w = 2, .d = 0}); });
        log.browse();
    }

    /// Neither replaces a dataset unless both could be written.
    void save(const tsmat& ties, const tsmat& coordinates) const {
        DatasetWriter network_writer(Outputfn.text(), older_conventions());
        DatasetWriter coordinates_writer(pcfn.text(), older_conventions());
        network_writer.append(ties);
        coordinates_writer.append(coordinates);
        coordinates_writer.finish();
        network_writer.finish();
        settings.LastDataset = Outputfn.text();
    }

    ui::InputFile pifn{"pifn", "Input Pajek file:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output KOVALT network:"};
    ui::OutputDataset pcfn{"pcfn", "Output coordinates dataset:"};
};

}  // namespace

void ImportPajek() { ui::show<TImportPajekDlg>(); }

}  // namespace kovalt
