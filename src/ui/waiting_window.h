#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "platform/user.h"
#include "ui/buttons.h"
#include "ui/displays.h"

namespace kovalt::ui {

/// For its lifetime, the keys typed into the waiting window, Escape aside, are handed to `take`, as a console takes
/// what is typed ahead while a line runs. Without one, the window ignores them.
class TypingAhead {
public:
    explicit TypingAhead(std::function<void(const QKeyEvent&)> take);
    ~TypingAhead();
    TypingAhead(const TypingAhead&) = delete;
    TypingAhead& operator=(const TypingAhead&) = delete;

    /// The one begun last, if any.
    static TypingAhead* current();
    void take(const QKeyEvent& key) const { take_(key); }

private:
    std::function<void(const QKeyEvent&)> take_;
    TypingAhead* outer_;
};

/// The frame of every window that waits for a computation: a title bar for which the window manager is asked for no
/// buttons, since such a window ends with its work or with STOP alone. Some window managers (openbox) keep close and
/// minimise all the same; the window ignores a close.
inline constexpr Qt::WindowFlags waiting_window_flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

/// Blocks every other window, so that STOP is the only input that a running computation can get. STOP is pressed by a
/// click or by Escape alone: the button takes no focus, so that a blank or Enter typed meanwhile does not press it.
/// While someone types ahead, the keys typed go to them, whichever window they were typed in.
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
    /// Escape presses STOP; other keys go to the one typing ahead.
    void keyPressEvent(QKeyEvent* event) override;
    /// While someone types ahead: the keys typed, and the clicks on other windows.
    bool eventFilter(QObject* target, QEvent* event) override;

    Label Box{"Box", "Calculating ...."};
    ProgressBar Gauge1{"Gauge1"};
    Button StopBtn{"StopBtn", " STOP!"};
    bool stop_pressed_ = false;
    /// A window that stays open below, as the command window does between its lines, is typed into again at once.
    QPointer<QWidget> focused_before_;
};

}  // namespace kovalt::ui
