/*
 * Turns the records of changed labels into sentences in a log, either the caller's or one opened
 * here for the purpose.
 */
#include "report/one_line_labels.h"

#include <string>

#include <fmt/format.h>

namespace kovalt {

void put_labels_on_one_line(Log& log, const LabelsOnOneLine& labels) {
    for (const LabelOnOneLine& changed : labels) {
        // Position 0 marks a text without a number, such as a title, which is named by its kind
        // alone.
        const std::string named = changed.position == 0 ? fmt::format("The {} \"{}\"", changed.what, changed.label)
                                                        : fmt::format("The label \"{}\" of {} {}", changed.label,
                                                                      changed.what, changed.position);
        if (changed.line_breaks == 1) {
            log.println("{} held a line break, written as a blank.", named);
        } else {
            log.println("{} held {} line breaks, written as blanks.", named, changed.line_breaks);
        }
    }
}

void show_labels_on_one_line(std::string_view title, const LabelsOnOneLine& labels) {
    // Returning before the log is made keeps an empty one from being shown.
    if (labels.empty()) return;
    logfile log(title);
    put_labels_on_one_line(log, labels);
    log.browse();
}

}  // namespace kovalt
