#pragma once

#include "core/matrix.h"
#include "core/node_list.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

/// How a command takes the directions of a network's ties, in the order of the forms' lists.
enum class Treatment { directed, undirected, auto_detect };

/// Symmetrizes the network by the maximum if it is to be treated as undirected, and says whether it is to be analysed
/// as directed: auto-detection finds it directed unless it is symmetric.
bool apply_treatment(tsmat& network, Treatment treatment);
bool apply_treatment(tnodelist& network, Treatment treatment);
bool apply_treatment(SparseRows& network, Treatment treatment);

}  // namespace kovalt
