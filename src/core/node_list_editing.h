#pragma once

#include <string_view>

#include "base/shell_sort.h"
#include "core/node_list.h"

namespace kovalt {

/// Every arc reversed, each list ascending, the row and column labels exchanged. O(nodes + arcs).
tnodelist transposeof(const tnodelist& list);
/// Only the arcs whose reverse is there too, self-loops among them; without labels. O(nodes + arcs).
tnodelist reciprocated_arcs(const tnodelist& list);

/// Appends the reverse of every arc that lacks it. False, and no change, unless the list is square.
bool symunion(tnodelist& list);
/// Removes every arc that lacks its reverse. False, and no change, unless the list is square.
bool symintersection(tnodelist& list);
/// One of the two, by the first letter of the method ("U" or "I", in either case); false for any other.
bool symmetrize(tnodelist& list, std::string_view method);

void removereflexiveties(tnodelist& list);
/// Removes all arcs, or with the diagonal excluded all but the self-loops.
void zerofill(tnodelist& list, Diagonal diagonal);
/// Removes the arcs from and to the node, which keeps its number.
void isolatenode(tnodelist& list, int node);
/// Isolates the node and removes its row. The other nodes keep their numbers as alters.
void removenode(tnodelist& list, int node);

/// Exchanges two rows and their labels.
void swapegos(tnodelist& list, int a, int b);
void sortalters(tnodelist& list, Order order);
/// Puts the rows, with their labels, in ascending order of their keys.
void sortegosby(tnodelist& list, tdvec keys);

/// Stars of n nodes around node 1: with arcs to it, from it, or both.
tnodelist makeinstar(int n);
tnodelist makeoutstar(int n);
tnodelist makestar(int n);

}  // namespace kovalt
