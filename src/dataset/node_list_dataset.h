#pragma once

#include "core/member_list.h"
#include "core/node_list.h"
#include "dataset/dataset.h"

namespace kovalt {

/// Reads the next matrix one row at a time: an arc for every present, positive cell, in column order. The alters of a
/// node-list file keep their stored order, each once. A list is saved as cells of 0 and 1, also row by row.
void loadmat(tnodelist& list, ufile& f);

using tnodelistds = with_dataset<tnodelist>;
using tadjlistds = tnodelistds;
using tefficientadjlistds = tnodelistds;
using tmemberlistds = with_dataset<tmemberlist>;

}  // namespace kovalt
