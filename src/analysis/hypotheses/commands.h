#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/hypotheses/consensus/commands.h"
#include "analysis/hypotheses/dyadic/commands.h"
#include "analysis/hypotheses/nodes/commands.h"
#include "analysis/hypotheses/outlines/commands.h"
#include "analysis/hypotheses/perception/commands.h"
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/similarity/commands.h"
#include "analysis/hypotheses/statistics/commands.h"
