/*
 * Helpers shared by the forms that measure ego networks by a node attribute: the choice of ties,
 * the log line, and checks on the attribute.
 */
#include "analysis/ego/ego_attributes.h"

#include <fmt/format.h>

#include "storage/dataset_names.h"

namespace kovalt {

ui::Texts ego_network_items() {
    return {"Both incoming and outgoing ties", "Outgoing ties only", "Incoming ties only", "Reciprocal ties only"};
}

TieDirection ego_network_definition(const ui::RadioGroup& items) {
    using enum TieDirection;
    // Follows the order of ego_network_items; change both together.
    return items.as_one_of({either, out, in, both});
}

std::string attribute_line(const ui::AttributeChooser& attribute) {
    return fmt::format("{} {} {}:{}", attribute.dataset.text(), attribute.dimension_combo.text(),
                       attribute.attribute.index(), attribute.attribute.text());
}

void warn_without_attribute_dataset(ui::AttributeChooser& attribute) {
    // The handler keeps a reference, so the chooser must live as long as its handler can run.
    attribute.dimension_combo.on_change([&attribute] {
        if (!HeaderFileExists(attribute.dataset.text())) ErrorMessage("Need to enter valid attribute filename.");
    });
}

void require_attribute_for_each_node(const tsmat& network, int values, std::string_view message) {
    // Five values fit a network of 5 rows and 4 columns, but not one of 4 rows and 5 columns.
    if (values != network.nr() || network.nc() > values) throw Error(std::string(message));
}

}  // namespace kovalt
