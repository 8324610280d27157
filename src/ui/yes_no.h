#pragma once

#include "base/number_text.h"
#include "ui/choices.h"

namespace kovalt::ui {

/// The answer in an older dialog's list, which is left showing it as "YES" or "NO". A text that is neither gets a
/// warning and counts as no.
inline bool settle_yes_no(EditableComboBox& list) {
    const bool yes = StrToBoolChecked(list.text()).value_or(false);
    list.set_text(BoolToYesNo(yes));
    return yes;
}

}  // namespace kovalt::ui
