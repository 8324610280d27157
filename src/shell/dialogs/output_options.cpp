/*
 * Lets the user set how results are displayed and how datasets and logs are written. The state
 * lives in the shared settings: forms show it and store it again in run(), while the switches flip
 * a flag directly. Of these settings, only the number of decimal places is also written to the
 * registry here.
 */
#include "base/number_text.h"
#include "base/registry.h"
#include "base/settings.h"
#include "base/strings.h"
#include "shell/commands.h"
#include "storage/header_versions.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TDecimalPlaces final : public ui::Form {
public:
    TDecimalPlaces() : Form(" Decimal Places") {
        add(LabeledEdit1, CheckBox1);
        OKBtn.set_name("okbutton");
        HelpBtn.set_visible(false);
    }

private:
    void activate() override {
        // One number holds both fields: its size is the number of places, and a negative sign
        // means "only when necessary". So -3 shows as 3 with the box ticked.
        LabeledEdit1.set_integer(std::llabs(settings.Decimals));
        CheckBox1.set_checked(settings.Decimals < 0);
    }

    void run() override {
        // Text that is not a number counts as 0. With the box ticked, 3 is stored as -3, but 0
        // stays 0, since it has no sign to carry the tick.
        const int places = LabeledEdit1.integer_or(0);
        settings.Decimals = CheckBox1.checked() && places > 0 ? -places : places;
        WriteRegistryInteger("Decimals", settings.Decimals);
    }

    ui::Edit LabeledEdit1{"LabeledEdit1", "Number of decimal places to display:"};
    ui::CheckBox CheckBox1{"CheckBox1", "Use decimal places only when necessary"};
};

class TDefaultFileVersion final : public ui::Form {
public:
    TDefaultFileVersion() : Form("  Set KOVALT file type") {
        add(ui::note("NOTE: File types with larger numbers are more recent and have more capabilities, but may not be "
                     "readable by older versions of KOVALT"),
            FileTypeOptions, ft);
        OKBtn.set_name("okbutton");
        HelpBtn.set_visible(false);
    }

private:
    void activate() override {
        FileTypeOptions.set_index(settings.FileVersionMethod);
        // The buttons stand in the order of header_versions, so a version's position in that list
        // is also the index of its button.
        ft.set_index(
            static_cast<int>(std::ranges::find(header_versions, settings.FileVersion) - header_versions.begin()));
    }

    void run() override {
        // An index of -1 means that nothing is selected, and the stored value is then kept. The
        // test must come before at(), which would throw for such an index.
        if (ft.index() >= 0) settings.FileVersion = header_versions.at(ft.index());
        if (FileTypeOptions.index() >= 0) settings.FileVersionMethod = FileTypeOptions.index();
    }

    // The index itself is stored as the setting, so swapping the two captions would reverse the
    // meaning of values already set.
    ui::RadioGroup FileTypeOptions{
        "FileTypeOptions",
        "File Type Options:",
        {"Always use type selected below", "Use type 6000 for smaller datasets but use 6404 when necessary"}};
    // The captions must keep the order and number of header_versions, since both activate() and
    // run() translate by position.
    ui::RadioGroup ft{
        "ft",
        "File Types:",
        {"4010 -- old KOVALT IV format", "4020 -- old KOVALT V format with 20-character fixed-length node labels",
         "5000 -- Variable-length ascii labels ", "6000 -- Variable-length unicode node labels",
         "6404 -- Allows matrices to have more than 32767 rows or columns"}};
};

class TPageSizeDlg final : public ui::Dialog {
public:
    TPageSizeDlg() : Dialog("Page Size") {
        add(Size);
        HelpBtn.set_visible(false);
    }

private:
    static constexpr int narrowest = 25;

    // Text that is not a number counts as 2048. A width of 10 brings the warning and is stored as
    // 25, while 25 itself is accepted without one.
    void run() override {
        const int width = Size.integer_or(2048);
        if (width < narrowest) {
            show_warning("WARNING: Page sizes < 25 not allowed. A page size of 25 has be substituted.");
        }
        settings.PageWidth = std::max(width, narrowest);
    }

    ui::Edit Size{"Size", "Page size:", std::to_string(settings.PageWidth)};
};

class TOptionsDlg final : public ui::Dialog {
public:
    TOptionsDlg() : Dialog("Options") { add(Option); }

private:
    void run() override {
        // The box can be edited, so only the initial is looked at: 'A' appends, and whatever else
        // was typed overwrites.
        settings.output_mode = initial_of(Option.text()) == 'A' ? OutputMode::append : OutputMode::overwrite;
    }

    ui::EditableComboBox Option{"Option", "Output Log File option:", {"Overwrite", "Append"}, "Overwrite"};
};

}  // namespace

void SwitchDendrograms() { settings.Dendrograms = !settings.Dendrograms; }
void SwitchFullPathnames() { settings.DisplayFullPathnames = !settings.DisplayFullPathnames; }
void SwitchSmartDefaultNames() { settings.SmartDefaultNames = !settings.SmartDefaultNames; }

void SwitchUnicodeLabels() {
    constexpr std::string_view warning =
        "Datasets created with unicode labels cannot be read by versions of KOVALT prior to 6.318.";
    // The question is asked only when the labels are about to be switched on; switching them off
    // needs no consent. WarningMessage returns true when the user backs out, and the flag then
    // stays as it is.
    const bool cancelled = !settings.UnicodeLabels && WarningMessage(warning);
    if (!cancelled) settings.UnicodeLabels = !settings.UnicodeLabels;
}

void AskColumnWidth() {
    const auto answer =
        ui::ask_text("Width of Columns", "Width of Columns (0 for autosizing):", std::to_string(settings.ColumnWidth));
    // Cancelling, or an answer that is not an integer, leaves the width unchanged.
    if (answer) settings.ColumnWidth = StrToIntChecked(*answer).value_or(settings.ColumnWidth);
}

void AskDecimalPlaces() { ui::show<TDecimalPlaces>(); }
void AskFileVersion() { ui::show<TDefaultFileVersion>(); }
void AskPageSize() { TPageSizeDlg().show(); }
void AskLogFileOptions() { TOptionsDlg().show(); }

}  // namespace kovalt
