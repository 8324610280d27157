#pragma once

#include <QString>

class QWidget;

// A control's value as scripts write it. These work on plain Qt widgets and throw ScriptError where a person could
// not do the same.

namespace kovalt::test {

QString get_value(QWidget& control);
/// Enters the control, changes it and leaves it.
void set_value(QWidget& control, const QString& value);
/// Types into a table view. A heading that is shown counts as row 0 or column 0.
void set_cell(QWidget& control, int row, int column, const QString& text);

}  // namespace kovalt::test
