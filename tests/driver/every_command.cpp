#include "driver/every_command.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <fmt/format.h>

#include "platform/paths.h"
#include "support/sandbox.h"
#include "ui/widgets.h"

namespace kovalt::test {
namespace {

/// Finds the dataset fields of the forms shown while it lives.
class FieldWatcher final : public QObject {
public:
    FieldWatcher() { qApp->installEventFilter(this); }

    /// For each input, its name and whether it takes a list.
    std::vector<std::pair<std::string, bool>> inputs;
    Texts unnamed_outputs;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !qobject_cast<QDialog*>(watched)) return false;
        for (const QWidget* field : watched->findChildren<QWidget*>()) {
            if (field->isHidden() || !field->isEnabled()) continue;
            const std::string name = ui::from_qt(field->objectName());
            const auto* edit = qobject_cast<const QLineEdit*>(field);
            if (field->property(ui::names_input_dataset).toBool()) inputs.emplace_back(name, !edit);
            if (field->property(ui::names_output_dataset).toBool() && edit->text().isEmpty())
                unnamed_outputs.push_back(name);
        }
        return false;
    }
};

}  // namespace

bool may_run(const ListedCommand& row) {
    return row.command->action && !row.path.starts_with("File >") && row.command->icon != Icon::exit;
}

Files files_here() {
    Files files;
    for (const std::string& name : files_in(".")) files[name] = read_bytes(name);
    return files;
}

class FormCounter::Filter final : public QObject {
public:
    Filter() { qApp->installEventFilter(this); }
    int shown = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) ++shown;
        return false;
    }
};

FormCounter::FormCounter() : filter_(std::make_unique<Filter>()) {}
FormCounter::~FormCounter() = default;
int FormCounter::shown() const { return filter_->shown; }

Texts EveryCommandTest::scripts_for(std::string_view handler, std::string_view opening) {
    FieldWatcher form;
    const std::string command = fmt::format("{}command {}\n", opening, handler);
    play(command);
    const int count = std::ssize(form.inputs);
    Texts scripts;
    for (int awkward = 0; awkward < count + (count > 1); ++awkward) {
        std::string script = command;
        for (const std::string& output : form.unnamed_outputs) script += fmt::format("set {0} = {0}\n", output);
        for (int i = 0; const auto& [input, is_list] : form.inputs) {
            const bool odd = i++ == awkward || awkward == count;
            script += fmt::format("set {} = {}{}\n", input, odd ? "odd" : "sound", is_list ? "|sound" : "");
        }
        scripts.push_back(script + "ok\n");
    }
    return scripts;
}

}  // namespace kovalt::test
