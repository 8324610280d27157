/*
 * Fills a node list from a dataset without building the full matrix. The list is allocated from
 * the shape it already has, then the stored type decides the route: stored lists are taken over
 * member by member, while cells are scanned for ties.
 */
#include "dataset/node_list_dataset.h"

#include "dataset/nonzero_file_cells.h"

namespace kovalt {
namespace {

template <class Cell>
void load_cells(tnodelist& list, ufile& f) {
    for_each_nonzero_cell<Cell>(f, list.nr(), [&](int ego, int alter, Cell cell) {
        if (is_tie(cell)) list.appendalter(ego, alter);
    });
}

void load_stored_lists(tnodelist& list, ufile& f) {
    tivec alter_of(list.nc());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : f.loadmembers()) {
            // alter_of holds the last ego that listed each alter, so a repeat within a row is
            // recognised without clearing anything between rows. An ego 2 listing 5, 3, 5 gets 5,
            // 3.
            if (std::exchange(alter_of.at(alter), ego) != ego) list.appendalter(ego, alter);
        }
    }
}

}  // namespace

void loadmat(tnodelist& list, ufile& f) {
    list.allocsize(list.nr(), list.nc());
    switch (f.dt()) {
        case datatype::nodelistdt: return load_stored_lists(list, f);
        // Singles are scanned as floats; the remaining types go through double.
        case datatype::singledt: return load_cells<float>(list, f);
        default: return load_cells<double>(list, f);
    }
}

}  // namespace kovalt
