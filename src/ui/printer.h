#pragma once

#include <functional>

class QPrinter;

namespace kovalt::ui {

/// The printer and its options for this run: the system's default until Print Setup changes them. Print on it with
/// print_on_printer alone.
QPrinter& chosen_printer();
/// Prints with `print` on the chosen printer. A printer that is a file, as a PDF file where there is no printer, gets
/// the printout as any output does (StagedFile): the file changes only once it is whole, and nothing is written into
/// or through what another user put at its name. Throws Error where there is no printer or it cannot be reached, and
/// the StagedFile's RefusedWrite or FileError.
void print_on_printer(const std::function<void(QPrinter&)>& print);
/// The printer-setup dialog for the chosen printer.
void set_up_printer();

}  // namespace kovalt::ui
