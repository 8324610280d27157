#pragma once

#include <functional>
#include <string>

#include "report/log.h"
#include "ui/buttons.h"
#include "ui/edits.h"
#include "ui/pickers.h"

namespace kovalt::ui {

/// An edit with a "..." button; a double-click does the same as the button.
class BrowseEdit : public Edit {
public:
    /// `browse` runs a picker and fills in the edit.
    BrowseEdit(std::string_view name, std::string_view caption, std::string_view text,
               std::function<void(Edit&)> browse);

    /// Names the button, which is otherwise the edit's name and "Browse". It can stand inside add().
    BrowseEdit& button(std::string_view name);
    /// The picker has closed, with or without a choice.
    void on_browse(const Handler& handler);
    /// A double-click runs this picker in place of the button's.
    BrowseEdit& on_double_click_browse(std::function<void(Edit&)> browse);

    Button browse_button;

private:
    std::function<void(Edit&)> double_click_browse_;
};

/// How a dataset's edit writes its line in an echo of the options.
enum class EchoedAs {
    /// Its bare name and its full path, as putfn writes them.
    name_and_path,
    /// The name as typed, as putstr writes it.
    typed,
};

/// An edit that names a dataset.
class DatasetEdit : public BrowseEdit {
public:
    using Control::echoes;
    /// Sets the echo caption and how the line shows the dataset.
    DatasetEdit& echoes(std::string_view caption, EchoedAs as);
    /// The echo caption and the dataset.
    void echo(Log& log) const override;

protected:
    using BrowseEdit::BrowseEdit;

private:
    EchoedAs echoed_as_ = EchoedAs::name_and_path;
};

class InputDataset : public DatasetEdit {
public:
    InputDataset(std::string_view name, std::string_view caption, std::string_view text = {});

    /// Whether the dataset's header exists.
    bool exists() const;
    /// False for an empty text and for "none" in any case.
    bool given() const;
};

/// The name of a result. The output saves its dataset and then writes its own line into the log:
///
///     ui::OutputDataset OutputFn{"OutputFn", "Output partition:"};
///     OutputFn.notes_saved("Partition saved as dataset ");  // in the form's constructor
///     OutputFn.save(log, partition);                        // in run(), where the line belongs
class OutputDataset final : public DatasetEdit {
public:
    OutputDataset(std::string_view name, std::string_view caption, std::string_view text = {});

    /// The line that save() writes after the dataset is saved; without one it writes none.
    OutputDataset& notes_saved(std::string_view note, SavedAs as = SavedAs::note_and_name);

    /// Saves a dataset or plain matrix under this output's name and, once that has succeeded, writes its line.
    template <class Dataset>
    void save(Log& log, Dataset& data) const {
        log.save(data, text(), saved_note_, saved_as_);
    }
    /// The same with a line that the run decides.
    template <class Dataset>
    void save(Log& log, Dataset& data, std::string_view note, SavedAs as = SavedAs::note_and_name) const {
        log.save(data, text(), note, as);
    }
    /// Writes the line alone, for a dataset that the run has saved itself: one written matrix by matrix, or one saved
    /// earlier and reported after what the run prints in between.
    void saved(Log& log) const { log.saved(saved_note_, text(), saved_as_); }
    /// The same with a line that the run decides.
    void saved(Log& log, std::string_view note, SavedAs as = SavedAs::note_and_name) const {
        log.saved(note, text(), as);
    }

private:
    std::string saved_note_;
    SavedAs saved_as_ = SavedAs::note_and_name;
};

class InputFile final : public BrowseEdit {
public:
    InputFile(std::string_view name, std::string_view caption, std::string_view text = {}, FilePicker picker = {});
};

class OutputFile final : public BrowseEdit {
public:
    OutputFile(std::string_view name, std::string_view caption, std::string_view text = {}, FilePicker picker = {});
};

class FolderEdit final : public BrowseEdit {
public:
    FolderEdit(std::string_view name, std::string_view caption, std::string_view text = {});
};

/// Its picker starts in the folder of the program that the edit names.
class ProgramEdit : public BrowseEdit {
public:
    ProgramEdit(std::string_view name, std::string_view caption);
};

/// How a picked dataset is written into a list.
enum class ListedName {
    /// Without folder and extension if it is in the current folder, else without extension.
    short_in_current_folder,
    without_extension,
};

/// How a list of datasets writes its lines in an echo of the options.
enum class ListEcho {
    /// Each dataset as putfn writes it, the echo caption beside the first.
    beside_caption,
    /// The echo caption on a line of its own, then each dataset as putfn writes it with no label.
    under_heading,
    /// Each name as typed, as putlist writes them.
    names,
};

/// Datasets, one on each line, with buttons to add some (several at a time) and to clear the list. A form may rename
/// and recaption both buttons.
class DatasetList final : public Memo {
public:
    explicit DatasetList(std::string_view name, std::string_view caption = {},
                         ListedName listed = ListedName::short_in_current_folder);

    /// The lines that are not blank, trimmed.
    Texts names() const;

    using Control::echoes;
    /// Sets the echo caption and how the names are written.
    DatasetList& echoes(std::string_view caption, ListEcho as);
    /// The echo caption and the names, as the list was told.
    void echo(Log& log) const override;

    Button browse_button{"BrowseBtn", "Browse"};
    Button clear_button{"ClearBtn", "Clear"};

private:
    ListEcho echoed_as_ = ListEcho::beside_caption;
};

/// These show a name in full or short, as Display Full Pathnames says.
void ShowDatasetName(Edit& edit, std::string_view name);
void ShowFileName(Edit& edit, std::string_view name);
/// Shows the remembered name, or the dataset used last unless that is `excluded`.
void ProposeDatasetName(Edit& edit, std::string_view remembered, std::string_view excluded);
/// Shows `name`, after the file name of `base` if there is one.
void ProposeOutputName(Edit& edit, std::string_view name, std::string_view base = {});

/// What the "..." buttons do. Each is false, with the edit unchanged, if the user cancels.
bool BrowseInputDataset(Edit& edit);
bool BrowseOutputDataset(Edit& edit);
bool BrowseInputFile(Edit& edit, const FilePicker& picker = {});
bool BrowseOutputFile(Edit& edit, FilePicker picker = {});
/// The picker of a field that names a column of a dataset: BrowseInputDataset, then the picked name quoted and
/// followed by `column`, such as " COL 1".
[[nodiscard]] std::function<void(Edit&)> BrowseDatasetColumn(std::string column);
/// Adds the datasets that the user picks, one on each line.
void BrowseDatasetsIntoMemo(Memo& memo, ListedName listed = ListedName::without_extension);

}  // namespace kovalt::ui
