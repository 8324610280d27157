#include "shell/application.h"

#include <QApplication>

#include "platform/paths.h"
#include "shell/command_line.h"
#include "shell/folder_panel.h"
#include "shell/main_form.h"

namespace kovalt {
namespace {

Application* running = nullptr;

const ArgumentHandlers argument_handlers{
    .display_dataset = nullptr,
    .run_command_file = nullptr,
};

}  // namespace

Application& application() { return *running; }

Application::Application() : start_folder_(current_folder()), main_form_(std::make_unique<TMainForm>()) {
    running = this;
    main_form_->folder_panel().load();
    main_form_->refresh();
    main_form_->show();
}

Application::~Application() { running = nullptr; }

void Application::handleparameters(const std::vector<std::string>& arguments) {
    try {
        handle_arguments(arguments, start_folder_, argument_handlers);
    } catch (const std::exception&) {
        main_form_->log("Problem handling command line parameters.");
    }
}

RunOutcome Application::run(std::string_view handler) {
    const Command* command = find_command(handler);
    if (command == nullptr) return RunOutcome::unknown;
    if (command->action == nullptr) return RunOutcome::unavailable;
    main_form_->run(*command);
    return RunOutcome::ran;
}

void Application::RunChangeDir(const std::string& folder) { main_form_->folder_panel().RunChangeDir(folder); }

int Application::exec() {
    main_form_->on_close = [] { QApplication::exit(); };
    return QApplication::exec();
}

void Application::close() { main_form_->close(); }

bool Application::is_open() const { return main_form_->isVisible(); }

}  // namespace kovalt
