#pragma once

#include "ui/form.h"

// Bases of older dialogs that start with a group "Parameters" and refuse an input that does not exist. A descendant
// calls add(parameters(its own controls...)).

namespace kovalt::ui {

/// An input dataset.
class Taskparametersdlg : public Dialog {
protected:
    explicit Taskparametersdlg(std::string_view caption, int help_topic = 0);

    Item parameters(Placeable auto&&... items) { return group("Parameters", Inputfn, items...); }

    InputDataset Inputfn{"Inputfn", "Input Dataset: "};
};

/// An input and an output dataset.
class Taskparamkvform : public Taskparametersdlg {
protected:
    Taskparamkvform(std::string_view caption, std::string_view output, int help_topic = 0);

    Item parameters(Placeable auto&&... items) { return Taskparametersdlg::parameters(items..., Outputfn); }

    OutputDataset Outputfn;
};

/// As Taskparametersdlg, but for the name of the browse button.
class Taskparameters1dlg : public Taskparametersdlg {
protected:
    explicit Taskparameters1dlg(std::string_view caption, int help_topic = 0);
};

/// As Taskparamkvform, but for the names of the browse buttons.
class Taskparameters2dlg : public Taskparamkvform {
protected:
    Taskparameters2dlg(std::string_view caption, std::string_view output, int help_topic = 0);
};

/// The output is the input's text followed by a suffix, at each showing and whenever the input changes. An empty
/// input passes.
class TAskParametersForm : public Dialog {
protected:
    TAskParametersForm(std::string_view caption, std::string_view suffix, int help_topic = 0);

    Item parameters(Placeable auto&&... items) { return column(Inputfn, items..., row(Outputfn, OutputMode)); }
    void validate() override;

    InputDataset Inputfn{"Inputfn", "Input Dataset: "};
    OutputDataset Outputfn{"Outputfn", "Output Dataset: "};
    Button OutputMode{"OutputMode", "Default"};
};

/// Asks for a file of labels and where they go; the caller reads the two controls.
class TImportLabelsDlg final : public Dialog {
public:
    enum class Target { rows, columns, rows_and_columns, matrices };

    TImportLabelsDlg();

    InputFile InputFn{"InputFn", "Label File:"};
    ComboBox ImportInto{
        "ImportInto", "Import into:", {"Row Labels", "Column Labels", "Both Rows & Columns", "Matrix Labels"}};
};

}  // namespace kovalt::ui
