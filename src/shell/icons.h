#pragma once

#include <QIcon>

#include "shell/command_table.h"

namespace kovalt {

/// The picture of a button. It is drawn rather than loaded, so it needs no icon theme and no image plug-in.
QIcon draw_icon(Icon icon);

}  // namespace kovalt
