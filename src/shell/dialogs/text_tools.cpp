/*
 * Asks for the names of text files to write, copies or appends the current output log to such a
 * file, and describes a text file by counting its words. The two name dialogs share a base with a
 * single output field and are fetched through ui::remembered, while the describer is a form that
 * stays open for one file after another.
 */
#include "base/fields.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "report/log_files.h"
#include "shell/commands.h"
#include "shell/text_editor.h"
#include "ui/form.h"
#include "ui/widgets.h"

namespace kovalt {
namespace {

/// Asks for the name of a text file to write.
class TextFileDialog : public ui::Dialog {
public:
    // An empty optional means that the dialog was cancelled; callers then write nothing.
    std::optional<std::string> ask_name() { return show() ? std::optional(OutputFn.text()) : std::nullopt; }

    ui::OutputFile OutputFn;

protected:
    TextFileDialog(std::string_view caption, std::string_view prompt, std::string_view name)
        : Dialog(caption), OutputFn("OutputFn", prompt, name, {"Text Files|*.txt", ".txt"}) {
        add(OutputFn);
        HelpBtn.set_visible(false);
    }
};

class TOutputDialog final : public TextFileDialog {
public:
    TOutputDialog() : TextFileDialog("Output ", "File:", "UNTITLED") {
        OutputFn.widgets().label->setObjectName("Prompt");
    }
};

class TSaveTextEditorDlg final : public TextFileDialog {
public:
    TSaveTextEditorDlg() : TextFileDialog("Save Text File", "Save edited logfile as:", "") {}
};

std::optional<std::string> AskOutputFileName(std::string_view prompt) {
    // The copy and append commands share this dialog, so the prompt has to be set before each
    // showing, or it would still name the other command.
    auto& dialog = ui::remembered<TOutputDialog>();
    dialog.OutputFn.set_caption(prompt);
    return dialog.ask_name();
}

class TTextfileDesc final : public ui::Form {
public:
    TTextfileDesc() : Form("Text File Describer") {
        add(Inputfn, vl);
        vl.set_read_only(true);
        CancelBtn.set_caption("&Close");
        HelpBtn.set_visible(false);
    }

private:
    void run() override {
        // Asked for first, so that the request already stands if opening or reading the file
        // throws.
        ask_again();
        TextReader file(Inputfn.text());
        std::vector<ui::Texts> table{{"Key", "Value"}};
        std::int64_t lines = 0;
        std::int64_t total = 0;
        // One table row for each line, then the totals. The lines "a,b,c" and "d" give 1: 3 and 2:
        // 1, then Rows 2, Columns 2 and Words 4.
        while (const std::optional<std::string_view> line = file.next_line()) {
            std::int64_t words = 0;
            for (CommaWords cursor(*line); cursor.next();) ++words;
            table.push_back({std::to_string(++lines), std::to_string(words)});
            total += words;
            checkpoint();
        }
        table.push_back({"Rows", std::to_string(lines)});
        // The mean number of words on a line, which need not be whole: 7 words on 2 lines give
        // 3.5. An empty file gives 0 instead of a division by zero.
        table.push_back({"Columns", FloatToStr(lines == 0 ? 0 : static_cast<double>(total) / lines)});
        table.push_back({"Words", std::to_string(total)});
        vl.set_cells(table);
    }

    ui::InputFile Inputfn{"Inputfn", "Text file:"};
    ui::NameValueEditor vl{"vl"};
};

}  // namespace

void CopyOutputLog() {
    if (const auto name = AskOutputFileName("File to copy output to:"))
        copy_log(log_counter, *name, OutputMode::overwrite);
}

void AppendOutputLog() {
    if (const auto name = AskOutputFileName("File to append output to:"))
        copy_log(log_counter, *name, OutputMode::append);
}

std::optional<std::string> ask_text_file_name() { return ui::remembered<TSaveTextEditorDlg>().ask_name(); }

void DescribeTextFile() { ui::show<TTextfileDesc>(); }

}  // namespace kovalt
