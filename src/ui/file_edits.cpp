/*
 * Joins edits and memos to the file dialogs. A click on a browse button runs a function that asks
 * for a path and writes the chosen name into the control, or leaves the control alone if nothing
 * was picked. BrowseEdit does the wiring, and the classes derived from it mainly choose the
 * function to run. The dataset controls also decide how their names are written to the log.
 */
#include "ui/file_edits.h"

#include <utility>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/paths.h"
#include "platform/system_words.h"
#include "storage/dataset_names.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

constexpr int path_columns = 42;

// The picker is taken by value because it is completed here: the edit's present text replaces any
// name it came with, and the configured output folder is used only if the picker names no folder
// and that folder exists.
std::optional<PickedFile> pick_output(const Edit& edit, FilePicker picker) {
    picker.name = edit.text();
    if (picker.folder.empty() && folder_exists(settings.OutputDir)) picker.folder = settings.OutputDir;
    return pick_file_to_save(picker);
}

void browse_program(Edit& edit) {
    // The dialog is pointed at the present program's folder only if that file exists, so a
    // half-typed path does not steer it.
    const std::string folder = file_exists(edit.text()) ? folder_of(edit.text()) : "";
    if (const auto file = pick_file_to_open({.filter = std::string(system_words::programs), .folder = folder}))
        edit.set_text(file->path);
}

void browse_folder(Edit& edit) {
    if (const auto folder = BrowseForFolder(edit.text())) edit.set_text(*folder);
}

}  // namespace

// The button takes its name from the edit, "InputFn" giving "InputFnBrowse", until button() sets
// another.
BrowseEdit::BrowseEdit(std::string_view name, std::string_view caption, std::string_view text,
                       std::function<void(Edit&)> browse)
    : Edit(name, caption, text), browse_button(std::string(name) + "Browse", "...") {
    set_minimum_columns(*widgets().field, path_columns);
    attach(browse_button.hint("Browse files"));
    browse_button.on_click([this, browse = std::move(browse)] { browse(*this); });
    on_double_click([this] {
        // Looked up at the time of the double click, so a function set after construction counts.
        // Without one, the button's own click is fired, and a double click then does just what the
        // button does, including what on_browse registered.
        if (double_click_browse_) return double_click_browse_(*this);
        browse_button.widgets().fire(Event::click);
    });
}

BrowseEdit& BrowseEdit::on_double_click_browse(std::function<void(Edit&)> browse) {
    double_click_browse_ = std::move(browse);
    return *this;
}

BrowseEdit& BrowseEdit::button(std::string_view name) {
    browse_button.set_name(name);
    return *this;
}

void BrowseEdit::on_browse(const Handler& handler) { browse_button.on_click(handler); }

DatasetEdit& DatasetEdit::echoes(std::string_view caption, EchoedAs as) {
    echoes(caption);
    echoed_as_ = as;
    return *this;
}

void DatasetEdit::echo(Log& log) const {
    // Only typed goes through putstr, as for other text controls; any other setting goes through
    // putfn, which writes the text as a dataset name.
    if (echoed_as_ == EchoedAs::typed) {
        log.putstr(echo_caption(), text());
    } else {
        log.putfn(echo_caption(), text());
    }
}

InputDataset::InputDataset(std::string_view name, std::string_view caption, std::string_view text)
    : DatasetEdit(name, caption, text, BrowseInputDataset) {
    // The mark is set on the Qt widget itself, so code that holds only the widget can read it.
    // DatasetList sets the same mark.
    widgets().field->setProperty(names_input_dataset, true);
}

bool InputDataset::exists() const { return HeaderFileExists(text()); }
// Blank text and "none" in any case, even as " None ", count as not given. Whether the dataset can
// be found is left to exists().
bool InputDataset::given() const { return !Trim(text()).empty() && !EqualNoCase(Trim(text()), "none"); }

OutputDataset::OutputDataset(std::string_view name, std::string_view caption, std::string_view text)
    : DatasetEdit(name, caption, text, BrowseOutputDataset) {
    widgets().field->setProperty(names_output_dataset, true);
}

OutputDataset& OutputDataset::notes_saved(std::string_view note, SavedAs as) {
    saved_note_ = std::string(note);
    saved_as_ = as;
    return *this;
}

InputFile::InputFile(std::string_view name, std::string_view caption, std::string_view text, FilePicker picker)
    : BrowseEdit(name, caption, text, [picker](Edit& edit) { BrowseInputFile(edit, picker); }) {}

// BrowseOutputFile gets a copy of the captured picker, so the name and folder filled in for one
// click do not carry over to the next.
OutputFile::OutputFile(std::string_view name, std::string_view caption, std::string_view text, FilePicker picker)
    : BrowseEdit(name, caption, text, [picker](Edit& edit) { BrowseOutputFile(edit, picker); }) {}

FolderEdit::FolderEdit(std::string_view name, std::string_view caption, std::string_view text)
    : BrowseEdit(name, caption, text, browse_folder) {
    // Replaces the hint about files that the BrowseEdit constructor has already set.
    browse_button.hint("Browse folders");
}

ProgramEdit::ProgramEdit(std::string_view name, std::string_view caption)
    : BrowseEdit(name, caption, {}, browse_program) {}

DatasetList::DatasetList(std::string_view name, std::string_view caption, ListedName listed) : Memo(name, caption) {
    widgets().field->setProperty(names_input_dataset, true);
    attach(browse_button);
    attach(clear_button);
    // Picked names are added below those already listed; the clear button empties the list.
    browse_button.on_click([this, listed] { BrowseDatasetsIntoMemo(*this, listed); });
    clear_button.on_click([this] { clear(); });
}

DatasetList& DatasetList::echoes(std::string_view caption, ListEcho as) {
    echoes(caption);
    echoed_as_ = as;
    return *this;
}

void DatasetList::echo(Log& log) const {
    const Texts listed = names();
    switch (echoed_as_) {
        case ListEcho::beside_caption: {
            std::string label = echo_caption();
            // The exchange hands out the caption once and leaves the label empty: for two names,
            // the first line carries the caption and the second does not. With no names nothing is
            // written, not even the caption, whereas under_heading still writes its heading.
            for (const std::string& name : listed) log.putfn(std::exchange(label, {}), name);
            break;
        }
        case ListEcho::under_heading:
            log.put(echo_caption());
            for (const std::string& name : listed) log.putfn("", name);
            break;
        case ListEcho::names: log.putlist(echo_caption(), listed); break;
    }
}

Texts DatasetList::names() const {
    Texts names;
    for (const std::string& line : lines()) {
        // Lines of blanks are skipped and the others trimmed, so "  a ", "" and "b" give "a" and
        // "b". Order and duplicates are kept.
        if (!Trim(line).empty()) names.push_back(Trim(line));
    }
    return names;
}

void ShowDatasetName(Edit& edit, std::string_view name) { edit.set_text(shown_dataset_name(name)); }
void ShowFileName(Edit& edit, std::string_view name) { edit.set_text(shown_file_name(name)); }

void ProposeDatasetName(Edit& edit, std::string_view remembered, std::string_view excluded) {
    ShowDatasetName(edit, ChooseDefaultDatasetName(remembered, excluded));
}

void ProposeOutputName(Edit& edit, std::string_view name, std::string_view base) {
    edit.set_text(proposed_output_name(name, base));
}

bool BrowseInputDataset(Edit& edit) {
    const auto header = pick_dataset();
    if (header) edit.set_text(picked_dataset_name(*header));
    return header.has_value();
}

std::function<void(Edit&)> BrowseDatasetColumn(std::string column) {
    return [column = std::move(column)](Edit& edit) {
        // The bare name is put into the edit first, then read back, quoted and followed by the
        // column, so change handlers can see the bare name before the full text. The column is
        // appended as it stands, with any separator it needs already in it.
        if (BrowseInputDataset(edit)) edit.set_text(QuoteStr(edit.text()) + column);
    };
}

bool BrowseOutputDataset(Edit& edit) {
    const auto file = pick_output(edit, {std::string(dataset_filter)});
    if (file) ShowDatasetName(edit, file->path);
    return file.has_value();
}

bool BrowseInputFile(Edit& edit, const FilePicker& picker) {
    const auto file = pick_file_to_open(picker);
    if (file) ShowFileName(edit, file->path);
    return file.has_value();
}

bool BrowseOutputFile(Edit& edit, FilePicker picker) {
    const auto file = pick_output(edit, std::move(picker));
    if (file) ShowFileName(edit, file->path);
    return file.has_value();
}

void BrowseDatasetsIntoMemo(Memo& memo, ListedName listed) {
    for (const std::string& header : pick_datasets()) {
        // A name may lose its folder only if that folder is the current one, or it would point to
        // another file. With /work current and short names asked for, /work/run.hdr is listed as
        // run, but /data/run.hdr as /data/run.
        const bool short_name =
            listed == ListedName::short_in_current_folder && same_file(folder_of(header), current_folder());
        memo.add_line(short_name ? BaseFileName(header) : StripExtension(header));
    }
}

}  // namespace kovalt::ui
