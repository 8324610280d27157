/*
 * Marks a timer eleven times by name and once without, then matches the memo lines and the
 * displayed table against patterns, since the clock readings differ from run to run.
 */
#include "shell/timer.h"

#include <gmock/gmock.h>

namespace kovalt::test {
namespace {

using testing::MatchesRegex;

TEST(Timer, TheEleventhMarkStartsTheListAgain) {
    timer watch;
    for (int mark = 1; mark <= 11; ++mark) watch.mark("m" + std::to_string(mark));
    // The list started again at m11, so this unnamed mark is the second in it and shows as 2.
    watch.mark();
    EXPECT_LE(watch.elapsed(1), watch.elapsed(2));

    const std::string clock = "[0-9]{2}:[0-9]{2}:[0-9]{2}";
    const auto memo_line = [&](const std::string& label) { return MatchesRegex(label + "( \\| " + clock + "){3}"); };
    EXPECT_THAT(watch.memo_lines(), testing::ElementsAre(" ", "|Event| |Time| |Interval| |Elapsed|", memo_line("Begin"),
                                                         memo_line("m11"), memo_line("2"), " "));
    watch.reset();
    TextSink out;
    watch.display(out);
    EXPECT_THAT(out.text(), MatchesRegex("\n     Event      Time  Interval   Elapsed\n     Begin  " + clock +
                                         "  00:00:00  00:00:00\n\n"));
}

}  // namespace
}  // namespace kovalt::test
