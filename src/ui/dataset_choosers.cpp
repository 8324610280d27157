/*
 * Offers the rows, columns or matrices of a dataset for choice by reading the labels from its
 * header. LoadDimensionLabels makes the entries, and the two fill functions put them into a list
 * or leave it alone if there is no dataset. AttributeChooser repeats the filling as its name and
 * dimension change, and SelectionEdit writes positions picked in a modal dialog into its text.
 * Positions count from 1 in datasets and from 0 in lists, so the code converts between them.
 */
#include "ui/dataset_choosers.h"

#include <algorithm>

#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt::ui {
namespace {

class TSelectLabelsDlg final : public Dialog {
public:
    explicit TSelectLabelsDlg(const tstrvec& labels) : Dialog("Select Labels") {
        ulabels.set_items({labels.begin(), labels.end()});
        add(ulabels);
        HelpBtn.set_visible(false);
    }

    std::string positions() const {
        std::string text;
        // List indices become positions: checked items 0 and 2 give "1 3 ".
        for (const int index : ulabels.checked_indices()) text += std::to_string(index + 1) + " ";
        return text;
    }

private:
    MultiListBox ulabels{"ulabels", ""};
};

std::string prefix_for(Dimension dimension) {
    return dimension == Dimension::rows ? "R" : dimension == Dimension::columns ? "C" : "M";
}

}  // namespace

std::optional<Texts> LoadDimensionLabels(std::string_view dataset, Dimension dimension, Numbering numbering) {
    if (!HeaderFileExists(dataset)) return std::nullopt;
    const tsmat header = load_header(dataset);
    tstrvec labels = header.labels(dimension);
    // Set before the loop, as the entries below are built with it; when plain, the prefix is
    // empty.
    labels.prefix = numbering == Numbering::prefixed ? prefix_for(dimension) : "";
    const bool numeric = allnumeric(labels);
    Texts entries;
    for (int k = 1; k <= header.size(dimension); ++k) {
        // Labels that are all numbers get the prefix too, so that "101" shows as "R101" for rows.
        // There may be fewer labels than positions, hence the test of k before labels[k] is read.
        entries.push_back(numeric && k <= labels.n() ? labels.prefix + labels[k] : labels.labelget(k));
    }
    return entries;
}

void FillDimensionCombo(Choice& list, std::string_view dataset, Dimension dimension, int index, Numbering numbering) {
    if (const auto entries = LoadDimensionLabels(dataset, dimension, numbering)) list.set_items(*entries, index);
}

void FillDimensionComboAfterPrompt(Choice& list, std::string_view dataset, Dimension dimension, int index,
                                   Numbering numbering) {
    const auto entries = LoadDimensionLabels(dataset, dimension, numbering);
    if (!entries) return;
    Texts items{"Select:"};
    items.insert(items.end(), entries->begin(), entries->end());
    // With 3 entries there are 4 items, and -1 becomes 3, the last entry. With no entries it
    // becomes 0, the prompt itself.
    list.set_items(items, index < 0 ? static_cast<int>(items.size()) - 1 : index);
}

std::optional<std::string> select_labels(std::string_view dataset, Dimension dimension) {
    // Without a name there is nothing to report, so this ends with no message.
    if (StripExtension(dataset).empty()) return std::nullopt;
    // A missing dataset yields an empty list of labels and so gets the same message as one without
    // labels.
    const tstrvec labels = HeaderFileExists(dataset) ? load_header(dataset).labels(dimension) : tstrvec();
    if (labels.n() == 0) {
        show_information("Error: File does not contain labels.");
        return std::nullopt;
    }
    TSelectLabelsDlg picker(labels);
    return picker.show() ? std::optional(picker.positions()) : std::nullopt;
}

AttributeChooser::AttributeChooser(Named dataset_edit, Named dimension_box, Named attribute_box, Numbering numbering)
    : dataset(dataset_edit.name, dataset_edit.caption),
      dimension_combo(dimension_box.name, dimension_box.caption, {"Column", "Row"}),
      attribute(attribute_box.name, attribute_box.caption) {
    // Name and dimension are read when the handler runs, not here. The handlers hold `this`, so
    // the chooser has to stay where it was built.
    const auto refill = [this, numbering](int index) {
        FillDimensionCombo(attribute, dataset.text(), dimension(), index, numbering);
    };
    // number() counts from 1 and gives 1 if nothing is chosen, so the refilled list then shows its
    // first entry.
    const auto refill_keeping_choice = [this, refill] { refill(number() - 1); };
    // Another dataset or dimension has other attributes, so the old choice is dropped for the
    // first entry. While the typed name matches no dataset, the list stays as it was.
    dataset.on_change([refill] { refill(0); });
    dimension_combo.on_change([refill] { refill(0); });
    // The header may have been written since the name was typed.
    dataset.on_exit(refill_keeping_choice);
    dataset.on_activate(refill_keeping_choice);
}

Dimension AttributeChooser::dimension() const {
    return initial_of(dimension_combo.text()) == 'R' ? Dimension::rows : Dimension::columns;
}

// Index 2 gives 3; -1, as for a typed text that matches no item, gives 1.
int AttributeChooser::number() const { return std::max(attribute.index(), 0) + 1; }

template <class T>
tvec<T> AttributeChooser::load() const {
    return load_line<T>(dataset.text(), dimension() == Dimension::rows ? Line::row : Line::column, number());
}

// The body of load is visible here alone, so a further element type needs its own line below or it
// will not link.
template tvec<float> AttributeChooser::load() const;
template tvec<double> AttributeChooser::load() const;
template tvec<int> AttributeChooser::load() const;

// `source` is kept by reference and read at each click, so the picker uses the name it holds then.
// It must live as long as this edit can be clicked. Cancelling the picker leaves the text as it
// is.
SelectionEdit::SelectionEdit(std::string_view name, std::string_view caption, std::string_view text, const Edit& source,
                             Dimension dimension)
    : BrowseEdit(name, caption, text, BrowseInputDataset), labels_button(std::string(name) + "Labels", "L") {
    attach(labels_button.hint("Select Labels"));
    labels_button.on_click([this, &source, dimension] {
        if (const auto positions = select_labels(source.text(), dimension)) set_text(*positions);
    });
}

SelectionEdit& SelectionEdit::labels(std::string_view name) {
    labels_button.set_name(name);
    return *this;
}

SelectionEdit& SelectionEdit::after_browse_append(std::string_view suffix) {
    // The suffix is copied, since the view passed in may be gone by the time the user browses.
    // With " Col 1", a chosen name abc becomes "abc" Col 1, quotes included.
    on_browse([this, suffix = std::string(suffix)] { set_text(QuoteStr(text()) + suffix); });
    return *this;
}

}  // namespace kovalt::ui
