#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/subgroups/commands.h"
