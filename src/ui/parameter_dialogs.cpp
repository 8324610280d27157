/*
 * Sets up the input and output fields shared by a family of dialogs: the constructors name the
 * browse buttons, choose the first focus and, in one base, tie the output to the input, and
 * validate() turns away a missing input by throwing.
 */
#include "ui/parameter_dialogs.h"

namespace kovalt::ui {

Taskparametersdlg::Taskparametersdlg(std::string_view caption, int help_topic) : Dialog(caption, help_topic) {
    Inputfn.button("SpeedButton1").browse_button.set_caption("..");
    require(Inputfn);
}

Taskparamkvform::Taskparamkvform(std::string_view caption, std::string_view output, int help_topic)
    : Taskparametersdlg(caption, help_topic), Outputfn("Outputfn", "Output Dataset: ", output) {
    Outputfn.button("SpeedButton2").browse_button.set_caption("..");
}

Taskparameters1dlg::Taskparameters1dlg(std::string_view caption, int help_topic)
    : Taskparametersdlg(caption, help_topic) {
    Inputfn.button("InputfnSpeedButton");
    focus_first(Inputfn);
}

Taskparameters2dlg::Taskparameters2dlg(std::string_view caption, std::string_view output, int help_topic)
    : Taskparamkvform(caption, output, help_topic) {
    // The base constructor has already called button() with "SpeedButton1"; this call runs after
    // it, so its name is the later one.
    Inputfn.button("InputfnSpeedButton");
    Outputfn.button("OutputfnSpeedButton");
}

TAskParametersForm::TAskParametersForm(std::string_view caption, std::string_view suffix, int help_topic)
    : Dialog(caption, help_topic) {
    Inputfn.button("InputfnSpeedButton1").browse_button.set_caption("..");
    Outputfn.button("OutputfnSpeedButton2").browse_button.set_caption("..");
    Outputfn.follow(Inputfn, suffix, Stem::as_typed);
    focus_first(Inputfn);
    // The handler keeps its own copy of the suffix, as the view need not outlive the constructor.
    // With the suffix "-out" the input "abc" gives "abc-out".
    Outputfn.on_activate([this, suffix = std::string(suffix)] { Outputfn.set_text(Inputfn.text() + suffix); });
    OutputMode.on_click([this] {
        const std::string mode = OutputMode.caption();
        // The caption is itself the state: clicks lead from Default to Auto, then to Blank, and
        // back to Default.
        OutputMode.set_caption(mode == "Default" ? "Auto" : mode == "Auto" ? "Blank" : "Default");
    });
}

void TAskParametersForm::validate() {
    // The literal text "inputfn" passes as an empty input does, without a look at the disk.
    if (Inputfn.empty() || Inputfn.text() == "inputfn" || Inputfn.exists()) return;
    throw Error("Dataset " + Inputfn.text() + " does not exist.");
}

TImportLabelsDlg::TImportLabelsDlg() : Dialog("Import Labels", 11) { add(InputFn.button("SpeedButton2"), ImportInto); }

}  // namespace kovalt::ui
