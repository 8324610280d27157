#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QWidget;

// Widgets are found by object name, else by caption or label. Among equals, one that a person could use goes first.

namespace kovalt::test {

/// A caption as it is compared: without case, "&", surrounding blanks and a final colon.
QString plain_caption(QString caption);

/// Each is null if the window has none.
QWidget* find_control(const QWidget& window, const QString& name);
QAbstractButton* find_button(const QWidget& window, const QString& name);
QAbstractButton* find_accepting_button(const QWidget& window);
QAction* find_menu_item(const QWidget& window, const QString& name);
/// An item of the pop-up menu that the window's control in focus opens, as the menu key opens it at the control's
/// current place; the menu is closed again before the item is returned.
QAction* find_popup_item(const QWidget& window, const QString& name);

/// The buttons of a radio group; null for any other widget.
QButtonGroup* radio_buttons_of(const QWidget& widget);

/// Brings the control's tab forward. Throws ScriptError if it is hidden or disabled.
void reach(QWidget& control);

}  // namespace kovalt::test
