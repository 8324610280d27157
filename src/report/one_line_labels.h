#pragma once

#include "core/label_ops.h"
#include "report/log.h"

namespace kovalt {

/// A line for each label that a file of lines holds with blanks for its line breaks, naming the label as written:
/// The label "Ann Smith" of node 1 held a line break, written as a blank. A title is named as one:
/// The title "Spring term" held a line break, written as a blank.
void put_labels_on_one_line(Log& log, const LabelsOnOneLine& labels);

/// For a command that writes no log of its own: the same lines in a log of that title, shown, if there are any.
void show_labels_on_one_line(std::string_view title, const LabelsOnOneLine& labels);

}  // namespace kovalt
