/*
 * Imports several DL files, either as the relations of one dataset or as one dataset for each
 * file. For a single dataset, runsinglefile loads and compares the headers, read_together reads
 * the data with shared labels, and save_combined writes the matrices in the order of the files.
 * Otherwise import_separately takes each file from header to finished dataset before the next one
 * is opened. Both ways pass over a file that load_usable_header refuses.
 */
#include <deque>

#include "base/strings.h"
#include "core/submatrix.h"
#include "formats/dl/commands.h"
#include "formats/dl/import.h"
#include "platform/paths.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

// The writer and labels_cut_when_saved must get the same options, or the list of cut labels would
// not fit the dataset as it was saved.
const SaveOptions conventions{.header = {HeaderStyle::tkv5dataset}};

/// False, with the reason shown, for a file that is to be passed over.
bool load_usable_header(tdldataset& file, const std::string& path) {
    // A cancelled file is dropped quietly, since the user chose that, while an Error is shown
    // first. Other exceptions go on to the caller and end the run.
    try {
        file.loadhdr(path);
    } catch (const DLCancelled&) {
        return false;
    } catch (const Error& error) {
        ErrorMessage(error.what());
        return false;
    }
    // The messages reach the memo even if the layout is then refused.
    for (const std::string& line : file.messages) ui::add_to_main_memo(line);
    if (!is_three_dimensional(file.header.record.format)) return true;
    ShowMessage("Cannot read edgearray formats with this procedure. Use Data|Import|DL instead.");
    return false;
}

/// Prints matrix `number` of a dataset under the label that `model` has for it, or else under its title.
void print(Log& log, const tsmat& m, const tmat& model, int number) {
    if (!small_enough_to_print(m, {Measured::nodes})) return;
    DisplayMatrixDefault(log, m, model.mdvn.isempty() ? model.title : model.mdvn.labelget(number));
    log.lf();
}

void put_messages(Log& log, const DLData& data, const std::string& path) {
    // Without messages the log gets no heading for the file either.
    if (data.messages.empty()) return;
    log.println("In {}:", path);
    for (const std::string& message : data.messages) log.put(message);
    log.lf();
}

/// The shape and labels under which the matrices are saved.
tsmat untitled(const tmat& description) {
    tsmat saved;
    saved.copydef(description);
    return saved;
}

std::string relation_label(const tmat& description, int k, const std::string& path) {
    // There may be fewer labels than matrices, so k is compared with their number before it is
    // used as an index.
    if (k <= description.mdvn.n() && !description.mdvn[k].empty()) return description.mdvn[k];
    // The number is added only where one file name would stand for several matrices: the second
    // matrix of a file gets the name followed by 2, a lone matrix the name itself.
    return FileNameOnly(path) + (description.nm() > 1 ? std::to_string(k) : "");
}

void save_combined(Log& log, const std::vector<DLData>& parts, const ui::Texts& paths, const std::string& name) {
    DatasetWriter writer(name, conventions);
    // parts must not be empty here; runsinglefile sees to that by throwing when no file was taken.
    const tsmat& model = parts.front().description;
    tsmat saved;
    saved.copydefdsl(model);
    // The list starts empty so that its length is also the number of relations written so far.
    saved.mdvn.dealloc();
    // The rows and columns are those of the first part.
    LabelsCutWhenRead cut_when_read = parts.front().cut_when_read;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        put_messages(log, parts[p], paths[p]);
        // This must come before the labels of this part are appended. If the first part had 2
        // matrices, the length is 2 here, and the cut labels of the second part are counted on
        // from there.
        if (p > 0) cut_when_read.add_matrices(parts[p].cut_when_read, saved.mdvn.n());
        for (int k = 1; k <= parts[p].description.nm(); ++k) {
            checkpoint();
            // read_together gave the parts selections that bring their cells into one order, so
            // the selected cells are taken, not the cells as stored.
            tsmat m = parts[p].selected_cells(k);
            m.rdvn = saved.rdvn;
            m.cdvn = saved.cdvn;
            writer.append(m);
            print(log, m, model, saved.mdvn.append(relation_label(parts[p].description, k, paths[p])));
        }
    }
    // The number of relations is known only after all parts have been gone through, and finish
    // needs it.
    saved.setnm(saved.mdvn.n());
    writer.finish(saved);
    put_cut_labels(log, labels_cut_when_saved(saved, conventions, cut_when_read));
    // print leaves out a large matrix without a word, so the reason is given once for the whole
    // dataset.
    if (!small_enough_to_print(saved, {Measured::nodes}))
        log.put("NOTE: Matrix exceeds maximum display size (see OPTIONS), so display has been suppressed.\n");
}

void runsinglefile(const ui::Texts& paths, const std::string& name) {
    // A deque keeps its elements in place when it grows at the end. In a vector, the pointers in
    // taken would dangle after a reallocation.
    std::deque<tdldataset> files;
    std::vector<tdldataset*> taken;
    ui::Texts taken_paths;
    for (const std::string& path : paths) {
        tdldataset& file = files.emplace_back();
        if (file_exists(path) && load_usable_header(file, path)) {
            // Both lists grow together, because save_combined finds the path of a part by the same
            // index.
            taken.push_back(&file);
            taken_paths.push_back(path);
        }
        const tmat &first = files.front().header.description, &shape = file.header.description;
        if (shape.nr() != first.nr() || shape.nc() != first.nc()) throw Error(std::string(unequal_dl_sizes));
    }
    // The code that follows takes the front of the list, so an empty one has to stop here.
    if (taken.empty()) throw Error("There is no DL file to import.");
    logfile log("Import Multiple DL Files into One Dataset");
    save_combined(log, read_together(taken), taken_paths, name);
    log.browse();
}

void import_separately(Log& log, const std::string& path) {
    tdldataset file;
    // A refused file only ends its own turn; the loop in runmultiplefiles goes on to the next
    // path.
    if (!load_usable_header(file, path)) return;
    DLData data = file.loaddata();
    // The labels are fitted before they serve for both printing and saving.
    fit_labels(data.description);
    put_messages(log, data, path);
    DatasetWriter writer(OutputPath(path), conventions);
    for (int k = 1; k <= data.description.nm(); ++k) {
        checkpoint();
        const tsmat m = data.matrix(k);
        writer.append(m);
        log.put(path);
        print(log, m, data.description, k);
    }
    const tsmat saved = untitled(data.description);
    writer.finish(saved);
    put_cut_labels(log, labels_cut_when_saved(saved, conventions, data.cut_when_read));
}

void runmultiplefiles(const ui::Texts& paths) {
    logfile log("Import Multiple DL Files");
    // Error and Stopped pass unchanged, and their handlers must stand before the general one,
    // which could otherwise swallow them. Whichever is thrown, the remaining files are not
    // imported and the log is not opened for browsing.
    try {
        for (const std::string& path : paths) import_separately(log, path);
    } catch (const Error&) {
        throw;
    } catch (const Stopped&) {
        throw;
    } catch (const std::exception&) {
        throw Error("Major problem.");
    }
    log.browse();
}

class Timportmultipledl final : public ui::Form {
public:
    Timportmultipledl() : Form("Import Multiple DL Files", 1052) {
        add(ui::group("Input Files", Memo1, ui::row(AddButton, Button1)),
            ui::group("Output Files", RadioGroup1, poutput.button("outputbrowsebutton")));
        OKBtn.set_name("OkButton");
        CancelBtn.set_name("BitBtn3");
        HelpBtn.set_name("BitBtn4");
        AddButton.on_click([this] { browse(); });
        Button1.on_click([this] { Memo1.clear(); });
        RadioGroup1.on_change([this] { activate(); });
    }

private:
    // Index 0 is the first text of RadioGroup1, so changing the order of the texts would swap the
    // two kinds of import.
    bool combines() const { return RadioGroup1.index() == 0; }
    // The output name is used only for a combined dataset, so it is hidden otherwise.
    void activate() override { poutput.set_visible(combines()); }

    void browse() {
        const ui::FilePicker picker{.filter = "Text files|*.txt;*.prn;*.dl|All files|*.*"};
        // Picked files are added to the lines already there, so files from several folders can be
        // gathered in turns.
        for (const std::string& path : ui::pick_files_to_open(picker)) Memo1.add_line(path);
    }

    void run() override {
        ui::Texts paths;
        for (const std::string& line : Memo1.lines()) {
            // Blank lines are dropped and the others trimmed, since the memo can also hold typed
            // text. With no paths left, the combined import throws, while the separate one just
            // shows an empty log.
            if (!Trim(line).empty()) paths.push_back(Trim(line));
        }
        combines() ? runsinglefile(paths, OutputPath(poutput.text())) : runmultiplefiles(paths);
    }

    ui::Memo Memo1{"Memo1"};
    ui::Button AddButton{"AddButton", "Browse"};
    ui::Button Button1{"Button1", "Clear"};
    ui::RadioGroup RadioGroup1{
        "RadioGroup1",
        "Option",
        {"Load all data into a single dataset with multiple relations", "Load each file into a separate dataset"},
        1};
    ui::OutputDataset poutput{"poutput", "Name of combined dataset:", "Multiple"};
};

}  // namespace

void ShowImportMultipleDL() { ui::show<Timportmultipledl>(); }

}  // namespace kovalt
