/*
 * Lists the commands behind the toolbar and the folder panel's buttons as rows of text, handler
 * name and function. The main window makes an action from each row, in the order given here, and
 * names the control after the handler without its "Click" ending.
 */
#include "algebra/commands.h"
#include "editors/commands.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
std::vector<Command> toolbar_buttons() {
    // The import button records the same name as "DL-type formats" in the data menu, and both open
    // the DL editor. Change that name in both places, or the two will be recorded as different
    // procedures.
    return {
        button(Icon::exit, "Exit", "SpeedExitClick", CloseMainWindow),
        button(Icon::workbook, "Excel Matrix Editor", "ExcelEditorBtnClick", ShowExcelMatrixEditor),
        button(Icon::grid, "Matrix spreadsheet editor", "xxxClick", ShowSpreadsheet),
        button(Icon::import, "DL Editor -- Import text data from spreadsheet", "ImportFromSheetButtonClick", ShowDLEditor).records("excelmultipleformats1click"),
        button(Icon::text, "Edit Text File", "TextEditorButtonClick", StartTextEditorInShownFolder),
        item("D", "DisplayButtonClick", DisplayChosenDataset).hint("Display KOVALT Dataset"),
        item("Alg", "SpeedButton1Click", ShowCommandWindow).hint("Matrix algebra-- KOVALT'S command line interface"),
        button(Icon::network, "Visualize network with Pictora", "PictoraButtonClick", StartPictora),
        handler("SpeedButton2Click", ShowTestUnicode),
    };
}

// The two rows share a caption but not a function: one lets the user pick a folder, the other goes
// to the data folder. Their handler names keep the controls apart, "SpeedNew" and "SpeedButton3".
std::vector<Command> folder_buttons() {
    return {
        button(Icon::folder, "Set Default Folder", "SpeedNewClick", PickCurrentFolder),
        button(Icon::home, "Set Default Folder", "SpeedButton3Click", EnterDataFolder),
    };
}
// clang-format on

}  // namespace kovalt
