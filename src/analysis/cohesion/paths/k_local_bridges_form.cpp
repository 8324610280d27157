/*
 * Opens the shared form for k-local bridges in its full variant.
 */
#include "ui/k_local_bridges_form.h"

#include "analysis/cohesion/paths/commands.h"

namespace kovalt {

void ShowKLocalBridges() { ui::show_k_local_bridges(ui::KLocalBridges::full); }

}  // namespace kovalt
