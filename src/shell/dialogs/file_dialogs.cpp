/*
 * Gives the user dialogs for making a folder, changing the current folder, and copying, renaming
 * and deleting datasets. Each dialog gathers names in its fields, hands them in run() to a
 * function that does the disk work, and turns the outcome into messages. Except for the deletion
 * form, a new dialog is built for each command, so its fields start from the folder and the last
 * dataset of that moment.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/settings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/dataset_files.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TNewDirDlg final : public ui::Dialog {
public:
    TNewDirDlg() : Dialog("Create New Folder") {
        add(DirectoryListBox1, NewDirName);
        HelpBtn.set_visible(false);
        NewDirName.focus();
    }

private:
    void run() override {
        if (create_one_folder(join_path(DirectoryListBox1.text(), NewDirName.text()))) {
            show_information("Folder sucessfully created.");
        } else {
            ErrorMessage("Error. Folder could not be created.");
        }
    }

    // Read when the dialog is constructed, which happens on each command, so it follows a change
    // of folder between two uses.
    ui::FolderEdit DirectoryListBox1{"DirectoryListBox1", "In Folder:", current_folder()};
    ui::Edit NewDirName{"NewDirName", "New Folder:"};
};

class TDefaultDirectoryDlg final : public ui::Dialog {
public:
    TDefaultDirectoryDlg() : Dialog("Choose Default Folder (by double-clicking)") {
        add(DirectoryListBox1);
        HelpBtn.set_visible(false);
    }

private:
    void run() override { application().RunChangeDir(DirectoryListBox1.text()); }

    ui::FolderEdit DirectoryListBox1{"DirectoryListBox1", "Folder:", current_folder()};
};

class TCopyFileDlg final : public ui::Form {
public:
    TCopyFileDlg() : Form("Copy Kovalt Dataset") {
        add(OldFn, NewFn);
        NewFn.follow(OldFn, "2", ui::Stem::as_typed);
    }

private:
    void run() override {
        if (OldFn.empty() || NewFn.empty()) return;
        // A refused write is told in its own words. Other file errors, among them source and
        // target being the same dataset, get the general message.
        try {
            copy_dataset(OldFn.text(), OutputPath(NewFn.text()));
        } catch (const RefusedWrite& refused) {
            ErrorMessage(refused.what());
        } catch (const FileError&) {
            ErrorMessage("Error copying file!");
        }
    }

    ui::InputDataset OldFn{"OldFn", "Original Dataset Name:", settings.LastDataset};
    ui::OutputDataset NewFn{"NewFn", "New Dataset Name:"};
};

class TRenameFileDlg final : public ui::Form {
public:
    TRenameFileDlg() : Form("Rename Kovalt Dataset") {
        add(OldFn, NewFn);
        focus_first(OldFn);
        // An early warning only, given when both files of the pair exist. The name stays in the
        // field; what protects existing files is rename_dataset, which never moves over another
        // file.
        NewFn.on_browse([this] {
            if (!NewFn.empty() && HeaderFileExists(NewFn.text()) && file_exists(DataFileName(NewFn.text()))) {
                ShowMessage("ERROR:  Dataset already exists.");
            }
        });
    }

private:
    void run() override {
        if (OldFn.empty() || NewFn.empty()) return;
        // The exceptions that rename_dataset throws are not caught here, so they leave run() with
        // their own wording. Files that merely could not be moved come back in the result: one
        // message for each, then the common reason once, if there is one.
        const Renaming renaming = rename_dataset(OldFn.text(), NewFn.text());
        for (const std::string& file : renaming.unmoved) ShowMessage("Problem renaming " + file);
        if (!renaming.why.empty()) ShowMessage(renaming.why);
    }

    void closed() override { settings.LastDataset = NewFn.text(); }

    ui::InputDataset OldFn{"OldFn", "Current name:", settings.LastDataset};
    ui::OutputDataset NewFn{"NewFn", "New name:"};
};

class TDeleteDatasets final : public ui::Form {
public:
    TDeleteDatasets() : Form(" Delete KOVALT datasets") {
        add(Memo1, Edit1, Label1);
        Edit1.set_enabled(false);
        add_button(BrowseBtn);
        add_button(ClearBtn);
        OKBtn.set_caption("&Delete");
        CancelBtn.set_caption("E&xit");
        HelpBtn.set_visible(false);
        BrowseBtn.on_click([this] { browse(); });
        // An empty outcome has no remaining names and a count of 0, so it empties the memo and
        // resets the label in one go.
        ClearBtn.on_click([this] { show_outcome({}); });
    }

private:
    void browse() {
        // Passing the memo's own lines as the remaining names keeps the list and only sets the
        // count back to 0 before new names are added.
        show_outcome({.remaining = Memo1.lines()});
        const std::vector<std::string> headers = ui::pick_datasets();
        for (const std::string& header : headers) {
            // A single pick is listed in the form that picked_dataset_name gives, several as the
            // headers were returned. Three picks add three lines and leave the last one in Edit1.
            Edit1.set_text(headers.size() == 1 ? picked_dataset_name(header) : header);
            Memo1.add_line(Edit1.text());
        }
    }

    void run() override {
        // The memo is the work list: its lines go in, and the names that still have a file come
        // back to replace them. If one of three datasets cannot be removed, the memo is left with
        // that name alone, and pressing Delete again retries it, as ask_again() keeps the form
        // open.
        const Deletion outcome = delete_datasets(Memo1.lines());
        show_outcome(outcome);
        if (!outcome.said.empty()) ShowMessage(fmt::format("{}", fmt::join(outcome.said, "\n")));
        ask_again();
    }

    void show_outcome(const Deletion& outcome) {
        Memo1.set_lines(outcome.remaining);
        Label1.set_caption(fmt::format("{} files deleted.", outcome.deleted));
    }

    ui::Memo Memo1{"Memo1", "Datasets to delete, one on each line:"};
    ui::Edit Edit1{"Edit1", "Last chosen:"};
    ui::Label Label1{"Label1", "0 files deleted."};
    ui::Button BrowseBtn{"BrowseBtn", "&Browse"};
    ui::Button ClearBtn{"ClearBtn", "&Clear"};
};

}  // namespace

void CreateNewFolder() { TNewDirDlg().show(); }
void AskCurrentFolder() { TDefaultDirectoryDlg().show(); }
void CopyDataset() { TCopyFileDlg().show(); }
void RenameDataset() { TRenameFileDlg().show(); }
void DeleteDatasets() { ui::show<TDeleteDatasets>(); }

}  // namespace kovalt
