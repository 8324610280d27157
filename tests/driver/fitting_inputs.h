#pragma once

#include <string>

#include "driver/every_command.h"

namespace kovalt::test {

// Inputs that fit every command on a large sparse network: "net" and "net2", two networks of power-law degrees with
// clustering (mean degree 8) on the same nodes; "periods", both as two matrices of one dataset; "attrs", a table of
// node attributes (categories 1 to 3, a column of 0 and 1, a real one); "coords", two coordinates of each node.

void write_fitting_inputs(int nodes);

/// The script that runs the command with its form filled in from the fitting inputs.
std::string script_on_fitting_inputs(const ListedCommand& row, const FormFields& form);

}  // namespace kovalt::test
