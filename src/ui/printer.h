#pragma once

#include <functional>

#include "platform/error.h"

class QPrinter;

namespace kovalt::ui {

/// Neither a printer nor a file to print to has been chosen, and the system has no default printer. Its message points
/// to Print Setup.
class NoPrinter : public Error {
public:
    NoPrinter();
};

/// The printer and its options for this run: the system's default until Print Setup changes them. Print on it with
/// print_on_printer alone.
QPrinter& chosen_printer();
/// Prints with `print` on the chosen printer. A printer that is a file, as a PDF file where there is no printer, gets
/// the printout as any output does (StagedFile): the file changes only once it is whole, and nothing is written into
/// or through what another user put at its name; then a box says where the file is, and the result is true. Throws
/// NoPrinter, Error where the printer cannot be reached, and the StagedFile's RefusedWrite or FileError.
bool print_on_printer(const std::function<void(QPrinter&)>& print);
/// The printer-setup dialog for the chosen printer.
void set_up_printer();

}  // namespace kovalt::ui
