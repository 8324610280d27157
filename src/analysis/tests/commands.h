#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/tests/consensus/commands.h"
#include "analysis/tests/dyadic/commands.h"
#include "analysis/tests/nodes/commands.h"
#include "analysis/tests/outlines/commands.h"
#include "analysis/tests/perception/commands.h"
#include "analysis/tests/regression/commands.h"
#include "analysis/tests/similarity/commands.h"
#include "analysis/tests/statistics/commands.h"
