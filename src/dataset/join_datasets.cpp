/*
 * Joins datasets in two stages: a plan is made from the headers alone, then the cells are loaded
 * into the places the plan gives them. Parts of the plan count from 1 in the order of the names,
 * so part p belongs to names[p - 1] throughout, and the list must not be reordered between the
 * stages.
 */
#include "dataset/join_datasets.h"

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/dataset_names.h"

namespace kovalt {

Join plan_join(const std::vector<std::string>& names, Dimension along, JoinLabels labels) {
    tvec<Join::Part> parts;
    for (const std::string& name : names) parts.append({BaseFileName(name), load_header(name)});
    return {std::move(parts), along, labels};
}

tsmat3 load_joined(const Join& join, const std::vector<std::string>& names) {
    tsmat3 joined = join.allocate();
    for (int p = 1; p <= join.count(); ++p) {
        checkpoint(p, join.count());
        // Asked before the dataset is opened, so a part that was left out costs no reading of
        // cells.
        if (!join.fits(p)) continue;
        tsmatds m = open_dataset(names[p - 1]);
        for (const int k : m.matrices()) join.place(joined, p, k, m);
    }
    return joined;
}

tsmat3 JoinDatasetsAsColumns(const std::vector<std::string>& names,
                             const std::function<void(const std::string&)>& warn) {
    const Join join = plan_join(names, Dimension::columns, JoinLabels::name_if_ambiguous);
    // The warnings are given before any cells are loaded.
    for (int p = 1; p <= join.count(); ++p) {
        if (join.fits(p)) continue;
        const std::string warning = fmt::format(
            "Dataset {} was left out: its rows or matrices differ from those of {}.", names[p - 1], names.front());
        // An empty std::function tests as false, so the default argument leads to show_warning.
        warn ? warn(warning) : show_warning(warning);
    }
    tsmat3 joined = load_joined(join, names);
    joined.comments = names;
    return joined;
}

}  // namespace kovalt
