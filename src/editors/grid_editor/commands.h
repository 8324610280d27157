#pragma once

#include "editors/grid_editor/grid_files.h"
