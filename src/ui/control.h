#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {
class Log;
}

namespace kovalt::ui {

using Handler = std::function<void()>;
using Texts = std::vector<std::string>;

struct Widgets;

/// A handle on a real widget with its label; the widget holds the only copy of the state. A form declares its controls
/// as members, each with its name (by which tests find it), its caption and its default.
///
/// An event may have several handlers, which run in the order given. An exception in one ends in a message box.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    void set_name(std::string_view name);
    std::string caption() const;
    void set_caption(std::string_view caption);
    /// Sets the tool tip. It returns the control so that it can stand inside add().
    Control& hint(std::string_view text);

    /// Sets the label of the control's line in a report's echo of the options, which is otherwise its caption. It
    /// returns the control so that it can stand inside add().
    Control& echoes(std::string_view caption);
    std::string echo_caption() const;
    /// Writes that line: the label and the value (ui/echo.h). Controls that have no value to echo throw
    /// std::logic_error.
    virtual void echo(Log& log) const;

    /// Enabling and hiding take the label and the buttons beside the control along.
    bool enabled() const;
    void set_enabled(bool enabled);
    bool visible() const;
    void set_visible(bool visible);
    void focus();

    /// Makes a button part of this control, shown beside it. Throws once the control has been placed.
    void attach(Control& companion);

    /// The value has changed, by the user or from code. A handler that sets its own control does not run again.
    void on_change(Handler handler);
    /// The user has clicked. To follow a check box or a radio group use on_change.
    void on_click(Handler handler);
    void on_double_click(Handler handler);
    void on_enter(Handler handler);
    void on_exit(Handler handler);
    /// The control's form is being shown.
    void on_activate(Handler handler);

    /// For code that uses Qt; see ui/widgets.h.
    Widgets& widgets() const { return *widgets_; }
    /// A function that puts the value back to what it is now.
    virtual Handler memento() {
        return [] {};
    }

protected:
    explicit Control(std::unique_ptr<Widgets> widgets);

private:
    std::unique_ptr<Widgets> widgets_;
    std::optional<std::string> echo_caption_;
};

}  // namespace kovalt::ui
