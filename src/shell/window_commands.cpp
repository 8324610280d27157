/*
 * Holds small commands that pass the user's choices on to the application, the folder panel or
 * outside programs. Folder changes go through `RunChangeDir`, except where the editor starts in
 * the shown folder. Commands for helper programs first make sure that the helper is found and do
 * nothing further if it is not.
 */
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "formats/exchange/commands.h"
#include "formats/exchange/launchers.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/directory_list.h"
#include "shell/folder_panel.h"
#include "shell/main_form.h"
#include "shell/text_editor.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/printer.h"
#include "ui/qt_text.h"

namespace kovalt {
namespace {

FolderPanel& folder_panel() { return application().main_form().folder_panel(); }

}  // namespace

void CloseMainWindow() { application().close(); }

void RepeatLastCommand() { application().main_form().Repeat1Click(); }

void PickCurrentFolder() {
    if (const auto folder = ui::BrowseForFolder(current_folder(), "Select Folder")) application().RunChangeDir(*folder);
}

void EnterListedFolder() { application().RunChangeDir(folder_panel().directory_list()->folder()); }

// The default data folder itself: the documents folder's "KOVALT data" would be another folder where case counts.
void EnterDataFolder() { application().RunChangeDir(settings.DataFiles); }

void DisplayChosenDataset() {
    const std::optional<std::string> header = ui::pick_dataset();
    if (!header) return;
    const std::string name = picked_dataset_name(*header);
    // The picked dataset is checked before display, so a missing one gives a message with its
    // name.
    if (!HeaderFileExists(name)) throw Error("File " + name + " does not exist.");
    DisplayDatasetOrDb(name);
}

void SetUpPrinter() { ui::set_up_printer(); }

void StartTextEditor() {
    // The suite's own editor opens if the chosen program does not start.
    if (!RunProgram(settings.TextEditor, {}, folder_panel().currdirtext())) open_text_editor();
}

void StartTextEditorInShownFolder() {
    const std::string folder = folder_panel().currdirtext();
    // An empty folder text counts as entered, as there is nowhere to go. Otherwise a failure is
    // remembered and thrown only after the editor has started, so the user gets the editor and the
    // message.
    const bool entered = folder.empty() || ChangeDirIfExists(folder);
    StartTextEditor();
    if (!entered) throw Error("Unable to enter the folder " + folder);
}

void StartPictora() {
    // The helper is asked for only if the executable is not found already.
    if (FindPictoraExecutable() || locate_helper("PICTORA", settings.Pictora)) LaunchPictora();
}

void ExportForMage() {
    if (locate_helper("Mage", settings.Mage)) ExportMage();
}

void ExportForPajek() {
    if (locate_helper("Pajek", settings.Pajek)) ExportPajekNetwork();
}

}  // namespace kovalt
