#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class ReachabilityCommand : public CommandTest {
protected:
    Transcript run(const std::string& type) {
        return play("command Reachability1Click\nset InputFn = net\nset TypeData = " + type + "\nok");
    }
};

TEST_F(ReachabilityCommand, BestPathsUnderEachReading) {
    // 1 -> 2 -> 3 with values 2 and 0.5, a negative cell 3 -> 1, and the missing cell 3 -> 2, through which no path
    // passes; 1 -> 3 is missing too, and takes the value of the path found. The diagonal is never written.
    write_dataset("net", {{7, 2, NA}, {0, 0, 0.5}, {-1, NA, 0}});
    struct Case {
        std::string type;
        Rows expected;
    };
    for (const Case& c : {Case{"Adjacency", {{7, 1, 1}, {0, 0, 1}, {0, NA, 0}}},
                          // 3 -> 2 is weakest through 3 -> 1 -> 2; 2 -> 1 keeps its 0 over the path of -1.
                          Case{"strengths", {{7, 2, 0.5}, {0, 0, 0.5}, {-1, -1, 0}}},
                          // 2 -> 3 -> 1 costs -0.5, 3 -> 1 -> 2 costs 1.
                          Case{"Costs", {{7, 2, 2.5}, {-0.5, 0, 0.5}, {-1, 1, 0}}},
                          // 3 -> 1 -> 2 gives -2, and 3 -> 2 -> 1 then -2 x 0, more than -1.
                          Case{"Probabilities", {{7, 2, 1}, {0, 0, 0.5}, {0, -2, 0}}}}) {
        SCOPED_TRACE(c.type);
        const Transcript t = run(c.type);
        EXPECT_TRUE(has_cells(read_dataset("Reachability"), c.expected));
    }
}

TEST_F(ReachabilityCommand, EachRelationUnderItsNumber) {
    write_stack("net", {{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}});
    const Transcript t = run("Adjacency");
    EXPECT_EQ(read_stack("Reachability"),
              (std::vector<Rows>{{{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}}));
    EXPECT_THAT(t.log(), HasSubstr("Matrix #2\n"));
    EXPECT_THAT(t.log(), HasSubstr("Type of data:                           ADJACENCY"));
}

}  // namespace
}  // namespace kovalt::test
