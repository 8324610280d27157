#pragma once

// The entry points of the dataset operations, one folder for each kind of work.

#include "datasetops/affiliations/commands.h"
#include "datasetops/aggregation/commands.h"
#include "datasetops/attributes/commands.h"
#include "datasetops/cellwise/commands.h"
#include "datasetops/convert/commands.h"
#include "datasetops/diagonal/commands.h"
#include "datasetops/dichotomize/commands.h"
#include "datasetops/filter/commands.h"
#include "datasetops/graphs/commands.h"
#include "datasetops/headers/commands.h"
#include "datasetops/join/commands.h"
#include "datasetops/matching/commands.h"
#include "datasetops/rearrange/commands.h"
