/*
 * Builds the small forms that ask for the settings of the spreadsheet's symmetrize, dichotomize
 * and grid option commands. The constructors lay out controls held as members, and the dichotomize
 * form also turns its cutoff text into a number that is stored once it has passed the check.
 */
#include "editors/spreadsheet/spreadsheet_dialogs.h"

#include "base/number_text.h"
#include "base/strings.h"

namespace kovalt {
namespace {

struct GridOption {
    const char* name;
    const char* description;
};

// The array's size is fixed by grid_option_count: an extra entry does not compile, while a
// shortage would leave null names that option_items cannot turn into strings.
constexpr GridOption grid_options[grid_option_count] = {
    {"FixedVertLine", "Draw veritical grid lines in the fixed cell area."},
    {"FixedHorzLine", "Draw horizontal grid lines in the fixed cell area."},
    {"VertLine", "Draw vertical lines between cells."},
    {"HorzLine", "Draw horizontal lines between cells."},
    {"RangeSelect", "Allow a range of cells to be selected."},
    {"DrawFocusSelected", "Draw the focused cell in the selected color."},
    {"RowSizing", "Allows rows to be individually resized."},
    {"ColSizing", "Allows columns to be individually resized."},
    {"RowMoving", "Allows rows to be moved with the mouse"},
    {"ColMoving", "Allows columns to be moved with the mouse."},
    {"Editing", "Places an edit control over the focused cell."},
    {"Tabs", "Enables the tabbing between columns."},
    {"RowSelect", "Selection and movement is done a row at a time."},
    {"AlwaysShowEditor", "Always shows the editor in place instead of waiting for a keypress or F2 to display it."},
    {"ThumbTracking", "The grid image updates while the user is dragging the thumb of the scroll bar."},
    {"FixedColClick", "The grid supports clicking fixed columns."},
    {"FixedRowClick", "The grid supports clicking fixed rows."},
    {"FixedHotTrack", "The grid highlights fixed columns or rows when cursor is over them"},
};

ui::Texts option_items() {
    ui::Texts items;
    for (const GridOption& option : grid_options) {
        std::string item = std::string(option.name) + ":";
        // Pads name and colon to 19 characters so the descriptions line up in a fixed-width font.
        // The longest, "DrawFocusSelected:", has 18 and keeps one space; a name of 19 or more
        // would be cut.
        item.resize(19, ' ');
        items.push_back(item + option.description);
    }
    return items;
}

}  // namespace

TssSymmetrizeDlg::TssSymmetrizeDlg() : Form("Symmetrize") {
    MissingValues.hint("What to do when either Xij or Xji are missing.");
    add(row(Method, MissingValues));
}

TssDichotomizeDlg::TssDichotomizeDlg() : Form("Dichotomize") { add(row(pOperator, pCutoff)); }

void TssDichotomizeDlg::validate() {
    // An empty cutoff would compare with the missing value and turn every cell into 0 or 1.
    const std::optional<double> t = parse_real(trimmed_view(pCutoff.text()));
    // Values from 1E37 up count as missing in the sheets, so they cannot serve as a cutoff. A
    // rejected text leaves the previous cutoff in place.
    if (!t || *t >= 1e37) throw Error("Not a valid floating point value: " + pCutoff.text());
    cutoff_ = *t;
}

TSpreadsheetSetGridOptions::TSpreadsheetSetGridOptions()
    : Form("  Set Grid Options"), OptionsBox("OptionsBox", "", option_items()) {
    add(OptionsBox);
}

}  // namespace kovalt
