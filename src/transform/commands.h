#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "transform/display/commands.h"
#include "transform/extract/commands.h"
#include "transform/symmetrize/commands.h"
#include "transform/transpose/commands.h"
