/*
 * Ties a dataset name, a dimension and a list of that dataset's rows or columns together, so that
 * a form can ask for one attribute vector. A change of name or dimension refills the list, and
 * load() later uses the chosen index as the line number.
 */
#include "analysis/change/ict/attribute_values.h"

#include "dataset/input_checks.h"
#include "dataset/vector_datasets.h"
#include "storage/dataset_names.h"

namespace kovalt {

AttributeValues::AttributeValues() {
    InputAttrFn.on_change([this] { refill(); });
    // Otherwise the list would show one dimension's labels while the other's line is read.
    Dimension.on_change([this] { refill(); });
}

void AttributeValues::refill() {
    const kovalt::Dimension dimension =
        Dimension.text() == "Row" ? kovalt::Dimension::rows : kovalt::Dimension::columns;
    // A name that matches no dataset, as while it is being typed, leaves the list as it was.
    if (!HeaderFileExists(InputAttrFn.text())) return;
    ui::FillDimensionComboAfterPrompt(DimensionValue, InputAttrFn.text(), dimension, 1);
}

std::string AttributeValues::description() const {
    return fmt::format("{} {} {}:{}", InputAttrFn.text(), Dimension.text(), DimensionValue.index(),
                       DimensionValue.text());
}

void AttributeValues::echo(Log& log, std::string_view label) const {
    if (InputAttrFn.given()) {
        log.putfn(label, description());
    } else {
        log.putstr(label, "");
    }
}

std::optional<tsvec> AttributeValues::load(int nodes) const {
    const int k = DimensionValue.index();
    if (!HeaderFileExists(InputAttrFn.text())) return std::nullopt;
    // A dataset without rows or columns offers no line to choose, and is no attribute.
    if (k < 1) {
        require_cells(open_dataset(InputAttrFn.text()), InputAttrFn.text());
        return std::nullopt;
    }
    tsvec values;
    try {
        values = load_line<float>(InputAttrFn.text(), Dimension.text() == "Row" ? Line::row : Line::column, k);
    } catch (const Error&) {
        return std::nullopt;
    }
    // Thrown outside the try block, so that a wrong length reaches the caller while a failed read
    // counts as no attribute.
    if (values.n() != nodes) throw Error("Attribute vector must be same size as matrix rows.");
    return values;
}

}  // namespace kovalt
