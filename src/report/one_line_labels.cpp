#include "report/one_line_labels.h"

namespace kovalt {

void put_labels_on_one_line(Log& log, const LabelsOnOneLine& labels) {
    for (const LabelOnOneLine& changed : labels) {
        if (changed.line_breaks == 1) {
            log.println("The label \"{}\" of {} {} held a line break, written as a blank.", changed.label, changed.what,
                        changed.position);
        } else {
            log.println("The label \"{}\" of {} {} held {} line breaks, written as blanks.", changed.label,
                        changed.what, changed.position, changed.line_breaks);
        }
    }
}

void show_labels_on_one_line(std::string_view title, const LabelsOnOneLine& labels) {
    if (labels.empty()) return;
    logfile log(title);
    put_labels_on_one_line(log, labels);
    log.browse();
}

}  // namespace kovalt
