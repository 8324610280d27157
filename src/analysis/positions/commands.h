#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/positions/dendrogram/commands.h"
#include "analysis/positions/regular/commands.h"
#include "analysis/positions/structural/commands.h"
