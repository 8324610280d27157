#include "platform/user.h"

#include <utility>

#include <fmt/format.h>

namespace kovalt {
namespace {

User nobody;
User* installed = &nobody;

}  // namespace

Answer User::message(MessageKind, std::string_view text, Buttons buttons) {
    fmt::print(stderr, "{}\n", text);
    return buttons == Buttons::ok ? Answer::ok : Answer::cancel;
}

bool User::launch_awaited(const Launch& program, std::function<void(bool succeeded)> ended) {
    if (!launch(program)) return false;
    ended(true);
    return true;
}

User& user() { return *installed; }

UserScope::UserScope(User& user) : previous_(std::exchange(installed, &user)) {}
UserScope::~UserScope() { installed = previous_; }

void ShowMessage(std::string_view text) { user().message(MessageKind::plain, text, Buttons::ok); }
void show_information(std::string_view text) { user().message(MessageKind::information, text, Buttons::ok); }
void show_warning(std::string_view text) { user().message(MessageKind::warning, text, Buttons::ok); }
void ErrorMessage(std::string_view text) { user().message(MessageKind::error, text, Buttons::ok); }

bool WarningMessage(std::string_view text) {
    return user().message(MessageKind::warning, text, Buttons::ok_cancel) != Answer::ok;
}

bool ConfirmMessage(std::string_view text) {
    return user().message(MessageKind::confirmation, text, Buttons::yes_no) == Answer::yes;
}

}  // namespace kovalt
