/*
 * Offers a form that writes a dataset to a plain text file in a layout the user chooses. While it
 * is filled in, handlers keep the choices consistent: typing in a box selects the button beside
 * it, and a text between matrices brings a line end with it. After validate() has turned away
 * unusable numbers, style() gathers the controls into a RawTextStyle, and run() loads the data,
 * puts its labels on one line and hands both to write_raw_text. style() takes the numbers as
 * valid, so it relies on validate() having gone first.
 */
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/dataset.h"
#include "formats/exchange/raw/commands.h"
#include "formats/exchange/raw/raw_text_export.h"
#include "platform/user.h"
#include "report/one_line_labels.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TExportRawDataFile final : public ui::Form {
public:
    TExportRawDataFile() : Form("  Export KOVALT Dataset as Raw Text File") {
        add(group("Files", InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2")), MissingValue,
            DecimalPlaces,
            row(group("Separate matrices with ...", maNothing, row(maOther, maOtherValue), AppendEol),
                group("Separate numbers with ...", nuNothing, nuBlank, nuTab, row(nuOther, nuOtherValue))),
            row(group("Field width", fwVariable, row(fwFixed, FixedWidthValue)),
                group("Include ...", RowLabels, ColumnLabels, EncloseLabels)));
        CancelBtn.set_visible(false);
        OutputFn.follow(InputFn, ".txt");
        // Text that is no whole number is replaced at once by 0. As 0 is itself valid, a change
        // event raised by the replacement would end here.
        DecimalPlaces.on_change([this] {
            if (!DecimalPlaces.try_integer()) DecimalPlaces.set_text("0");
        });
        FixedWidthValue.on_change([this] {
            fwFixed.set_checked(true);
            // The text is set only where trimming alters it, so a change event raised by setting
            // it finds nothing more to do.
            if (const std::string trimmed = Trim(FixedWidthValue.text()); trimmed != FixedWidthValue.text()) {
                FixedWidthValue.set_text(trimmed);
            }
        });
        // Variable width pads nothing, so without a separator 1.000 and 2.000 would run together
        // as 1.0002.000. The blank is therefore selected here, in place of whatever was chosen
        // before; the user can still pick another separator afterwards.
        fwVariable.on_click([this] {
            if (fwVariable.checked()) nuBlank.set_checked(true);
            handle_dependencies();
        });
        for (ui::RadioButton* button : {&fwFixed, &nuOther}) button->on_click([this] { handle_dependencies(); });
        nuOtherValue.on_change([this] { nuOther.set_checked(true); });
        // The dependencies are handled before the button is selected, yet a text just typed is
        // noticed, as handle_dependencies() also looks at the box itself.
        maOtherValue.on_change([this] {
            handle_dependencies();
            maOther.set_checked(true);
        });
    }

private:
    void activate() override { handle_dependencies(); }

    /// A text between matrices wants a line of its own.
    void handle_dependencies() {
        // This only ever ticks the line end. Going back to "Nothing" does not untick it, and a
        // text left in the box counts even while its button is not selected.
        if (maOther.checked() || !maOtherValue.empty()) AppendEol.set_checked(true);
    }

    /// The width and decimals as whole numbers, refused before any file is touched.
    void validate() override {
        if (!DecimalPlaces.try_integer()) DecimalPlaces.set_text("0");
        if (DecimalPlaces.integer() < 0) throw Error("The number of decimal places cannot be negative.");
        // The width is checked only where style() will read it. A negative one passes, as it means
        // aligned to the left.
        if (fwFixed.checked() && !FixedWidthValue.try_integer()) {
            throw Error(fmt::format("The field width \"{}\" is not a whole number.", FixedWidthValue.text()));
        }
    }

    RawTextStyle style() const {
        // A width of 0 stands for variable width. The last separator case is the fall-through for
        // nuOther, so an empty box there joins the numbers just as "Nothing" does.
        RawTextStyle style{.width = fwFixed.checked() ? FixedWidthValue.integer() : 0,
                           .decimals = DecimalPlaces.integer(),
                           .missing = MissingValue.text(),
                           .separator = nuNothing.checked() ? ""
                                        : nuBlank.checked() ? " "
                                        : nuTab.checked()   ? "\t"
                                                            : nuOtherValue.text(),
                           .line_after_matrix = AppendEol.checked(),
                           .row_labels = RowLabels.checked(),
                           .column_labels = ColumnLabels.checked(),
                           .quote_labels = EncloseLabels.checked()};
        // Otherwise the optional stays unset, and write_raw_text skips the separator while still
        // obeying the line end setting.
        if (maOther.checked()) style.matrix_separator = maOtherValue.text();
        return style;
    }

    void run() override {
        const RawTextStyle layout = style();
        tsmat3 data;
        // Only a FileError is reworded to name the dataset; any other exception passes through as
        // it is.
        try {
            data = load_dataset<tsmat3>(InputFn.text());
        } catch (const FileError& cause) {
            throw Error(fmt::format("Unable to load {}\n{}", InputFn.text(), cause.what()));
        }
        // A line break inside a label would split a line of the output in two, so this has to come
        // before the writing. Only the dimensions whose labels are written are listed, which keeps
        // labels that do not reach the file out of the message at the end.
        std::vector<Dimension> labelled;
        if (layout.row_labels) labelled.push_back(Dimension::rows);
        if (layout.column_labels) labelled.push_back(Dimension::columns);
        const LabelsOnOneLine one_line = put_on_one_line(data, labelled);
        TextWriter file(OutputFn.text(), {.encoding = Encoding::utf8});
        write_raw_text(file, data, layout);
        // Closing first makes sure that buffered text is in the file before it is shown by its
        // path.
        file.close();
        user().show_log(file.path());
        show_labels_on_one_line("Export KOVALT Dataset as Raw Text File", one_line);
    }

    ui::InputDataset InputFn{"InputFn", "KOVALT dataset:"};
    ui::OutputFile OutputFn{
        "OutputFn", "Text file to output:", {}, {.filter = "txt|*.txt|dat|*.dat", .default_extension = ".txt"}};
    ui::Edit MissingValue{"MissingValue", "Write missing values as:", "NA"};
    ui::Edit DecimalPlaces{"DecimalPlaces", "Decimal places:", "3"};
    ui::RadioButton maNothing{"maNothing", "Nothing", true};
    ui::RadioButton maOther{"maOther", "Other"};
    ui::Edit maOtherValue{"maOtherValue", ""};
    ui::CheckBox AppendEol{"AppendEol", "End-of-line marker"};
    ui::RadioButton nuNothing{"nuNothing", "Nothing"};
    ui::RadioButton nuBlank{"nuBlank", "Blank space"};
    ui::RadioButton nuTab{"nuTab", "Tab"};
    ui::RadioButton nuOther{"nuOther", "Other", true};
    ui::Edit nuOtherValue{"nuOtherValue", "", ","};
    ui::RadioButton fwVariable{"fwVariable", "Variable"};
    ui::RadioButton fwFixed{"fwFixed", "Fixed", true};
    ui::Edit FixedWidthValue{"FixedWidthValue", "", "8"};
    ui::CheckBox RowLabels{"RowLabels", "Row labels"};
    ui::CheckBox ColumnLabels{"ColumnLabels", "Column labels", true};
    ui::CheckBox EncloseLabels{"EncloseLabels", "Enclose labels in quotes"};
};

}  // namespace

void ShowExportRawText() { ui::show<TExportRawDataFile>(); }

}  // namespace kovalt
