/*
 * Plays commands as scripts in one folder, where later ones read datasets that earlier ones saved,
 * so their order matters: the import makes friends, Symmetrize turns it into friends-Sym, and the
 * clique run reads that. Results are checked both in the logs and in datasets read back from disk.
 * The batch's matrices are compared with ones computed here, cell by cell, from the two imported
 * networks.
 */
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// The README's first hour, on the files of examples/, so that neither can drift from what the suite does.
using FirstHour = CommandTest;

TEST_F(FirstHour, WithTheExamples) {
    const std::string examples = EXAMPLES_FOLDER;
    // Copied under their bare names, because the scripts below name them without a folder.
    for (const std::string file : {"friends.dl", "advice.dl", "first-steps.##b"}) {
        write_bytes(file, read_bytes(join_path(examples, file)));
    }
    play("command DL1Click\nset InputFn = friends.dl\nok");
    play("command DL1Click\nset InputFn = advice.dl\nok");
    const tsmat friends = read_dataset("friends");
    EXPECT_EQ(friends.nr(), 12);
    EXPECT_EQ(friends.rdvn.labelget(7), "Gus");

    play("command Symmetrize1Click\nset InputFn = friends\nok");
    EXPECT_THAT(play("command Nodes1Click\nset InputFn = friends\nok").log(), ContainsRegex("7 +Gus +62.500"));
    const std::string cliques = play("command Clique1Click\nset InputFn = friends-Sym\nok").log();
    EXPECT_THAT(cliques, HasSubstr("4 cliques found.\n\n   1:  Ana Ben Cleo\n   2:  Ben Cleo Dev\n"
                                   "   3:  Gus Hana Iris\n   4:  Jon Kim Lea\n"));
    EXPECT_THAT(play("command QAPCorrelation2Click\nset Memo1 = friends|advice\nok").log(),
                ContainsRegex("Pearson Correlation +0.3743 "));

    // 6. Cliques on a large random network runs long enough to be stopped, and a stopped run saves nothing.
    play("command Bernoulli1Click\nset NoNodes = 3000\nset ProbTie = 0.2\nok");
    // Listed only after the random network is saved, so that its own files do not count as a
    // difference.
    const Texts before = files_in(".");
    const Transcript stopped = play("stop\ncommand Clique1Click\nset InputFn = RandomBernoul\nok");
    EXPECT_THAT(stopped.memos, testing::Contains("Stopped: the run was ended by STOP, and nothing was saved."));
    EXPECT_EQ(stopped.messages, Texts{});
    EXPECT_EQ(files_in("."), before);

    play("algebra batch first-steps.##b");
    const Rows f = rows_of(friends), a = rows_of(read_dataset("advice"));
    Rows mutual = f, both = f, either = f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        for (std::size_t j = 0; j < f.size(); ++j) {
            // For cells of 0 and 1, a tie in one direction only gives min(1, 0) = 0, so just
            // returned ties stay.
            mutual[i][j] = std::min(f[i][j], f[j][i]);
            both[i][j] = f[i][j] * a[i][j];
            either[i][j] = std::max(f[i][j], a[i][j]);
        }
    }
    EXPECT_EQ(rows_of(read_dataset("MUTUAL")), mutual);
    EXPECT_EQ(rows_of(read_dataset("BOTH")), both);
    EXPECT_EQ(rows_of(read_dataset("EITHER")), either);
}

}  // namespace
}  // namespace kovalt::test
