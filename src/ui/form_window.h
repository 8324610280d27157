#pragma once

#include <QDialog>
#include <functional>

#include "ui/arranger.h"

class QHBoxLayout;

namespace kovalt::ui {

/// The window behind a form: the form's items above a line of buttons.
class FormWindow final : public QDialog {
public:
    FormWindow();

    void place(const Item& item);
    void add_button(Control& button) { buttons_.push_back(&button); }
    /// Completes the window before its first showing. The buttons come last so that they are last in the tab order.
    void finish(Control& ok, Control& cancel, Control& help);
    const std::vector<Control*>& controls() const { return arranger_.controls(); }

    /// Puts the cursor in `control`, or in the first field that takes it if that is null, with its text selected. So
    /// each showing starts where the user expects to type, not where the last one was left.
    void focus_first_field(const Control* control);

    /// Cancel, Escape and the close box do nothing while the form runs, apart from calling this handler, if any.
    void reject() override;
    bool running = false;
    std::function<void()> while_running_rejected;

private:
    QGridLayout* body_;
    QHBoxLayout* button_line_;
    std::vector<Control*> buttons_;
    Arranger arranger_;
};

}  // namespace kovalt::ui
