#pragma once

#include "base/number_text.h"
#include "ui/choices.h"

namespace kovalt::ui {

/// "YES" and "NO", or the list's own item.
enum class AnswerShown { in_capitals, as_item };

/// The answer in an older dialog's list, which is left showing it. A text that is neither yes nor no gets a warning
/// and counts as no.
inline bool settle_yes_no(EditableComboBox& list, AnswerShown shown = AnswerShown::in_capitals) {
    const bool yes = StrToBoolChecked(list.text()).value_or(false);
    shown == AnswerShown::as_item ? list.select(BoolToYesNo(yes)) : list.set_text(BoolToYesNo(yes));
    return yes;
}

}  // namespace kovalt::ui
