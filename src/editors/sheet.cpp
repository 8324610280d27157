/*
 * Turns a dataset into sheets and sheets back into a dataset. A table is one row and one column
 * larger than its matrix, because row 0 and column 0 hold the labels: a 3 by 4 matrix fills a 4 by
 * 5 table. Saving appends the matrices one by one and hands over the size and labels last.
 */
#include "editors/sheet.h"

#include "base/settings.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "storage/dataset_names.h"

namespace kovalt {

std::vector<SheetPage> load_sheets(std::string_view name) {
    tsmatds m = open_dataset(name);
    // A single matrix without a label of its own is captioned with the file's base name.
    const bool named_by_file = m.nm() == 1 && !m.mdvn.hasval();
    std::vector<SheetPage> sheets;
    for (const int k : m.matrices()) {
        SheetPage& sheet = sheets.emplace_back();
        sheet.caption = named_by_file ? BaseFileName(name) : label_or_number(m.mdvn, k);
        sheet.table.setrowcount(m.nr() + 1);
        sheet.table.setcolcount(m.nc() + 1);
        // take_matrix() is given no index, so it must run once per k, in order, to match the
        // captions.
        fill_sheet(sheet.table, browser_layout, m.take_matrix());
    }
    return sheets;
}

void savetokovalt(std::span<const SheetPage* const> sheets, const SheetPage& active, std::string_view name) {
    const int nr = active.table.rowcount() - 1, nc = active.table.colcount() - 1;
    tsmat description;
    description.setdim(nr, nc, static_cast<int>(sheets.size()));
    description.rdvn = read_row_labels(active.table, browser_layout, nr, SheetLabels::all);
    description.cdvn = read_column_labels(active.table, browser_layout, nc, SheetLabels::all);

    const SheetReading reading{.word = 0, .missing_text = settings.missing_text, .large_is_missing = false};
    DatasetWriter writer(name, SaveOptions{.header = {HeaderStyle::tkv5dataset, 6404}});
    for (const SheetPage* sheet : sheets) {
        // With a 5 by 5 active table the limit is 4, so a tab of 6 rows (5 > 4) stops the save
        // before finish() is reached.
        if (sheet->table.rowcount() - 1 > nr || sheet->table.colcount() - 1 > nc) {
            throw Error(
                fmt::format("Tab {} is larger than the active tab, so some of its cells would be lost. "
                            "Nothing was saved.",
                            sheet->caption));
        }
        writer.append(read_sheet(sheet->table, browser_layout, nr, nc, reading));
        description.mdvn.append(sheet->caption);
    }
    writer.finish(description);
}

}  // namespace kovalt
