/*
 * Prints each ego with the labels of its alters on one line; both public functions share one loop
 * and differ only in what precedes the first alter.
 */
#include "report/node_list_printer.h"

namespace kovalt {
namespace {

void display_lists(TextSink& out, const tnodelist& list, std::string_view before_first, std::string_view between,
                   EmptyLists empty_lists) {
    out.put(list.title);
    out.lf();
    for (int ego = 1; ego <= list.nr(); ++ego) {
        const tivec& alters = list.getalters(ego);
        // Skipping drops the whole line, the ego's label included.
        if (alters.isempty() && empty_lists == EmptyLists::skipped) continue;
        out.print("  {}: ", list.rdvn.labelget(ego));
        for (int j = 1; j <= alters.n(); ++j)
            out.print("{}{}", j == 1 ? before_first : between, list.cdvn.labelget(alters[j]));
        out.lf();
    }
    out.lf();
}

}  // namespace

void displayaslist(TextSink& out, const tnodelist& list, std::string_view separator, EmptyLists empty_lists) {
    display_lists(out, list, separator, separator, empty_lists);
}

// Nothing leads the first label, so arrows stand only between the steps.
void displaypaths(TextSink& out, const tnodelist& paths) { display_lists(out, paths, "", " -> ", EmptyLists::shown); }

}  // namespace kovalt
