/*
 * Links the controls of a text import so that the output name comes from the input file's name,
 * and translates the chosen type name into a datatype. Descendants read the results after the user
 * has filled in the form.
 */
#include "ui/import_dialog.h"

#include "base/keywords.h"
#include "base/settings.h"
#include "storage/dataset_names.h"

namespace kovalt::ui {

TImportDlg::TImportDlg(std::string_view caption, int help_topic, std::string_view input_caption,
                       std::string_view filter)
    : Dialog(caption, help_topic),
      InputFn("InputFn", input_caption, "", {.filter = std::string(filter), .default_extension = ".txt"}) {
    InputFn.button("SpeedButton1").hint("File containing data to be imported.");
    OutputFn.button("SpeedButton2");
    InputFn.browse_button.hint("Browse files");
    OutputFn.browse_button.hint("Browse files");

    OutputFn.follow(InputFn, "");
    // Replaces whatever OutputFn holds, including a typed name, whenever InputFn is left or
    // browsed.
    const Handler propose_output = [this] {
        OutputFn.set_text(settings.DisplayFullPathnames ? StripExtension(InputFn.text())
                                                        : BaseFileName(InputFn.text()));
    };
    InputFn.on_exit(propose_output);
    InputFn.on_browse(propose_output);
    // Unlike the handler above, this one proposes a name only if there is none.
    OutputFn.on_activate([this] {
        if (OutputFn.empty()) ProposeOutputName(OutputFn, InputFn.text());
    });
}

std::optional<datatype> TImportDlg::output_type() const {
    return find_keyword<datatype>(OutputType.text(),
                                  {{"b", datatype::bytedt}, {"s", datatype::smallintdt}, {"r", datatype::singledt}});
}

}  // namespace kovalt::ui
