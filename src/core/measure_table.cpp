/*
 * Starts a result table with a row for each node and no columns, then widens it by one labelled
 * column for each new measure.
 */
#include "core/measure_table.h"

namespace kovalt {

tsmat3 measure_table(const tmat& network, std::string title) {
    tsmat3 table(network.nr(), 0, network.nm());
    table.title = std::move(title);
    table.rdvn = network.rdvn;
    table.mdvn = network.mdvn;
    return table;
}

void provide_measure(tsmat3& table, const std::string& name) {
    // The label goes in first because the label count sets the new width.
    table.cdvn.appendifnew(name);
    table.reallocsize(table.nr(), table.cdvn.n(), table.nm(), missing_as<float>);
}

}  // namespace kovalt
