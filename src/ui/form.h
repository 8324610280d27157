#pragma once

// All that a command's form needs. No Qt type shows here.

#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "ui/choices.h"
#include "ui/dataset_choosers.h"
#include "ui/form_base.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/progress_dialog.h"
