#include "ui/printer.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/error.h"
#include "platform/paths.h"
#include "ui/desktop.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt::ui {

QPrinter& chosen_printer() { return remembered<QPrinter>(); }

QPrinter& printer_to_use() {
    QPrinter& printer = chosen_printer();
    if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty()) {
        throw Error("There is no default printer.");
    }
    return printer;
}

void set_up_printer() {
    QPrinter& printer = chosen_printer();
    // Without a printer the dialog offers a PDF file, but not every desktop gives that a name.
    const bool proposes_file = printer.printerName().isEmpty() && printer.outputFileName().isEmpty();
    if (proposes_file) printer.setOutputFileName(to_qt(join_path(current_folder(), "print.pdf")));

    QPrintDialog dialog(&printer);
    dialog.setWindowTitle("Print Setup");
    if (const auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setText("OK");
    }
    if (!show_modal(dialog) && proposes_file) printer.setOutputFileName({});
}

}  // namespace kovalt::ui
