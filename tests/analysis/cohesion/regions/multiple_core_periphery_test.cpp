#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class MultipleCorePeripheryCommand : public CommandTest {
protected:
    Transcript run(const std::string& method) {
        return play("command VorlinsmultipleCP1Click\nset Memo1 = star|nothing|pair\nset method = " + method + "\nok");
    }
};

TEST_F(MultipleCorePeripheryCommand, ScoresAndFitsOfEachReadableNetwork) {
    // A star, given one way with a missing cell, is symmetrized by the maximum: its centre is the core.
    write_dataset("star", {{0, 1, 1, 1}, {0, 0, 0, 0}, {0, NA, 0, 0}, {0, 0, 0, 0}}, {.rows = {"c", "a", "b", "d"}});
    write_dataset("pair", network(2, {{1, 2}}));
    for (const std::string method : {"Minres", "Eigenvector"}) {
        SCOPED_TRACE(method);
        const Transcript t = run(method);
        EXPECT_THAT(t.log(), HasSubstr("WARNING: nothing could not be read and was skipped."));
        const tsmat scores = read_dataset("CPScores");
        ASSERT_EQ(scores.nr(), 6);
        EXPECT_EQ(scores.rdvn[1], "star-c");
        EXPECT_EQ(scores(5, 1), 3);
        EXPECT_GT(scores(1, 3), scores(2, 3));
        EXPECT_GT(scores(2, 3), 0);
        EXPECT_NEAR(scores(2, 3), scores(4, 3), 1e-4);
        const tsmat fits = read_dataset("CPness");
        EXPECT_EQ(texts_of(fits.rdvn), (Texts{"star", "pair"}));
        EXPECT_EQ(fits(1, 1), 4);
        // The pair has one value off the diagonal: no variance, so no fit.
        EXPECT_EQ(fits(2, 2), static_cast<float>(NA));
    }
}

}  // namespace
}  // namespace kovalt::test
