/*
 * Settles for three network representations whether the analysis is directed. Only the undirected
 * treatment changes the network; auto-detection just tests it for symmetry.
 */
#include "graph/treatment.h"

#include "core/matrix_tests.h"
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "core/recode.h"

namespace kovalt {

bool apply_treatment(tsmat& network, Treatment treatment) {
    if (treatment == Treatment::undirected) symmetrize(network, symtype::sy_union);
    // After symmetrizing, the undirected case fails both comparisons and so returns false, with no
    // symmetry test.
    return treatment == Treatment::auto_detect ? !IsSymmetric(network) : treatment == Treatment::directed;
}

bool apply_treatment(tnodelist& network, Treatment treatment) {
    if (treatment == Treatment::undirected) symunion(network);
    return treatment == Treatment::auto_detect ? !issymmetric(network) : treatment == Treatment::directed;
}

bool apply_treatment(SparseRows& network, Treatment treatment) {
    if (treatment == Treatment::undirected) symmetrize(network);
    return treatment == Treatment::auto_detect ? !IsSymmetric(network) : treatment == Treatment::directed;
}

}  // namespace kovalt
