#include "shell/command_runner.h"

#include "platform/user.h"
#include "ui/guarded.h"

namespace kovalt {
namespace {

/// Exchanges the two remembered dataset names for its lifetime.
struct OnMenuDataset {
    OnMenuDataset() { std::swap(settings.LastDataset, settings.LastMenuDataset); }
    ~OnMenuDataset() { std::swap(settings.LastDataset, settings.LastMenuDataset); }
};

void act(const Command& command) {
    if (command.on_menu_dataset) {
        const OnMenuDataset exchanged;
        command.action();
    } else {
        command.action();
    }
}

void remember_dataset(const Command& command) {
    if (command.dataset_step == DatasetStep::clear) settings.LastDataset.clear();
    if (command.dataset_step == DatasetStep::keep && command.on_menu_dataset) {
        settings.LastDataset = settings.LastMenuDataset;
    }
}

}  // namespace

void CommandRunner::run(const Command& command) {
    // A command that writes no report warns of a dataset once, at its end; a form's run does so for its own part.
    const WarningScope command_warnings(WarningScope::Kind::boxes_at_end);
    ui::guarded([&] {
        act(command);
        remember_dataset(command);
        if (!command.recorded.empty()) recorded_.emplace_back(command.recorded);
    });
}

void CommandRunner::executeprocedure(std::string_view name) {
    if (recorded_.empty()) return;
    const Command* command = find_command(name);
    if (command != nullptr && command->action != nullptr) run(*command);
}

}  // namespace kovalt
