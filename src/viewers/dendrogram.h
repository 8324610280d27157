#pragma once

#include <string>
#include <string_view>

#include "ui/choices.h"

// How commands reach the dendrogram window. No Qt type shows here.

namespace kovalt {

enum class DiagramKind { labels_only, dendrogram, tree };

/// By the first letter, D or T.
DiagramKind DiagramKindFromText(std::string_view text);

enum class RowOrder { as_stored, reversed };

/// Draws a dataset of clusters (nodes by levels, finest first) in the one modeless dendrogram window. Throws FileError,
/// with the window as it was, if the dataset cannot be read. Reversed, it draws a copy, "rdend" in the scratch folder
/// (take_scratch_dataset).
void ShowDendrogram(const std::string& name, DiagramKind kind, RowOrder order = RowOrder::as_stored);

/// The field of the analyses that end with a dendrogram.
class DiagramTypeCombo final : public ui::EditableComboBox {
public:
    explicit DiagramTypeCombo(std::string_view caption = "Diagram Type:", std::string_view text = "Dendrogram")
        : EditableComboBox("DiagramType", caption, {"Dendrogram", "Tree Diagram"}, text) {}

    /// ShowDendrogram of the chosen kind, unless the option Display Graphical Dendrograms is off.
    void draw_if_wanted(const std::string& name, RowOrder order = RowOrder::as_stored) const;
};

}  // namespace kovalt
