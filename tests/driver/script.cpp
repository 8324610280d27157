/*
 * Cuts a script into verbs and what follows them. Skipped lines are counted too, so a number
 * matches the script's own lines: after a comment and a blank line comes 3.
 */
#include "driver/script.h"

#include "base/strings.h"

namespace kovalt::test {

std::deque<ScriptLine> parse_script(std::string_view script) {
    std::deque<ScriptLine> lines;
    int number = 0;
    for (const std::string& raw : split(script, '\n')) {
        ++number;
        const std::string text = Trim(raw);
        if (text.empty() || text.starts_with('#')) continue;
        const std::string verb = text.substr(0, text.find_first_of(" \t"));
        lines.push_back({number, LowerCaseStr(verb), Trim(text.substr(verb.size()))});
    }
    return lines;
}

}  // namespace kovalt::test
