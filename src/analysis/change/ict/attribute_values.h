#pragma once

#include <optional>
#include <string>

#include "core/vector.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {

/// The attribute of the change forms: a dataset, its dimension and one of its columns or rows, listed after "Select:"
/// so that the chosen item's index is its number. The list follows the dataset's name and the dimension.
class AttributeValues {
public:
    AttributeValues();

    operator ui::Item() { return ui::column(InputAttrFn, Dimension, DimensionValue); }

    /// The name, the dimension, the item's index and its text, as a report names the attribute.
    std::string description() const;
    /// The report's line for the attribute, which names no path when there is none.
    void echo(Log& log, std::string_view label) const;
    /// The chosen line, or nothing when no dataset, or "Select:", is chosen or the dataset cannot be read. Throws Error
    /// "Attribute vector must be same size as matrix rows." for a line of another length than `nodes`.
    std::optional<tsvec> load(int nodes) const;

    ui::InputDataset InputAttrFn{"InputAttrFn", "Input Attribute dataset:"};
    ui::ComboBox Dimension{"Dimension", "Dimension:", {"Column", "Row"}};
    ui::ComboBox DimensionValue{"DimensionValue", "Value:"};

private:
    void refill();
};

}  // namespace kovalt
