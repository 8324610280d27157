#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class SurplusCells : public CommandTest {};

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(SurplusCells, AreLeftUnreadAndTheReportSaysSoOnce) {
    // Nine cells under a header of six.
    write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
    const std::string warning =
        "The data file fewer.##d holds more than the 2 x 3 x 1 cells that fewer.##h announces; only those are read.";
    const Rows announced{{1, 2, 3}, {4, 5, 6}}, transposed{{1, 4}, {2, 5}, {3, 6}};
    struct Case {
        std::string command, script, output;
        Rows cells;
    };
    const std::vector<Case> cases{
        {"Display", "command Display1Click\nset DispDSFilename = fewer\nok", "", {}},
        {"Extract", "command Extract1Click\nset InputFn = fewer\nset OutputFn = part\nok", "part", announced},
        {"Transpose", "command Transpose1Click\nset InputFn = fewer\nset Output = turned\nok", "turned", transposed},
        {"the algebra", "algebra turned = transp(fewer)", "turned", transposed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Transcript t = play(c.script);
        EXPECT_THAT(t.messages, IsEmpty());
        EXPECT_EQ(occurrences(t.text, warning), 1);
        EXPECT_THAT(t.log(), HasSubstr(warning));
        if (c.output.empty()) {
            EXPECT_THAT(t.log(),
                        HasSubstr("  1    1 2 3\n  2    4 5 6\n\n\nMatrix has 2 rows, 3 columns, and 1 levels."));
        } else {
            EXPECT_EQ(read_stack(c.output), std::vector<Rows>{c.cells});
        }
    }
}

}  // namespace
}  // namespace kovalt::test
