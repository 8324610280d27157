/*
 * Describes the file menu: choosing and creating folders, copying, renaming and deleting datasets,
 * printer setup, text files, earlier output and leaving the program. It only builds the table; the
 * functions named in it run when an entry is triggered in the main window. Some of them also serve
 * buttons, such as PickCurrentFolder and CloseMainWindow, so a change to one of these shows in
 * both places.
 */
#include "formats/exchange/commands.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
MenuItem file_menu() {
    // The two launch entries are hidden together with the separator below them, so the separator
    // above them is the one that sets off Exit. Whoever shows the launchers again should show that
    // separator too. Hidden rows still become actions, only invisible ones. The shortcuts here
    // share one window with those of the data menu and must differ from them.
    return menu("&File", {
        item("Change Default &Folder", "SetDefaultDir1Click", PickCurrentFolder).key("Ctrl+F").records("setdefaultdir1click").hint("Set current directory for reading and writing all files"),
        item("Create &New Folder ...", "New1Click", CreateNewFolder).hint("Create a new folder on the hard disk"),
        separator,
        item("&Copy Kovalt Dataset", "Copy1Click", CopyDataset),
        item("&Rename Kovalt Dataset", "RenameKovaltFile1Click", RenameDataset),
        item("&Delete Kovalt Dataset", "DeleteKovaltFile1Click", DeleteDatasets),
        separator,
        item("Print Set&up ...", "PrintSetup1Click", SetUpPrinter).records("printsetup1click").hint("Choose printer options"),
        separator,
        item("&Text Editor ...", "LoadAsciiFile1Click", StartTextEditor).key("Ctrl+E"),
        item("View Previous &Output ...", "OpenPreviousLogFile1Click", ViewPreviousOutput).key("Ctrl+O"),
        separator,
        item("Launch &Mage", "LaunchMage1Click", LaunchMage).hidden(),
        item("Launch &Pajek", "LaunchPajek1Click", LaunchPajek).hidden(),
        separator.hidden(),
        item("&Exit", "Exit1Click", CloseMainWindow).key("Alt+X").hint("Close all KOVALT windows and exit program"),
    });
}
// clang-format on

}  // namespace kovalt
