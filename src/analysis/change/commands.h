#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/change/experimental/commands.h"
#include "analysis/change/ict/commands.h"
#include "analysis/change/marginals/commands.h"
#include "analysis/change/random/commands.h"
#include "analysis/change/rewire/commands.h"
#include "analysis/change/trajectories/commands.h"
#include "analysis/change/waves/commands.h"
