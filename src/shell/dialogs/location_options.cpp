/*
 * Lets the user say where scratch files, output, the help file and the helper programs are. The
 * forms fill their fields from the settings on activation and write them back on acceptance; the
 * help file and the helper programs are also written to the registry here. Code that needs a
 * helper program calls locate_helper, which brings up the same dialog when the program is not
 * found.
 */
#include <fmt/format.h>

#include "base/registry.h"
#include "base/settings.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/system_words.h"
#include "shell/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TSelectScratchFolder final : public ui::Form {
public:
    TSelectScratchFolder() : Form("  Scratch Folder") {
        add(FolderChoice, SpecifiedFolder);
        // A choice among the buttons fills the field, while a click in the field selects "Other",
        // which leads back through this handler to the folder browser.
        FolderChoice.on_change([this] { SpecifiedFolder.set_text(chosen_folder()); });
        SpecifiedFolder.on_click([this] { FolderChoice.set_index(other); });
        SpecifiedFolder.browse_button.hint("Browse folders");
    }

private:
    // Compared with FolderChoice.index(), so the order must stay that of the captions below:
    // documents is 2, the third caption. The index -1, for no choice yet, matches none of them.
    enum Choice { temporary, application_data, documents, other };

    // Not a plain lookup: for "Other" it opens the folder browser and waits for the user.
    // Cancelling there gives an empty text, which the callers put in the field.
    std::string chosen_folder() const {
        switch (FolderChoice.index()) {
            case temporary: return TempFolder();
            case application_data: return AppDataFolder();
            case documents: return MyDocumentsFolder();
            default: return ui::BrowseForFolder("/").value_or("");
        }
    }

    /// Choosing "Other" opens the browser itself, so it opens once either way.
    void browse() {
        // With "Other" already selected there is no change of choice to react to, so the folder is
        // asked for directly. Otherwise selecting it sets off the change handler, which asks.
        if (FolderChoice.index() == other) {
            SpecifiedFolder.set_text(chosen_folder());
        } else {
            FolderChoice.set_index(other);
        }
    }

    void activate() override { SpecifiedFolder.set_text(settings.ScratchPath); }
    void run() override { settings.ScratchPath = SpecifiedFolder.text(); }

    // Starts with nothing selected, because the field shows the stored path and no button should
    // claim to be its source.
    ui::RadioGroup FolderChoice{"FolderChoice",
                                "Folder to use for temporary files:",
                                {std::string(system_words::temporary_folder), "User's APPDATA folder",
                                 "User's My Documents folder", "Other folder (specify)"},
                                -1};
    ui::BrowseEdit SpecifiedFolder{"SpecifiedFolder", "Specified folder:", "", [this](ui::Edit&) { browse(); }};
};

class Tdefaultoutputfolderdlg final : public ui::Form {
public:
    Tdefaultoutputfolderdlg() : Form("Set default output folder") {
        add(pDefaultOutputFolder, ui::note("Leave blank to set output folder equal to input folder."));
        HelpBtn.set_visible(false);
    }

private:
    void activate() override { pDefaultOutputFolder.set_text(settings.OutputDir); }

    // A blank or existing folder passes. For another, ask_again() comes before the question, so
    // the form stays open both when the user declines and when the folder is created; a further OK
    // then finds the new folder and passes. Creation is tried only after a yes, and its failure
    // cancels the form.
    void validate() override {
        const std::string folder = pDefaultOutputFolder.text();
        if (folder.empty() || folder_exists(folder)) return;
        ask_again();
        if (ConfirmMessage("Folder " + folder + " does not exist. Create it now?") && !create_one_folder(folder)) {
            ShowMessage("Unable to create folder as written. Perhaps you can do it yourself ...");
            cancel();
        }
    }

    void run() override { settings.OutputDir = pDefaultOutputFolder.text(); }

    ui::FolderEdit pDefaultOutputFolder{"pDefaultOutputFolder", "Default output folder:"};
};

class TLocateHelpFile final : public ui::Form {
public:
    TLocateHelpFile() : Form("  Identify KOVALT Help File") {
        add(ui::note("This procedure allows the user to tell KOVALT where its help file is located. "), Helpfilefn);
        HelpBtn.set_visible(false);
    }

private:
    // Works on the edit it is given, so it needs no access to the form. Cancelling the picker
    // leaves the text as it was.
    static void browse(ui::Edit& edit) {
        const ui::FilePicker picker{fmt::format("{}|*.chm|All files|*.*", system_words::help_files), ".chm",
                                    edit.text()};
        if (const auto file = ui::pick_file_to_open(picker)) edit.set_text(file->path);
    }

    // The default name is only a suggestion in the field; it becomes the setting when the form is
    // accepted.
    void activate() override { Helpfilefn.set_text(settings.HelpFile.empty() ? "KOVALT.chm" : settings.HelpFile); }

    void run() override {
        settings.HelpFile = Helpfilefn.text();
        WriteRegistryString("HelpFile", settings.HelpFile);
    }

    ui::BrowseEdit Helpfilefn{"Helpfilefn", "Exact filename including full path:", "", browse};
};

/// The row of one helper program.
class HelperEdit final : public ui::ProgramEdit {
public:
    // The row keeps a reference to the caller's setting, which must outlive it, and reads it anew
    // on each activation. The registry name is kept as a view, so it must come from text that
    // lasts as long as the row, as the literals below do.
    HelperEdit(std::string_view registry_name, std::string_view caption, std::string& setting)
        : ProgramEdit(fmt::format("p{}", registry_name), caption), registry_name_(registry_name), setting_(setting) {
        on_activate([this] { set_text(setting_); });
    }

    // A blank row changes nothing, so a stored program cannot be erased by clearing its field. A
    // name that is not an existing file is kept only if the user agrees, which allows a bare
    // command name found through the search path. After a no, both the setting and the registry
    // keep their old value.
    void store() {
        if (empty() || !(file_exists(text()) || accepted_anyway())) return;
        setting_ = text();
        WriteRegistryString(registry_name_, setting_, shared_registry_key);
    }

private:
    bool accepted_anyway() const {
        const std::string question = fmt::format("Did not find {}. Accept anyway? It might still run if it is on {}.",
                                                 text(), system_words::program_search_path);
        return user().message(MessageKind::warning, question, Buttons::yes_no) == Answer::yes;
    }

    std::string_view registry_name_;
    std::string& setting_;
};

class TLocateHelperApps final : public ui::Dialog {
public:
    TLocateHelperApps() : Dialog("Locate Helper Applications") {
        add(pPictora, pMage, pPajek, pTextEditor);
        HelpBtn.set_visible(false);
    }

private:
    void run() override {
        // Each row decides for itself, so declining one does not keep the others from being
        // stored. Questions come in this order, which differs from the order on screen.
        for (HelperEdit* row : {&pPictora, &pPajek, &pMage, &pTextEditor}) row->store();
    }

    HelperEdit pPictora{"Pictora", "Pictora program:", settings.Pictora};
    HelperEdit pMage{"Mage", "Mage program:", settings.Mage};
    HelperEdit pPajek{"Pajek", "Pajek program:", settings.Pajek};
    HelperEdit pTextEditor{"TextEditor", "Text editor:", settings.TextEditor};
};

}  // namespace

void AskScratchFolder() { ui::show<TSelectScratchFolder>(); }
void AskOutputFolder() { ui::show<Tdefaultoutputfolderdlg>(); }
void AskHelpFile() { ui::show<TLocateHelpFile>(); }
void AskHelperPrograms() { ui::show<TLocateHelperApps>(); }

// After the dialog the answer is the dialog's own, and the path is not tested again. True
// therefore does not prove that the program now exists: the user may have left the row blank or
// accepted a name that was not found.
bool locate_helper(std::string_view name, const std::string& path) {
    if (program_exists(path)) return true;
    ShowMessage(fmt::format("{} program not found. Please indicate where it is located.", name));
    return ui::show<TLocateHelperApps>();
}

}  // namespace kovalt
