/*
 * Checks what happens when a dataset's data file holds more cells than its header announces: the
 * surplus is left unread, and a warning names the file exactly once. Each test writes such a
 * dataset, plays command scripts against it and counts the warning in the whole transcript, then
 * checks whether it came in the log or in a message box. The expected place depends on whether the
 * command writes a report that can carry it.
 */
#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SurplusCells : public CommandTest {};

// Counts without overlap, since the search goes on behind each find: "aa" occurs twice in "aaaa".
// `part` must not be empty, or the search would find it at the same place for ever.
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
    // The header announces 2 x 3 x 1 = 6 cells, so the first six of the nine fill the matrix row
    // by row, and the last three must appear nowhere.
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
        // Counted over the whole transcript and not just the log, so a second notice in any other
        // place would fail too.
        EXPECT_EQ(occurrences(t.text, warning), 1);
        EXPECT_THAT(t.log(), HasSubstr(warning));
        if (c.output.empty()) {
            EXPECT_THAT(t.log(),
                        HasSubstr("  1    1 2 3\n  2    4 5 6\n\n\nMatrix has 2 rows, 3 columns, and 1 levels."));
        } else {
            // One level is expected: the three surplus cells must not turn into the start of
            // another.
            EXPECT_EQ(read_stack(c.output), std::vector<Rows>{c.cells});
        }
    }
}

/// A labelled network whose data file holds two cells more than its header announces.
void write_with_surplus(const std::string& name) {
    write_dataset(name, {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}, {{"ann", "bob", "cy"}});
    // The header keeps announcing 3 x 3 = 9 cells while the data grows to 11. The old bytes are
    // read before the file is written anew, as the argument is evaluated before the call.
    write_bytes(name + ".##d", read_bytes(name + ".##d") + stored<float>({7, 8}));
}

// The sizes are fixed in the text, so this fits only datasets made by write_with_surplus().
std::string surplus_warning(const std::string& name) {
    return fmt::format(
        "The data file {0}.##d holds more than the 3 x 3 x 1 cells that {0}.##h announces; only those "
        "are read.",
        name);
}

TEST_F(SurplusCells, AreNamedOnceByEachCommandRunInItsReportOrElseInOneBox) {
    write_with_surplus("net");
    const std::string named = "holds more than the 3 x 3 x 1 cells";
    // `box` is for a command that leaves no report to carry the notice, `line` for one whose log
    // has it.
    enum class Notice { box, line };
    struct Case {
        std::string script;
        Notice notice;
    };
    // Each form reads the dataset as its name is typed, and again when it runs.
    const Case cases[] = {
        {"command DL2Click\nset InputFn = net\nok", Notice::box},
        {"command Raw2Click\nset InputFn = net\nok", Notice::box},
        // A report written after the dataset was read takes the notice.
        {"command DL2Click\nset InputFn = net\nset MatrixFormat = Edgelist1\nset pcutoff = 5\nok", Notice::line},
        {"command Browse1Click\nchoose net.##h\nclick Open", Notice::box},
        {"command Unpack2Click\nset InputFn = net\nset Prefix = u\nok", Notice::line},
        {"command Attribute2Click\nset InputFn = net\nset WhichRowCol = bob\nok", Notice::line},
        {"command Paths1Click\nset InputFn = net\nset FromNode = ann\nset ToNode = cy\nok", Notice::line},
        {"command BetaReachCentrality1Click\nset InputFn = net\nok", Notice::line},
        {"command Trajectories1Click\nset InputFn = net\nok", Notice::line},
        {"command Extract1Click\nset InputFn = net\nset Rows = 1 2\nset OutputFn = part\nok", Notice::line},
    };
    for (const auto& [script, notice] : cases) {
        SCOPED_TRACE(script);
        const Transcript t = play(script);
        // Two readings of the dataset must still give one notice, so what was already said has to
        // be remembered from the typing of the name to the end of the run.
        EXPECT_EQ(occurrences(t.text, named), 1) << t;
        if (notice == Notice::box) {
            EXPECT_THAT(t.messages, ElementsAre(HasSubstr(named)));
        } else {
            EXPECT_THAT(t.messages, IsEmpty());
            // The line feeds on both sides make sure that the notice stands on a line of its own.
            EXPECT_THAT(t.log(), HasSubstr("\n" + surplus_warning("net") + "\n"));
        }
    }
    // Filled in and cancelled, a form says nothing.
    EXPECT_THAT(play("command DL2Click\nset InputFn = net\ncancel").text, Not(HasSubstr(named)));
}

TEST_F(SurplusCells, AreNamedOnceForEachDatasetInTheLogOfABatch) {
    write_with_surplus("net");
    write_with_surplus("other");
    // Both datasets are read again by the later lines, `net` three times in all and `other` twice,
    // to show that a repeated reading adds nothing.
    write_bytes("job.txt", "a = transp(net)\nb = transp(other)\nc = add(net other)\nd = transp(transp(net))\n");
    const Transcript t = play("algebra batch job.txt");
    // The log is compared whole: the notices come in the order of first reading, and nothing else
    // is there.
    EXPECT_EQ(t.log(), surplus_warning("net") + "\n" + surplus_warning("other") + "\n");
    // Another line is a log of its own.
    EXPECT_EQ(play("algebra e = add(transp(net) net)").log(), surplus_warning("net") + "\n");
}

}  // namespace
}  // namespace kovalt::test
