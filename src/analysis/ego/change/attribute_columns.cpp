/*
 * Reloads a list of column labels when the dataset control changes; a name that matches no dataset
 * leaves the previous list standing.
 */
#include "analysis/ego/change/attribute_columns.h"

#include <string>

#include "dataset/dataset.h"
#include "storage/dataset_names.h"

namespace kovalt {

void list_attribute_columns(ui::InputDataset& dataset, ui::ComboBox& columns) {
    dataset.on_change([&dataset, &columns] {
        if (!HeaderFileExists(dataset.text())) return;
        ui::Texts items{"Select Attribute:"};
        for (const std::string& label : load_header(dataset.text()).cdvn) items.push_back(label);
        // Entry 0 is the prompt, so 1 selects the first label.
        columns.set_items(items, 1);
    });
}

}  // namespace kovalt
