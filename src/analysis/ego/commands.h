#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/ego/basic/commands.h"
#include "analysis/ego/bridges/commands.h"
#include "analysis/ego/brokerage/commands.h"
#include "analysis/ego/change/commands.h"
#include "analysis/ego/composition/commands.h"
#include "analysis/ego/density/commands.h"
#include "analysis/ego/egotize/commands.h"
#include "analysis/ego/holes/commands.h"
#include "analysis/ego/range/commands.h"
