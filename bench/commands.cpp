/*
 * Plays a script to a scripted user, keeps the shortest run, and throws the text of any messages
 * collected on the way.
 */
#include "commands.h"

#include <stdexcept>

#include "driver/scripted_user.h"
#include "harness.h"

namespace kovalt::bench {

double command_seconds(std::string_view script, int runs) {
    std::string messages;
    test::ScriptedUser user([&](test::Seen kind, std::string_view text) {
        if (kind == test::Seen::message) messages += text;
    });
    const double best = seconds([&] { user.play(script); }, runs);
    if (!messages.empty()) throw std::runtime_error(messages);
    return best;
}

}  // namespace kovalt::bench
