/*
 * Shows the header of a dataset in a dialog and writes back edits to its title, labels and file
 * type. Loading fills the fields from a HeaderModel kept in model_; saving goes the other way,
 * with edited() merging the fields into a copy of that model's header before anything is written.
 * The dimensions are for display and are checked against the model on saving. Three Dimension3
 * records let one loop serve columns, rows and matrices alike.
 */
#include <array>

#include "base/settings.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "datasetops/headers/commands.h"
#include "datasetops/headers/header_model.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/main_memo.h"
#include "ui/parameter_dialogs.h"
#include "ui/pickers.h"

namespace kovalt {
namespace {

/// The controls of one dimension and the word its warning uses.
struct Dimension3 {
    ui::ComboBox& has_labels;
    ui::Memo& labels;
    ui::Edit& size;
    // Picks the matching part of a header, as in header.*d.side, so the record also works on the
    // copy that edited() changes.
    DatasetHeader::Side DatasetHeader::*side;
    const char* word;
};

class TDescribeDataset final : public ui::Dialog {
public:
    TDescribeDataset() : Dialog("Describe Dataset", 1130) {
        add(row(FName, OpenBtn), DataType, FileType, row(DimRows, DimCols, DimMat), Title,
            row(Labels2, Labels1, Labels3),
            row(column(Dim2Labels, Export2), column(Dim1Labels, Export1), column(dim3labels, Export3)));
        add_button(SaveAsBtn);
        add_button(LabelsBtn);
        FName.hint("Browse files");
        for (ui::Edit* shown : {&DataType, &DimRows, &DimCols, &DimMat}) shown->set_enabled(false);
        // Reacts to changes of the name, so a name without a header is passed over in silence; the
        // Open button reports it instead.
        FName.on_change([this] {
            if (HeaderFileExists(FName.text())) load(FName.text());
        });
        OpenBtn.on_click([this] {
            if (!HeaderFileExists(FName.text())) throw Error("Cannot open dataset.");
            load(FName.text());
        });
        for (const Dimension3& d : dimensions()) {
            // d is captured by value because the array from dimensions() is gone after the loop.
            // Its references still point at the dialog's own controls.
            d.has_labels.on_change([d] { d.labels.set_enabled(d.has_labels.index() == 1); });
        }
        // button and memo are pointers to members of the dialog, so the copy in the handler
        // outlives the loop.
        for (auto [button, memo] : {std::pair{&Export1, &Dim1Labels}, {&Export2, &Dim2Labels}, {&Export3, &dim3labels}})
            button->on_click([memo] { export_labels(*memo); });
        SaveAsBtn.on_click([this] { save_as(); });
        LabelsBtn.on_click([this] { import_labels(); });
    }

private:
    std::array<Dimension3, 3> dimensions() {
        // Controls numbered 1 belong to the columns and those numbered 2 to the rows.
        return {Dimension3{Labels1, Dim1Labels, DimCols, &DatasetHeader::columns, "column"},
                Dimension3{Labels2, Dim2Labels, DimRows, &DatasetHeader::rows, "row"},
                Dimension3{Labels3, dim3labels, DimMat, &DatasetHeader::matrices, "level"}};
    }

    /// A header that cannot be read leaves the fields as they were. A data file too short for the cells, or missing,
    /// is named once for each save of the dataset that is loaded.
    void load(const std::string& name) {
        HeaderModel model;
        try {
            model = HeaderModel::open(name);
        } catch (const FileError&) {
            return;
        }
        // Must be taken before model_ is replaced, as it compares the old model with the new one.
        const bool seen = model_ && model_->same_save(model);
        model_ = std::move(model);
        const DatasetHeader& header = model_->header();
        ShowDatasetName(FName, name);
        DataType.set_text(model_->cell_type());
        FileType.select(std::to_string(header.version));
        Title.set_text(header.title);
        for (const Dimension3& d : dimensions()) {
            const DatasetHeader::Side& side = header.*d.side;
            d.size.set_integer(side.size);
            d.has_labels.set_index(side.labels.empty() ? 0 : 1);
            d.labels.set_lines(side.labels);
            if (!side.labels.empty()) d.labels.set_enabled(true);
        }
        if (const std::optional<std::string> shortfall = model_->shortfall(); shortfall && !seen)
            show_warning(*shortfall);
    }

    /// The header as the fields have it. Throws Error, before anything is written, if they cannot make one.
    std::pair<DatasetHeader, int> edited() {
        const int rows = DimRows.integer(), columns = DimCols.integer(), matrices = DimMat.integer();
        if (!model_) throw Error("No dataset is open.");
        DatasetHeader header = model_->header();
        if (rows != header.nr() || columns != header.nc() || matrices != header.nm())
            throw Error("The dimensions are not those of the dataset.");
        // An index below 0 means no entry of the list is chosen; the text is then not read at all.
        const std::optional<int> version = FileType.index() >= 0 ? FileType.try_integer() : std::nullopt;
        if (!version) throw Error("Choose a file type.");
        header.title = Title.text();
        for (const Dimension3& d : dimensions()) {
            DatasetHeader::Side& side = header.*d.side;
            // A disabled memo counts as empty, so choosing FALSE drops the labels on saving even
            // while the text is still shown.
            const ui::Texts lines = d.labels.enabled() ? d.labels.lines() : ui::Texts();
            if (!lines.empty() && std::ssize(lines) != side.size)
                ShowMessage(fmt::format("WARNING: Number of {} labels does not match number of {}s", d.word, d.word));
            // For 3 rows, 5 lines keep the first 3 and no lines clear the labels. With 2 lines
            // neither branch applies, and the labels of the loaded header stay.
            if (lines.empty()) {
                side.labels.clear();
            } else if (std::ssize(lines) >= side.size) {
                side.labels.assign(lines.begin(), lines.begin() + side.size);
            }
        }
        return {header, *version};
    }

    void run() override {
        // edited() throws when no dataset is open, so model_ can be used below without a further
        // test.
        const auto [header, version] = edited();
        model_->save(header, version, FName.text());
        ui::add_to_main_memo("Header saved: " + FName.text());
    }

    void save_as() {
        // Comes before the picker, so fields that cannot make a header are reported before a name
        // is asked for.
        const auto [header, version] = edited();
        const auto picked =
            ui::pick_file_to_save({.filter = std::string(ui::dataset_filter), .default_extension = ".##h"});
        // A name that stands for a dataset in the single-file form saves over that file, which the picker did not
        // ask about.
        if (!picked || !ui::may_replace_dataset(picked->path)) return;
        const std::string name = picked_dataset_name(picked->path);
        model_->save(header, version, name);
        ui::add_to_main_memo("Header and data saved: " + name);
        FName.set_text(StripExtension(name));
        settings.LastDataset = FName.text();
        accept();
    }

    void import_labels() {
        ui::TImportLabelsDlg dialog;
        if (!dialog.show()) return;
        const ui::Texts lines = read_lines(dialog.InputFn.text());
        // Does what loading does for a side with labels: the text, TRUE and an enabled memo must
        // go together, because edited() ignores the lines of a disabled memo.
        const auto fill = [&](ui::ComboBox& has_labels, ui::Memo& memo) {
            memo.set_lines(lines);
            has_labels.set_index(1);
            memo.set_enabled(true);
        };
        // Only the initial of the choice decides: B fills both rows and columns, and a letter not
        // listed changes nothing.
        switch (initial_of(dialog.ImportInto.text())) {
            case 'R': fill(Labels2, Dim2Labels); break;
            case 'C': fill(Labels1, Dim1Labels); break;
            case 'B':
                fill(Labels2, Dim2Labels);
                fill(Labels1, Dim1Labels);
                break;
            case 'M': fill(Labels3, dim3labels); break;
            default: break;
        }
    }

    static void export_labels(const ui::Memo& memo) {
        const auto picked = ui::pick_file_to_save();
        if (picked) write_lines(picked->path, memo.lines());
    }

    // Empty until the first header loads; edited() refuses to work without it.
    std::optional<HeaderModel> model_;

    ui::InputDataset FName{"FName", "Filename:"};
    ui::Button OpenBtn{"OpenBtn", "Open"};
    ui::Edit DataType{"DataType", "Data Type:"};
    ui::EditableComboBox FileType{"FileType", "File type:", {"4010", "4020", "5000", "6000", "6404"}, "Unknown"};
    ui::Edit DimRows{"DimRows", "Rows:"};
    ui::Edit DimCols{"DimCols", "Cols:"};
    ui::Edit DimMat{"DimMat", "Matrices:"};
    ui::Edit Title{"Title", "Title:"};
    ui::ComboBox Labels2{"Labels2", "Have labels?", {"FALSE", "TRUE"}};
    ui::ComboBox Labels1{"Labels1", "", {"FALSE", "TRUE"}};
    ui::ComboBox Labels3{"Labels3", "", {"FALSE", "TRUE"}};
    ui::Memo Dim2Labels{"Dim2Labels", "Row labels:"};
    ui::Memo Dim1Labels{"Dim1Labels", "Column labels:"};
    ui::Memo dim3labels{"dim3labels", "Matrix names:"};
    ui::Button Export2{"Export2", "Export"};
    ui::Button Export1{"Export1", "Export"};
    ui::Button Export3{"Export3", "Export"};
    ui::Button SaveAsBtn{"SaveAsBtn", "&Save As ..."};
    ui::Button LabelsBtn{"LabelsBtn", "Import Labels"};
};

}  // namespace

void ShowDescribeDataset() { ui::show<TDescribeDataset>(); }

}  // namespace kovalt
