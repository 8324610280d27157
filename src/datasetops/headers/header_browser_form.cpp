/*
 * Lets the user open the header of a dataset, edit its title, labels and file type, and save it in
 * place or under another name. Opening builds a HeaderModel, which becomes model_ only when it
 * succeeds and then fills the fields. Saving turns the fields back into a header through edited()
 * and hands it to the model. The three label panels share their code through tableau records, and
 * a panel can also take its labels from another dataset.
 */
#include <algorithm>
#include <array>

#include "datasetops/headers/commands.h"
#include "datasetops/headers/header_model.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "storage/header_versions.h"
#include "ui/form.h"
#include "ui/pickers.h"

namespace kovalt {
namespace {

/// The controls of one dimension.
struct tableau {
    ui::Label& num;
    ui::CheckBox& box;
    ui::Memo& labs;
    ui::Button& copy;
    // Selects rows, columns or matrices in whichever header it is applied to: the open one, the
    // edited copy or the source of a copy.
    DatasetHeader::Side DatasetHeader::*side;
    const char* panel;
};

class TDescribeHeader final : public ui::Form {
public:
    TDescribeHeader() : Form("  Header Browser (and editor)") {
        add(row(status, OpenBtn, SaveBtn, SaveAsBtn), row(FileName, DataType, KovaltFileType, DateModified),
            row(Title, Comments),
            row(group("ROWS", RowNum, RowLabelsBox, RowLabels, RowCopyBtn),
                group("COLUMNS", ColNum, ColLabelsBox, ColLabels, ColCopyBtn),
                group("LEVELS", MatNum, MatLabelsBox, MatLabels, MatCopyBtn)));
        OKBtn.set_caption("&Close");
        OKBtn.hint("Close window");
        CancelBtn.set_visible(false);
        DateModified.set_enabled(false);
        DataType.set_read_only(true);
        OpenBtn.on_click([this] { open(); });
        SaveBtn.on_click([this] { save(Target::same); });
        SaveAsBtn.on_click([this] { save(Target::other); });
        for (const tableau& t : tableaux()) {
            // Editing the memo keeps the box in step: text ticks it, an empty memo clears it. The
            // box can still be cleared by hand afterwards, and a save then leaves the labels out.
            t.labs.on_change([t] { t.box.set_checked(!t.labs.lines().empty()); });
            // t is copied into the handlers, since the array it comes from lasts only for the
            // loop.
            t.copy.on_click([this, t] { copy_from(t); });
        }
    }

private:
    enum class Target { same, other };

    std::array<tableau, 3> tableaux() {
        return {tableau{RowNum, RowLabelsBox, RowLabels, RowCopyBtn, &DatasetHeader::rows, "ROWS"},
                tableau{ColNum, ColLabelsBox, ColLabels, ColCopyBtn, &DatasetHeader::columns, "COLUMNS"},
                tableau{MatNum, MatLabelsBox, MatLabels, MatCopyBtn, &DatasetHeader::matrices, "LEVELS"}};
    }

    void open() {
        const std::optional<std::string> picked = ui::pick_dataset();
        if (!picked) return;
        const std::string name = picked_dataset_name(*picked);
        status.set_caption("Opening ...");
        // A local model, so that a failed open leaves model_ and the fields on the dataset shown
        // before.
        HeaderModel model;
        try {
            model = HeaderModel::open(name);
        } catch (const Error& failed) {
            status.set_caption(model_ ? "File open" : "Waiting ...");
            // Another user's link on the way is named as the link rule names it.
            if (dynamic_cast<const RefusedWrite*>(&failed) != nullptr) throw;
            throw Error("Unable to open dataset " + name);
        }
        model_ = std::move(model);
        FileName.set_text(name);
        show_header();
        status.set_caption("File open");
        if (const std::optional<std::string> shortfall = model_->shortfall()) show_warning(*shortfall);
    }

    void show_header() {
        const DatasetHeader& header = model_->header();
        Title.set_lines(split_lines(header.title));
        DataType.set_text(model_->cell_type());
        KovaltFileType.set_text(std::to_string(header.version));
        DateModified.set_text(model_->date());
        // Comments are not read from the header, so the last saved ones appear whichever dataset
        // is opened.
        Comments.set_lines(comments_);
        for (const tableau& t : tableaux()) {
            const DatasetHeader::Side& side = header.*t.side;
            t.num.set_caption("(" + std::to_string(side.size) + ")");
            t.labs.set_lines(side.labels);
            t.box.set_checked(!side.labels.empty());
        }
    }

    static ui::Texts split_lines(const std::string& text) {
        ui::Texts lines;
        std::size_t start = 0;
        // A break ends a line, so a title that closes with a break gains no empty line after it,
        // while two breaks in a row inside the text do give one.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }

    /// The header as the fields have it; throws Error if they cannot make one.
    std::pair<DatasetHeader, int> edited() {
        if (!model_) throw Error("Open a dataset first.");
        DatasetHeader header = model_->header();
        std::string title;
        // The break goes in only once title has text, so empty lines at the top are dropped, while
        // those between two lines of text are kept.
        for (const std::string& line : Title.lines()) title += (title.empty() ? "" : "\n") + line;
        header.title = title;
        const std::optional<int> typed = KovaltFileType.try_integer();
        // Text that is no integer falls back to 6000; an integer must be one of the known versions
        // or the save stops.
        const int version = typed.value_or(6000);
        if (std::ranges::find(header_versions, version) == header_versions.end())
            throw Error(
                fmt::format("{} is no file type. The file types are 4010, 4020, 5000, 6000 and 6404.", version));
        for (const tableau& t : tableaux()) {
            DatasetHeader::Side& side = header.*t.side;
            // Starts from no labels, so a cleared box removes those the header had.
            side.labels.clear();
            if (!t.box.checked()) continue;
            const ui::Texts lines = t.labs.lines();
            // For 3 rows, 2 lines are refused and 5 are cut to the first 3.
            if (std::ssize(lines) < side.size)
                throw Error(
                    fmt::format("The {} panel holds {} labels for {} positions.", t.panel, lines.size(), side.size));
            side.labels.assign(lines.begin(), lines.begin() + side.size);
        }
        return {header, version};
    }

    void save(Target target) {
        // Runs first: it throws when nothing is open, which the use of model_ below relies on, and
        // it reports bad fields before a name is asked for.
        const auto [header, version] = edited();
        std::string name = FileName.text();
        // Saving asks for a name unless the target is the open dataset under its own name. A name
        // typed over the old one is offered in the picker, while Save As starts with none.
        if (target == Target::other || name != model_->name()) {
            const auto picked = ui::pick_file_to_save({.filter = std::string(ui::dataset_filter),
                                                       .default_extension = ".##h",
                                                       .name = target == Target::other ? "" : name});
            // A name that stands for a dataset in the single-file form saves over that file, which the picker did
            // not ask about.
            if (!picked || !ui::may_replace_dataset(picked->path)) return;
            name = picked_dataset_name(picked->path);
        }
        status.set_caption("Saving ...");
        try {
            model_->save(header, version, name);
        } catch (...) {
            status.set_caption("File open");  // as it was: the dataset is still the one open
            throw;
        }
        // Reached only after a successful save, so comments typed but not saved are lost when the
        // next header is shown.
        comments_ = Comments.lines();
        FileName.set_text(name);
        status.set_caption("Saved ...");
    }

    void copy_from(const tableau& t) {
        const std::optional<std::string> picked = ui::pick_dataset();
        if (!picked) return;
        // Only the memo and the box change; the source is not kept, and its label count is tested
        // against the open dataset at the next save.
        const HeaderModel source = HeaderModel::open(picked_dataset_name(*picked));
        const DatasetHeader::Side& side = source.header().*t.side;
        t.labs.set_lines(side.labels);
        t.box.set_checked(!side.labels.empty());
    }

    /// The header opened or saved last, which a save compares the dataset with: the fields show it, whatever becomes of
    /// the dataset while the form is away.
    std::optional<HeaderModel> model_;
    /// The header has no place for comments; they live as long as the form.
    ui::Texts comments_;

    ui::Label status{"status", "Waiting ..."};
    ui::Button OpenBtn{"OpenBtn", "&Open"};
    ui::Button SaveBtn{"SaveBtn", "&Save"};
    ui::Button SaveAsBtn{"SaveAsBtn", "Save &As"};
    ui::Edit FileName{"FileName", "File name"};
    ui::Edit DataType{"DataType", "Data type"};
    ui::Edit KovaltFileType{"KovaltFileType", "File type"};
    ui::Edit DateModified{"DateModified", "Date modified"};
    ui::Memo Title{"Title", "Title"};
    ui::Memo Comments{"Comments", "Comments"};
    ui::Label RowNum{"RowNum", "()"};
    ui::Label ColNum{"ColNum", "()"};
    ui::Label MatNum{"MatNum", "()"};
    ui::CheckBox RowLabelsBox{"RowLabelsBox", "Labels"};
    ui::CheckBox ColLabelsBox{"ColLabelsBox", "Labels"};
    ui::CheckBox MatLabelsBox{"MatLabelsBox", "Labels"};
    ui::Memo RowLabels{"RowLabels"};
    ui::Memo ColLabels{"ColLabels"};
    ui::Memo MatLabels{"MatLabels"};
    ui::Button RowCopyBtn{"RowCopyBtn", "Copy from ..."};
    ui::Button ColCopyBtn{"ColCopyBtn", "Copy from ..."};
    ui::Button MatCopyBtn{"MatCopyBtn", "Copy from ..."};
};

}  // namespace

void ShowHeaderBrowser() { ui::show<TDescribeHeader>(); }

}  // namespace kovalt
