/*
 * Builds the Visualize menu, whose two items pair a caption and handler name with a command.
 */
#include "formats/exchange/commands.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
MenuItem visualize_menu() {
    return menu("&Visualize", {
        item("&Pictora", "Draw4Click", StartPictora),
        item("&Pajek", "Pajek3Click", LaunchPajek),
    });
}
// clang-format on

}  // namespace kovalt
