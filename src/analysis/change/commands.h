#pragma once

// The menus' view of the family: each subfolder declares its own entry points.
#include "analysis/change/random/commands.h"
