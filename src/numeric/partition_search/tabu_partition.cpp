/*
 * Shows the box for the search template, whose header thus needs no user.h.
 */
#include "numeric/partition_search/tabu_partition.h"

#include "platform/user.h"

namespace kovalt::detail {

void show_invalid_tabu_start() { ErrorMessage(invalid_tabu_start); }

}  // namespace kovalt::detail
