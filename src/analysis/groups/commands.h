#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/groups/aggregates/commands.h"
#include "analysis/groups/anova/commands.h"
#include "analysis/groups/autocorrelation/commands.h"
#include "analysis/groups/balance/commands.h"
#include "analysis/groups/blocks/commands.h"
#include "analysis/groups/bootstrap/commands.h"
#include "analysis/groups/categorical/commands.h"
#include "analysis/groups/counting/commands.h"
#include "analysis/groups/density/commands.h"
#include "analysis/groups/mixing/commands.h"
