#include "ui/printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <optional>

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt::ui {
namespace {

QPrinter& printer_to_use() {
    QPrinter& printer = chosen_printer();
    if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty()) throw NoPrinter();
    return printer;
}

std::string replace_question(const std::string& typed, const ReplacedFile& file) {
    std::string exists = file.leads_to.empty()
                             ? typed + " already exists"
                             : fmt::format("{} leads to {}, which already exists", typed, file.leads_to);
    if (!file.other_owner.empty()) exists += fmt::format(": it is a file of user {}", file.other_owner);
    return exists + ".\nDo you want to overwrite it?";
}

/// Whether the printout may go to the file named `typed`: asked before a file there is replaced, and told where a save
/// there is refused.
bool may_print_to(const std::string& typed) {
    try {
        const std::optional<ReplacedFile> replaced = file_a_save_replaces(typed);
        return !replaced || ConfirmMessage(replace_question(typed, *replaced));
    } catch (const FileError& refused) {
        ErrorMessage(refused.what());
        return false;
    }
}

}  // namespace

NoPrinter::NoPrinter()
    : Error("No printer is set up. Choose a printer, or a PDF file to print to, in File > Print Setup.") {}

QPrinter& chosen_printer() { return remembered<QPrinter>(); }

bool print_on_printer(const std::function<void(QPrinter&)>& print) {
    QPrinter& printer = printer_to_use();
    const QString file = printer.outputFileName();
    if (file.isEmpty()) {
        print(printer);
        return false;
    }
    // The file is looked up once, and staged at the folder that the look opened. The printer opens its file by name,
    // so it is given the system's name for the open staged file, which no name in a folder can lead elsewhere.
    StagedFile printout(look_to_save(from_qt(file)));
    {
        printer.setOutputFileName(to_qt(printout.name_for_writers()));
        const auto restore = qScopeGuard([&] { printer.setOutputFileName(file); });
        print(printer);
        if (printer.printerState() == QPrinter::Error) throw Error("The printer cannot be reached.");
    }
    printout.commit();
    show_information(fmt::format("Printing complete. The printout is the PDF file {}.", absolute_path(from_qt(file))));
    return true;
}

void set_up_printer() {
    QPrinter& printer = chosen_printer();
    // Without a printer the dialog offers a PDF file, but not every desktop gives that a name.
    const bool proposes_file = printer.printerName().isEmpty() && printer.outputFileName().isEmpty();
    if (proposes_file) printer.setOutputFileName(to_qt(join_path(current_folder(), "print.pdf")));

    QPrintDialog dialog(&printer);
    dialog.setWindowTitle("Print Setup");
    // Qt's own widths cut the printer's name and the file's short.
    if (auto* printers = dialog.findChild<QComboBox*>("printers")) {
        printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    if (auto* file = dialog.findChild<QLineEdit*>("filename")) {
        file->setMinimumWidth(40 * file->fontMetrics().horizontalAdvance(u'x'));
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setText("OK");
        // The dialog's own check of a file opens it by name, through any link and waiting on a pipe, so a file is
        // looked at here as a save looks at its target; a printer keeps that check.
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, slot([&dialog] {
                             const auto* file = dialog.findChild<QLineEdit*>("filename");
                             if (file != nullptr && file->isEnabled()) {
                                 if (may_print_to(from_qt(file->text()))) dialog.accept();
                             } else if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields")) {
                                 dialog.accept();
                             }
                         }));
    }
    if (!show_modal(dialog) && proposes_file) printer.setOutputFileName({});
}

}  // namespace kovalt::ui
