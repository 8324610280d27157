#pragma once

class QPrinter;

namespace kovalt::ui {

/// The printer and its options for this run: the system's default until Print Setup changes them.
QPrinter& chosen_printer();
/// The same, for printing on. Throws Error if there is none.
QPrinter& printer_to_use();
/// The printer-setup dialog for the chosen printer.
void set_up_printer();

}  // namespace kovalt::ui
