#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/cohesion/blocks/commands.h"
#include "analysis/cohesion/connectivity/commands.h"
#include "analysis/cohesion/paths/commands.h"
#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/triads/commands.h"

namespace kovalt {

// Forms that no menu item shows.
void ShowCorenessForm();
void ShowEiIndexForm();
void ShowKCoresForm();
void ShowNearestCommonCoordinator();
void ShowSimmelianDecomposition();

}  // namespace kovalt
