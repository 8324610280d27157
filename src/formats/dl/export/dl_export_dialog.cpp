/*
 * Asks for a dataset and layout settings, writes the dataset as DL text or as bare data lines, and
 * logs what the file gives differently. Choosing an input fills in the output name and a least
 * tie. validate turns the texts into fresh options that replace options_ once the checked entries
 * have converted, and run works from these and the two file names. Since options_ outlives a run,
 * activate can put the last layout and tie type back. In run the labels are settled first, then
 * comes the header, then one matrix after another.
 */
#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/matrix_statistics.h"
#include "dataset/dataset.h"
#include "formats/dl/export/commands.h"
#include "formats/dl/export/dl_export.h"
#include "report/log.h"
#include "report/one_line_labels.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

// With raw the header is skipped, while the data lines come from the same calls. The mode also
// decides which labels are put on one line, and sets the caption and the log title.
enum class ExportMode { dl, raw };

/// The shortest text that reads back as this single-precision value.
std::string single_text(float x) {
    for (int digits = 1;; ++digits) {
        std::string text = FloatToStr(x, digits);
        // Nine significant digits tell any two single-precision values apart, so the loop can stop
        // there even where the comparison never holds, as with NaN. 0.5 is done after one digit.
        if (digits >= 9 || static_cast<float>(StrToFloatDefault(text, 0)) == x) return text;
    }
}

/// The least tie that suits the data: any positive value when some are negative, a small one for data within 0 to 1,
/// and 1 above that, all going by the first matrix; but never above a positive cell of any matrix, so that the lists
/// keep every tie.
std::string proposed_least_tie(const std::string& name) try {
    tsmatds data = open_dataset(name);
    ValueRange first;
    std::optional<float> least_positive;
    for (const int k : data.matrices()) {
        // The range that picks the usual cutoff leaves out the diagonal of square data. The search
        // below for the least positive cell makes no such exception.
        if (k == 1) first = getminmax(data, data.IsSquare() ? Diagonal::excluded : Diagonal::included);
        for (const float x : data.cells()) {
            if (is_tie(x) && (!least_positive || x < *least_positive)) least_positive = x;
        }
    }
    // This is the smallest positive single-precision value, so no positive cell can lie below it.
    if (first.min < 0) return FloatToStr(std::numeric_limits<float>::denorm_min());
    // Cells from 0 to 7 give 1, but a 0.5 among them brings the proposal down to 0.5. Cells from 0
    // to 1 whose least tie is 0.2 keep 0.0001.
    const float usual = first.max <= 1 ? 0.0001f : 1.0f;
    if (least_positive && *least_positive < usual) return single_text(*least_positive);
    return first.max <= 1 ? FloatToStr(0.0001) : "1.0";
} catch (const Error&) {
    // An Error from opening or reading the dataset ends here, so the box still gets a number.
    return "0";
}

// Whatever is not No, in any case and with blanks around it, becomes No, and that includes an
// empty box.
void toggle_yes_no(ui::YesNoCombo& box) { box.set_text(EqualNoCase(Trim(box.text()), "No") ? "Yes" : "No"); }

class TExportRawDLDlg final : public ui::Dialog {
public:
    TExportRawDLDlg() : Dialog("Export as DL file", 1070) {
        add(InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2"), MatrixFormat, Diagonal, DecPlaces,
            FieldWidth, Space, PageWidth, EmbedRows, EmbedCols, EmbedMats, model, pcutoff);
        propose(InputFn, OutputFn);
        hand_back(InputFn);
        ask_again_after_error();
        InputFn.on_change([this] { input_changed(); });
        for (ui::YesNoCombo* box : {&EmbedRows, &EmbedCols, &EmbedMats}) {
            box->on_double_click([box] { toggle_yes_no(*box); });
        }
    }

    void show_for(ExportMode mode) {
        // Both commands use the one remembered dialog, so the mode must be set anew before each
        // showing; run and report read it later.
        mode_ = mode;
        set_caption(mode == ExportMode::dl ? "Export as DL file" : "Export as raw file");
        show();
    }

private:
    void input_changed() {
        // While the text names no dataset whose dimensions can be had, the output name and the
        // least tie stay as they were. After that, both are overwritten, even if the user had
        // typed them.
        if (!DatasetDimensions(InputFn.text())) return;
        OutputFn.set_text(StripExtension(InputFn.text()) + ".txt");
        pcutoff.set_text(proposed_least_tie(InputFn.text()));
    }

    // Layout, tie type and least tie come back from the stored settings. Diagonal, decimals, field
    // width and page width are not set here and keep the text they hold.
    void activate() override {
        MatrixFormat.set_text(DLFormatName(options_.format));
        model.set_text(options_.undirected ? "Undirected" : "Directed");
        pcutoff.set_text(FloatToStr(least_tie_, 7));
        for (ui::YesNoCombo* box : {&Space, &EmbedRows, &EmbedCols, &EmbedMats}) {
            box->set_text(BoolToYesNo(box->yes()));
        }
        OutputFn.set_text(StripExtension(InputFn.text()) + ".txt");
    }

    /// Reads the settings back; a text that does not convert is named in a message and the dialog comes back.
    void validate() override {
        const std::optional<DLFormat> format = DLFormatFromAbbrev(Trim(MatrixFormat.text()));
        // A layout can have a known name and still not be one that the export writes, so both
        // conditions are tested before a file is opened.
        if (!format || !is_exportable(*format)) throw Error("Selected matrix format not yet implemented.");
        DLExportOptions options{.format = *format, .undirected = initial_of(model.text()) == 'U'};
        // Text that is no number gives 0 here instead of a message, unlike the checked entries
        // below.
        least_tie_ = static_cast<float>(StrToFloatDefault(pcutoff.text(), 0));
        options.diagonal = Diagonal.text().starts_with('P') || Diagonal.text().starts_with('Y');
        // All seven checked entries are converted before any result is tested, so a single pass
        // names every wrong one.
        const std::optional<int> decimals = StrToSmallintChecked(DecPlaces.text());
        const std::optional<int> width = field_width();
        const std::optional<bool> space = StrToBoolChecked(Space.text());
        const std::optional<int> page_width = StrToIntChecked(PageWidth.text());
        const std::optional<bool> rows = StrToBoolChecked(EmbedRows.text());
        const std::optional<bool> columns = StrToBoolChecked(EmbedCols.text());
        const std::optional<bool> matrices = StrToBoolChecked(EmbedMats.text());
        if (!decimals || !width || !space || !page_width || !rows || !columns || !matrices) return ask_again();
        options.embed_rows = *rows;
        options.embed_columns = *columns;
        options.embed_matrices = *matrices;
        options.style = {.separator = *space ? " " : "",
                         .line_width = *page_width,
                         .field_width = *width,
                         .decimals = *decimals,
                         .decimals_if_fractional = printed_decimals(),
                         .least_tie = least_tie_};
        // Reached only when the checked entries have converted; after ask_again, options_ still
        // holds the settings accepted before.
        options_ = options;
    }

    // A word starting with A gives -1 and one starting with F gives 0, in either case, so the
    // initial Freefield means 0. Other text must be a number, and a failed conversion returns
    // nothing, which makes validate ask again.
    std::optional<int> field_width() const {
        const char first = initial_of(FieldWidth.text());
        if (first == 'A') return -1;
        if (first == 'F') return 0;
        return StrToSmallintChecked(FieldWidth.text());
    }

    static char initial_of(const std::string& text) {
        const std::string word = Trim(text);
        // front() must not be called on an empty string. The null character that blank text gives
        // equals none of the letters it is compared with.
        return word.empty() ? '\0' : UpperCaseStr(word.substr(0, 1)).front();
    }

    void run() override {
        tsmatds data = open_dataset(InputFn.text());
        // Labels that the dataset lacks cannot be embedded, this time or the next.
        if (!data.rdvn.hasval()) EmbedRows.set_text("NO"), options_.embed_rows = false;
        if (!data.cdvn.hasval()) EmbedCols.set_text("NO"), options_.embed_columns = false;
        if (!data.mdvn.hasval()) EmbedMats.set_text("NO"), options_.embed_matrices = false;

        const std::string path = OutputPath(OutputFn.text());
        TextWriter file(path, {.encoding = Encoding::utf8, .keep_written = true});
        const LabelsOnOneLine one_line = put_written_labels_on_one_line(data, options_, mode_ == ExportMode::dl);
        const std::vector<RenamedNode> renamed = give_readable_ids(data, options_);
        // The two calls above change the labels inside data, and the header lists them from there,
        // so it has to come after both.
        if (mode_ == ExportMode::dl) write_dl_export_header(file, data, options_);
        // Taken once the labels are settled, and kept apart from data, which the loop fills with
        // one matrix after another.
        const tstrvec matrix_labels = data.mdvn;
        std::int64_t left_out = 0, written_as_zero = 0;
        // During each pass data holds matrix k alone, so its cells must be both written and
        // counted before the next pass.
        for (const int k : data.matrices()) {
            written_as_zero += write_dl_export_matrix(file, data, k, matrix_labels, options_);
            left_out += ties_below_least(data, options_);
        }
        file.close();
        settings.missing_text = "NA";
        ui::show_written_file(file);
        if (left_out > 0 || written_as_zero > 0 || !one_line.empty() || !renamed.empty())
            report(left_out, written_as_zero, one_line, renamed);
    }

    /// What the file does not give as the dataset has it.
    void report(std::int64_t left_out, std::int64_t written_as_zero, const LabelsOnOneLine& one_line,
                const std::vector<RenamedNode>& renamed) const {
        logfile log(mode_ == ExportMode::dl ? "Export as DL file" : "Export as raw file");
        // With one tie left out at a minimum of 0.5 the log reads "1 tie below the minimum 0.5 was
        // left out."
        const auto ties = [](std::int64_t count) { return count == 1 ? "tie" : "ties"; };
        const auto were = [](std::int64_t count) { return count == 1 ? "was" : "were"; };
        if (left_out > 0) {
            log.println("{} {} below the minimum {} {} left out.", left_out, ties(left_out), single_text(least_tie_),
                        were(left_out));
        }
        if (written_as_zero > 0) {
            log.println("{} {} {} written as 0 with {} decimal places.", written_as_zero, ties(written_as_zero),
                        were(written_as_zero), options_.style.decimals);
        }
        put_labels_on_one_line(log, one_line);
        // A one-mode list reads one list of labels, so a node renamed alike at both ends is named once.
        const bool one_mode = options_.format == DLFormat::nodelist1 || options_.format == DLFormat::edgelist1;
        const auto as_rows = [](RenamedNode node) { return node.dimension = Dimension::rows, node; };
        for (const RenamedNode& node : renamed) {
            const bool row = node.dimension == Dimension::rows;
            // The comparison covers position, label and id, so a column entry is dropped only if a
            // row entry matches in all three. If node 3 has no label and became "3" at both ends,
            // one line is logged; with different ids, both are.
            if (one_mode && !row && std::ranges::find(renamed, as_rows(node)) != renamed.end()) continue;
            const std::string_view what = one_mode ? "Node" : row ? "Row" : "Column";
            if (node.label.empty()) {
                log.println("{} {} has no label and was written as \"{}\".", what, node.position, node.id);
            } else {
                log.println("{} {} has the label \"{}\" of an earlier one and was written as \"{}\".", what,
                            node.position, node.label, node.id);
            }
        }
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputFile OutputFn{"OutputFn", "Output dataset:", "Exported"};
    ui::EditableComboBox MatrixFormat{
        "MatrixFormat",
        "Output format:",
        {"Full matrix", "Lower half", "Upper half", "Nodelist1", "Nodelist1B", "Nodelist2", "Edgelist1", "Edgelist2"},
        "FULLMATRIX"};
    ui::EditableComboBox Diagonal{"Diagonal", "Diagonal present:", {"Present", "Absent"}, "Present"};
    ui::Edit DecPlaces{"DecPlaces", "Decimal places:", "-1"};
    ui::Edit FieldWidth{"FieldWidth", "Field width:", "Freefield"};
    ui::YesNoCombo Space{"Space", "Guarantee space:", "YES"};
    ui::Edit PageWidth{"PageWidth", "Page width:", "1000000"};
    ui::YesNoCombo EmbedRows{"EmbedRows", "Embed row labels:", "NO"};
    ui::YesNoCombo EmbedCols{"EmbedCols", "Embed column labels:", "NO"};
    ui::YesNoCombo EmbedMats{"EmbedMats", "Embed matrix labels:", "NO"};
    ui::EditableComboBox model{"model", "(edgelist only) Type:", {"Directed", "Undirected"}, "Directed"};
    ui::Edit pcutoff{"pcutoff", "Minimum tie val allowed:"};

    ExportMode mode_ = ExportMode::dl;
    // The settings last accepted by validate. run also clears the embed flags in it for labels
    // that the dataset lacks.
    DLExportOptions options_;
    // Held as a number beside its copy in the style, because activate shows it again and report
    // quotes it.
    float least_tie_ = 0.0001f;
};

void run_export(ExportMode mode) { ui::remembered<TExportRawDLDlg>().show_for(mode); }

}  // namespace

void ExportDL() { run_export(ExportMode::dl); }
void ExportRawOld() { run_export(ExportMode::raw); }

}  // namespace kovalt
