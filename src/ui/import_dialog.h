#pragma once

#include <optional>
#include <string_view>

#include "base/datatype.h"
#include "ui/form.h"

namespace kovalt::ui {

/// The base of the dialogs that turn a text file into one dataset, which is named after the file. A descendant places
/// the three controls.
class TImportDlg : public Dialog {
protected:
    TImportDlg(std::string_view caption, int help_topic, std::string_view input_caption, std::string_view filter);

    /// Byte, smallint or single, by the first letter of OutputType.
    std::optional<datatype> output_type() const;

    ui::InputFile InputFn;
    OutputDataset OutputFn{"OutputFn", "Output dataset:", "Dataset"};
    EditableComboBox OutputType{"OutputType", "Output data type:", {"Byte", "Smallint", "Real"}, "Real"};
};

}  // namespace kovalt::ui
