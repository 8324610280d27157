/*
 * Correlates the rows twice, links the pairs whose correlation rose, saves the links and returns
 * their weak components as the groups.
 */
#include "graph/concor_split.h"

#include "base/settings.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "graph/components.h"
#include "numeric/clustering/concor.h"
#include "platform/paths.h"

namespace kovalt {

std::string concor_links_dataset() { return join_path(TrimRightSet(settings.ScratchPath, " "), "equiv"); }

tivec ConcorSplitByComponents(const tsmat& data) {
    const int n = data.nr();
    const tsmat first = correlate_rows(data, {});
    const tsmat second = correlate_rows(first, {});
    tsmat links(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) {
            // Only the lower triangle is compared, so a link is written both ways. A rise from 0.2
            // to 0.5 links; an equal value does not.
            if (second(i, j) > first(i, j)) links(i, j) = links(j, i) = 1;
        }
    }
    save_dataset(concor_links_dataset(), links);
    return getcomponents(Graph(links), Connection::weak).label;
}

}  // namespace kovalt
