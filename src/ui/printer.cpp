#include "ui/printer.h"

#include <QPrinter>

#include "platform/error.h"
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

}  // namespace kovalt::ui
