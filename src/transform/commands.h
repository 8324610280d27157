#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "transform/affiliations/commands.h"
#include "transform/diagonal/commands.h"
#include "transform/display/commands.h"
#include "transform/extract/commands.h"
#include "transform/graph_theoretic/commands.h"
#include "transform/neighborhood/commands.h"
#include "transform/partitions/commands.h"
#include "transform/prune/commands.h"
#include "transform/random/commands.h"
#include "transform/recode/commands.h"
#include "transform/reshape/commands.h"
#include "transform/sort/commands.h"
#include "transform/spherical/commands.h"
#include "transform/symmetrize/commands.h"
#include "transform/transpose/commands.h"
#include "transform/unpack/commands.h"
