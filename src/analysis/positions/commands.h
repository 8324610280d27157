#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/positions/clustering/commands.h"
#include "analysis/positions/equivalence/commands.h"
#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/search/commands.h"
