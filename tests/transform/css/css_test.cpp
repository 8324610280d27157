/*
 * Runs the CSS1Click, Pooled1Click and Rank1Click commands from short scripts and compares the
 * datasets they save and the messages they give with expected ones. The pooling tests share one
 * stack, in which matrix k is respondent k's view, so every rule works on the same cells. Its
 * single NA, respondent 1's view of cell (2,3), shows which rules skip a missing cell and which
 * pass it on.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Css : public CommandTest {
protected:
    Css() {
        // Three respondents' views of three actors.
        write_stack(
            "css",
            {{{0, 1, 0}, {1, 0, NA}, {0, 0, 0}}, {{0, 1, 1}, {0, 0, 1}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 0}}});
    }

    // Settings, unless empty, must end in a newline, since the Output line is appended straight
    // after them.
    Rows pooled(const std::string& method, const std::string& settings = "") {
        const Transcript t = play("command CSS1Click\nset InputFn = css\nset MMethod = " + method + "\n" + settings +
                                  "set Output = out\nok");
        EXPECT_THAT(t.messages, ElementsAre()) << method;
        return read_stack("out")[0];
    }
};

TEST_F(Css, PoolingMethods) {
    // Row i is taken from matrix i. Column LAS takes column j from matrix j, and the next two are
    // the cellwise minimum and maximum of these results.
    EXPECT_EQ(pooled("Row LAS"), (Rows{{0, 1, 0}, {0, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(pooled("Column LAS"), (Rows{{0, 1, 1}, {1, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(pooled("Intersection LAS"), (Rows{{0, 1, 0}, {0, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(pooled("Union LAS"), (Rows{{0, 1, 1}, {1, 0, 1}, {0, 1, 0}}));
    // The missing view in (2,3) is skipped: 1 + 1 gives 2.
    EXPECT_EQ(pooled("Sum"), (Rows{{0, 2, 2}, {2, 0, 2}, {1, 2, 0}}));
    EXPECT_EQ(pooled("Consensus", "set TThreshold = 0.5\n"), (Rows{{0, 1, 1}, {1, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(pooled("Slice", "set WhichSlice = 2\n"), (Rows{{0, 1, 1}, {0, 0, 1}, {1, 1, 0}}));
    EXPECT_THAT(play("command CSS1Click\nset InputFn = css\nset MMethod = Slice\nset WhichSlice = 4\nok").messages,
                ElementsAre("WARNING: Dataset does not contain slice 4"));
    EXPECT_THAT(play("command CSS1Click\nset InputFn = css\nset MMethod = Mode\nok").messages,
                ElementsAre(HasSubstr("Mode is no method")));
}

TEST_F(Css, PoolAddsAllMatricesOrTheInvolvedActorsViews) {
    play("command Pooled1Click\nset InputFn = css\nset SelfLoops = Yes\nok");
    // Unlike Sum above, adding all matrices lets the NA through.
    EXPECT_EQ(read_stack("Pooled")[0], (Rows{{0, 2, 2}, {2, 0, NA}, {1, 2, 0}}));
    play("command Pooled1Click\nset InputFn = css\nset Method = Pairs\nset SelfLoops = No\nok");
    // Cell (i,j) adds the views of i and j alone: (1,3) is 0 from matrix 1 plus 1 from matrix 3,
    // and (2,3) never meets respondent 1's NA.
    EXPECT_EQ(read_stack("Pooled")[0], (Rows{{0, 2, 1}, {1, 0, 2}, {0, 2, 0}}));
}

TEST_F(Css, ANumberOrAnswerThatDoesNotConvertIsSaid) {
    // The slice and threshold take their defaults and the run goes on: slice 0 is no slice, and a missing threshold
    // leaves no consensus.
    EXPECT_THAT(play("command CSS1Click\nset InputFn = css\nset MMethod = Slice\nset WhichSlice = two\nok").messages,
                ElementsAre("Not a valid integer: two", "WARNING: Dataset does not contain slice 0"));
    const Transcript t = play(
        "command CSS1Click\nset InputFn = css\nset MMethod = Consensus\nset TThreshold = half\nset Output = out\nok");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid floating point value: half"));
    EXPECT_EQ(read_stack("out")[0], (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // Pooling ends as Cancel does.
    const Transcript pool = play("command Pooled1Click\nset InputFn = css\nset SelfLoops = maybe\nok");
    EXPECT_THAT(pool.messages, ElementsAre("Warning: maybe is not a boolean. Default selected."));
    EXPECT_THAT(pool.logs, testing::IsEmpty());
    EXPECT_FALSE(HeaderFileExists("Pooled"));
}

TEST_F(Css, ListsBecomeRanks) {
    write_dataset("lists", Rows{{3, 1, 2}, {2, 0, 0}, {9, 1, 1}});
    play("command Rank1Click\nset InputFn = lists\nok");
    // Cell (i,j) is the zero-based place of j in list i, or -1 if it is not there. In the last
    // list 9 is out of range but still takes place 0, and the repeated 1 keeps its later place, 2.
    EXPECT_EQ(read_stack("RANKS")[0], (Rows{{1, 2, 0}, {-1, 0, -1}, {2, -1, -1}}));
}

}  // namespace
}  // namespace kovalt::test
