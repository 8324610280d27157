#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/user.h"
#include "ui/buttons.h"
#include "ui/displays.h"

namespace kovalt::ui {

/// Blocks every other window, so that STOP is the only input that a running computation can get.
class TWaitingForm final : public QDialog {
public:
    TWaitingForm();
    /// Gives the focus back to the control that had it when this opened, if that is still shown.
    ~TWaitingForm() override;

    void display(const WaitingState& state);
    /// True, once, after STOP was pressed.
    bool take_stop_request();

    /// The user cannot close it.
    void reject() override {}

private:
    /// Escape presses STOP.
    void keyPressEvent(QKeyEvent* event) override;

    Label Box{"Box", "Calculating ...."};
    ProgressBar Gauge1{"Gauge1"};
    Button StopBtn{"StopBtn", " STOP!"};
    bool stop_pressed_ = false;
    /// A window that stays open below, as the command window does between its lines, is typed into again at once.
    QPointer<QWidget> focused_before_;
};

}  // namespace kovalt::ui
