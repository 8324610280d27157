#include "editors/sheet.h"

#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

tstrvec labels_or_numbers(const tstrvec& labels, int count) {
    tstrvec shown;
    for (int position = 1; position <= count; ++position) shown.append(label_or_number(labels, position));
    return shown;
}

double value_of(std::string_view text) {
    const std::string_view word = trimmed_view(text);
    return word.empty() || word == trimmed_view(settings.missing_text) ? missing : StrToFloatDefault(word, 0);
}

}  // namespace

Sheet::Sheet(tsmat matrix, std::string caption) : matrix_(std::move(matrix)), caption_(std::move(caption)) {
    matrix_.rdvn = labels_or_numbers(matrix_.rdvn, matrix_.nr());
    matrix_.cdvn = labels_or_numbers(matrix_.cdvn, matrix_.nc());
}

std::string Sheet::text(int row, int column) const {
    if (const auto typed = typed_.find({row, column}); typed != typed_.end()) return typed->second;
    if (row == 0) return column == 0 ? "" : matrix_.cdvn.at(column);
    if (column == 0) return matrix_.rdvn.at(row);
    return FloatToStrPad(matrix_.fget(row, column), 0, -3);
}

void Sheet::set_text(int row, int column, const std::string& text) {
    // An editor that was only opened hands back the rounded text, which must not replace the value.
    if (text == this->text(row, column)) return;
    typed_[{row, column}] = text;
    if (row > 0 && column > 0) {
        matrix_.fput(row, column, value_of(text));
    } else if (row > 0) {
        matrix_.rdvn.at(row) = text;
    } else if (column > 0) {
        matrix_.cdvn.at(column) = text;
    }
}

std::vector<Sheet> load_sheets(std::string_view name) {
    tsmatds m = open_dataset(name);
    const bool named_by_file = m.nm() == 1 && !m.mdvn.hasval();
    std::vector<Sheet> sheets;
    for (const int k : m.matrices()) {
        sheets.emplace_back(m.take_matrix(), named_by_file ? BaseFileName(name) : label_or_number(m.mdvn, k));
    }
    return sheets;
}

void savetokovalt(std::span<const Sheet* const> sheets, const Sheet& active, std::string_view name) {
    const int nr = active.matrix().nr(), nc = active.matrix().nc();
    tsmat description;
    description.setdim(nr, nc, static_cast<int>(sheets.size()));
    description.rdvn = active.matrix().rdvn;
    description.cdvn = active.matrix().cdvn;

    DatasetWriter writer(name, SaveOptions{.header = {HeaderStyle::tkv5dataset, 6404}});
    for (const Sheet* sheet : sheets) {
        tsmat cells = sheet->matrix();
        if (cells.nr() > nr || cells.nc() > nc) {
            throw Error(
                fmt::format("Tab {} is larger than the active tab, so some of its cells would be lost. "
                            "Nothing was saved.",
                            sheet->caption()));
        }
        cells.reallocsize(nr, nc, missing_as<float>);
        writer.append(cells);
        description.mdvn.append(sheet->caption());
    }
    writer.finish(description);
}

}  // namespace kovalt
