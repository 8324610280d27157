#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/degree/commands.h"
#include "analysis/centrality/multiple/commands.h"
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/paths/commands.h"
#include "analysis/centrality/spectral/commands.h"
