#pragma once

#include "core/matrix_base.h"
#include "ui/choices.h"
#include "ui/file_edits.h"
#include "ui/layout.h"

// Choosing rows, columns or matrices of a dataset by their labels.

namespace kovalt::ui {

/// How a list shows positions without a label, and labels that are all numbers.
enum class Numbering {
    /// After the dimension's initial: "C1", "R101".
    prefixed,
    plain,
};

/// One entry for each position of a dimension. Nothing, and no message, if the dataset does not exist.
std::optional<Texts> LoadDimensionLabels(std::string_view dataset, Dimension dimension,
                                         Numbering numbering = Numbering::prefixed);
/// Fills a list with those entries and chooses one. It stays as it is if the dataset does not exist.
void FillDimensionCombo(Choice& list, std::string_view dataset, Dimension dimension, int index,
                        Numbering numbering = Numbering::prefixed);

/// The same with "Select:" before the entries, so that an entry's index is its position. An index of -1 chooses the
/// last entry.
void FillDimensionComboAfterPrompt(Choice& list, std::string_view dataset, Dimension dimension, int index,
                                   Numbering numbering = Numbering::plain);

/// The label picker. Gives the chosen positions, each followed by a blank; nothing if cancelled or without labels.
std::optional<std::string> select_labels(std::string_view dataset, Dimension dimension);

/// A control's name and caption.
struct Named {
    std::string_view name;
    std::string_view caption;
};

/// One column or row of an attribute dataset: three controls that add() places as one item. The list of attributes
/// follows the dataset's name as it is typed and the dimension, and is read again from the header, keeping the choice,
/// when the name's edit is left and at each showing.
class AttributeChooser {
public:
    AttributeChooser(Named dataset_edit, Named dimension_box, Named attribute_box,
                     Numbering numbering = Numbering::prefixed);

    operator Item() { return column(dataset, row(dimension_combo, attribute)); }

    /// Columns unless the box says "Row".
    Dimension dimension() const;
    /// The number of the chosen column or row, from 1; the first if none is chosen.
    int number() const;
    /// That column or row of the first matrix, as float, double or int. Throws Error if it cannot be read.
    template <class T = float>
    tvec<T> load() const;

    InputDataset dataset;
    ComboBox dimension_combo;
    EditableComboBox attribute;
};

/// A selection text, with "L" to pick it by the labels of `source` and "..." to name a dataset that holds it.
class SelectionEdit final : public BrowseEdit {
public:
    SelectionEdit(std::string_view name, std::string_view caption, std::string_view text, const Edit& source,
                  Dimension dimension);

    /// Names the "L" button, which is otherwise the edit's name and "Labels". It can stand inside add().
    SelectionEdit& labels(std::string_view name);
    /// After "...", puts the text in double quotes and adds `suffix`, such as " Col 1".
    SelectionEdit& after_browse_append(std::string_view suffix);

    Button labels_button;
};

}  // namespace kovalt::ui
