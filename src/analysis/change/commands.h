#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/change/marginals/commands.h"
#include "analysis/change/random/commands.h"
#include "analysis/change/rewire/commands.h"
