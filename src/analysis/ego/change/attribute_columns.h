#pragma once

#include "ui/choices.h"
#include "ui/file_edits.h"

namespace kovalt {

/// Whenever `dataset` comes to name a dataset that exists, `columns` lists a prompt and then that dataset's column
/// labels, with the first label chosen. Both controls must live as long as the form.
void list_attribute_columns(ui::InputDataset& dataset, ui::ComboBox& columns);

}  // namespace kovalt
