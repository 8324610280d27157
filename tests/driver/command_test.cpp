/*
 * Plays scripts through a ScriptedUser and gathers what it shows in seen_, which a play hands over
 * and leaves empty for the next.
 */
#include "driver/command_test.h"

#include <utility>

#include "driver/scripted_user.h"

namespace kovalt::test {

CommandTest::CommandTest() { restart(); }
CommandTest::~CommandTest() = default;

Transcript CommandTest::play(std::string_view script) { return play({}, script); }

Transcript CommandTest::play(const std::function<void()>& open, std::string_view script) {
    try {
        user_->play(script, open);
    } catch (const ScriptError& error) {
        throw ScriptError(error.what() + ("\n" + std::exchange(seen_, {}).text));
    }
    return std::exchange(seen_, {});
}

std::string CommandTest::obstacle(std::string_view script, const std::function<void()>& open) {
    try {
        play(open, script);
    } catch (const ScriptError& error) {
        const std::string report = error.what();
        // play appends the text shown so far after a line break, so the first line alone is the
        // reason.
        return report.substr(0, report.find('\n'));
    }
    return {};
}

void CommandTest::press_stop() { user_->press_stop(); }

void CommandTest::restart() {
    // The old user is destroyed first; assigning alone would build the new one while the old still
    // lived.
    user_.reset();
    user_ = std::make_unique<ScriptedUser>([this](Seen kind, std::string_view text) {
        seen_.add(kind, text);
        if (watcher_) watcher_(kind, text);
    });
}

}  // namespace kovalt::test
