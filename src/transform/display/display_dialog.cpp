/*
 * Prints selected rows and columns of every matrix in a dataset, with a chosen width, decimals,
 * scale and text for zeros. The dialog can be shown to the user, or filled in by code and run at
 * once for a whole dataset. Either way run() reads its settings from the fields, opens the
 * dataset, attaches the selections to it and prints the matrices one by one. A negative width or
 * number of decimals stands for automatic throughout.
 */
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/display/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view automatic_width = "MIN";
constexpr std::string_view automatic_decimals = "Default setting";

// Turns a setting back into text, showing a word in place of the negative number that marks
// automatic.
std::string number_or(int number, std::string_view if_negative) {
    return number < 0 ? std::string(if_negative) : std::to_string(number);
}

/// A width or a number of decimals; -1, for automatic, if the text gives none that a table can use.
int table_setting(const ui::Edit& edit) {
    const int value = edit.integer_or(-1);
    // The value has to fit 16 bits: 40000 is above 32767 and so becomes automatic.
    return std::in_range<std::int16_t>(value) ? value : -1;
}

tsmatds open_to_display(const std::string& name) {
    try {
        return open_dataset(name);
    } catch (const FileError& cause) {
        // Keeps the error type, so callers that catch FileError still do, and puts the dataset's
        // name before the cause.
        throw FileError("Error loading file " + name + "\n" + cause.what());
    }
}

// Turns the text of a selection into positions within the given size. The parser's own message is
// replaced by one that quotes the text.
tdsl selection_of(const std::string& text, int size) {
    try {
        return ParseSelectionListTdsl(text, size).positions(size);
    } catch (const Error&) {
        throw Error("Error loading file " + text);
    }
}

void print_matrices(Log& log, tsmatds& m, const tdisplayoptions& options) {
    for (const int k : m.matrices()) {
        // The heading appears only when there are several matrices, and the dashed line below only
        // between them, not after the last.
        if (m.nm() > 1) log.println("\nMatrix #{}: {}", k, m.mdvn.hasval() ? m.mdvn.labelget(k) : "");
        DisplayTsmatds(log, m, options);
        if (k < m.nm()) log.put(DashLine(42));
    }
}

class TDisplayDatasetsDlg final : public ui::Dialog {
public:
    TDisplayDatasetsDlg() : Dialog("Display Datasets", 1120) {
        DispDSFilename.echoes("Input dataset: ");
        add(DispDSFilename, DispDSWidth, DispDSDecimals, DispDSZerosAs, DispDSRows.echoes("Rows to display:"),
            DispDSCols.echoes("Columns to display:"), ScaleStr.hint("All values are multiplied by this constant"));
        require(DispDSFilename, "ERROR: File does not exist.");
        cancel_unless_real(ScaleStr, StrToFloatChecked);
    }

    // Fills in the fields and calls run() directly, without showing the dialog. The text for zeros
    // and the scale are not set here, so they apply as the dialog holds them.
    void display_whole(const std::string& name) {
        DispDSFilename.set_text(name);
        DispDSWidth.set_integer(printed_column_width());
        DispDSDecimals.set_integer(printed_decimals());
        DispDSRows.set_text("all");
        DispDSCols.set_text("all");
        run();
    }

private:
    // Tidies the fields before they are seen: a width that cannot be used turns into "MIN", and
    // such a number of decimals into "Default setting". A dataset picked elsewhere takes the place
    // of the name in the field; if there is none, the name stays.
    void activate() override {
        DispDSWidth.set_text(number_or(table_setting(DispDSWidth), automatic_width));
        DispDSDecimals.set_text(number_or(table_setting(DispDSDecimals), automatic_decimals));
        ScaleStr.set_text(FloatToStr(ScaleStr.real(), 7));
        const std::string picked = ui::last_picked_dataset();
        ShowDatasetName(DispDSFilename, picked.empty() ? DispDSFilename.text() : picked);
        DispDSFilename.select_all();
    }

    void closed() override { settings.LastDataset = DispDSFilename.text(); }

    void run() override {
        // A blank selection means everything. It is written into the field so that the log echoes
        // the selection in use.
        if (DispDSRows.empty()) DispDSRows.set_text("ALL");
        if (DispDSCols.empty()) DispDSCols.set_text("ALL");
        const tdisplayoptions options{.w = table_setting(DispDSWidth),
                                      .d = table_setting(DispDSDecimals),
                                      .scale = static_cast<float>(ScaleStr.real()),
                                      .zero = DispDSZerosAs.text()};
        logfile log("Display");
        log.putstr("Width of field:", number_or(options.w, "MIN"));
        log.putstr("# of decimals:", number_or(options.d, "MIN"));
        ui::echo(log, DispDSRows, DispDSCols);
        log.putstr("Row partition:", "");
        log.putstr("Column partition:", "");
        ui::echo(log, DispDSFilename);
        log.lf();

        tsmatds m = open_to_display(DispDSFilename.text());
        // The selections belong to the dataset object and have to be set before printing, since
        // print_matrices() is passed nothing else that holds them.
        m.rdsl = selection_of(DispDSRows.text(), m.nr());
        m.cdsl = selection_of(DispDSCols.text(), m.nc());
        print_matrices(log, m, options);
        // Rows and columns are counted as selected, levels as stored: 3 rows chosen out of 10 are
        // reported as 3.
        log.println("\nMatrix has {} rows, {} columns, and {} levels.", m.rdsl.n(), m.cdsl.n(), m.nm());
        log.browse();
    }

    ui::InputDataset DispDSFilename{"DispDSFilename", "Data Set Filename:"};
    ui::Edit DispDSWidth{"DispDSWidth", "Width of fields:", automatic_width};
    ui::Edit DispDSDecimals{"DispDSDecimals", "# of decimals:", automatic_decimals};
    ui::Edit DispDSZerosAs{"DispDSZerosAs", "Print zeros as:", "0"};
    ui::SelectionEdit DispDSRows{"DispDSRows", "Which rows:", "all", DispDSFilename, Dimension::rows};
    ui::SelectionEdit DispDSCols{"DispDSCols", "Which columns:", "all", DispDSFilename, Dimension::columns};
    ui::Edit ScaleStr{"ScaleStr", "Scale factor:", "1"};
};

}  // namespace

// Works on the remembered dialog, so the fields set by display_whole() are those of that same
// object.
void RunDisplayDataset(const std::string& name) { ui::remembered<TDisplayDatasetsDlg>().display_whole(name); }
void ShowDisplayDataset() { ui::show<TDisplayDatasetsDlg>(); }

}  // namespace kovalt
