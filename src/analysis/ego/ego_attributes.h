#pragma once

#include <string>

#include "core/matrix.h"
#include "graph/ego_network.h"
#include "ui/form.h"

// What the forms that measure ego networks by an attribute of the nodes share.

namespace kovalt {

/// The items of "Definition of Ego Network": both incoming and outgoing ties, outgoing, incoming, reciprocal.
ui::Texts ego_network_items();
/// The direction that the chosen item stands for.
TieDirection ego_network_definition(const ui::RadioGroup& items);

/// Which column or row of which dataset, as the log's "Input Attribute:" line names it.
std::string attribute_line(const ui::AttributeChooser& attribute);

/// A change of the dimension tells the user when there is no dataset to list.
void warn_without_attribute_dataset(ui::AttributeChooser& attribute);

/// Refuses an attribute that does not have one value for each row and each column of the network.
void require_attribute_for_each_node(const tsmat& network, int values, std::string_view message);

}  // namespace kovalt
