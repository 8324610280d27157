#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user.h"

namespace kovalt {

// Commands start programs with these, which go through user().launch. False if nothing could be started.

bool RunProgram(std::string program, std::vector<std::string> arguments = {}, std::string folder = {});
/// Hands a file or a link to the desktop's opener, and returns at once. `failed` is called, then or once the opener
/// has ended, if it could not be started or could not open the target.
void open_with_desktop(std::string_view target, std::function<void()> failed);
/// Hands a text file to the default printer. Throws Error if there is no print system.
void send_to_printer(std::string_view path);

/// The full path of an executable file; a bare name is looked up on PATH.
std::optional<std::string> find_program(std::string_view name);

/// There is such a file, or such a program on PATH.
bool program_exists(std::string_view name);
/// What the desktop's User::launch does. The program is detached: it outlives this one and is never waited for. With
/// no such folder it starts in the current one.
[[nodiscard]] bool start_program(const Launch& launch);

/// A program whose exit status tells whether it did its work, as the desktop's opener's does. It is this program's
/// child, but in a session of its own, so it outlives this one too.
class AwaitedProgram {
public:
    /// Nullopt if the program could not be started.
    static std::optional<AwaitedProgram> start(const Launch& launch);

    /// Nullopt while the program runs, then whether it ended with status 0. Never waits.
    std::optional<bool> succeeded();

private:
    explicit AwaitedProgram(int process) : process_(process) {}

    int process_;
    std::optional<bool> outcome_;
};

}  // namespace kovalt
