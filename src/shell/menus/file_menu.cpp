#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
MenuItem file_menu() {
    return menu("&File", {
        item("Change Default &Folder", "SetDefaultDir1Click", unbuilt).key("Ctrl+F").records("setdefaultdir1click").hint("Set current directory for reading and writing all files"),
        item("Create &New Folder ...", "New1Click", unbuilt).hint("Create a new folder on the hard disk"),
        separator,
        item("&Copy Kovalt Dataset", "Copy1Click", unbuilt),
        item("&Rename Kovalt Dataset", "RenameKovaltFile1Click", unbuilt),
        item("&Delete Kovalt Dataset", "DeleteKovaltFile1Click", unbuilt),
        separator,
        item("Print Set&up ...", "PrintSetup1Click", unbuilt).records("printsetup1click").hint("Choose printer options"),
        separator,
        item("&Text Editor ...", "LoadAsciiFile1Click", unbuilt).key("Ctrl+E"),
        item("View Previous &Output ...", "OpenPreviousLogFile1Click", unbuilt).key("Ctrl+O"),
        separator,
        item("Launch &Mage", "LaunchMage1Click", unbuilt).hidden(),
        item("Launch &Pajek", "LaunchPajek1Click", unbuilt).hidden(),
        separator.hidden(),
        item("&Exit", "Exit1Click", CloseMainWindow).key("Alt+X").hint("Close all KOVALT windows and exit program"),
    });
}
// clang-format on

}  // namespace kovalt
