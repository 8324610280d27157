/*
 * Writes a warning with the greatest length a dataset keeps, then one line for each cut label with
 * its first 40 characters and its recorded length, or nothing when no label was cut.
 */
#include "report/cut_labels.h"

#include "base/strings.h"

namespace kovalt {

void put_cut_labels(Log& log, const CutLabels& cut) {
    if (cut.labels.empty()) return;
    constexpr int shown = 40;
    log.println("WARNING: The dataset holds labels of at most {} characters, so it keeps these cut:", cut.longest);
    for (const auto& [d, label, characters] : cut.labels) {
        log.println("    {} label {}... ({} characters)",
                    d == Dimension::rows      ? "Row"
                    : d == Dimension::columns ? "Column"
                                              : "Matrix",
                    left_chars(label, shown), characters);
    }
    log.lf();
}

}  // namespace kovalt
