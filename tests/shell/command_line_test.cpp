/*
 * Checks how command-line arguments become datasets to display and batch files to run. Two
 * callbacks note the path they get and the current folder at that moment, and the notes are
 * compared in order.
 */
#include "shell/command_line.h"

#include "base/strings.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using CommandLine = Sandbox;

TEST_F(CommandLine, NamesStartAtTheStartFolderAndOnlyABatchKeySplits) {
    ASSERT_TRUE(create_folders("sub/a=b"));
    const std::string start = folder.path();
    std::vector<std::string> done;
    const auto note = [&](const std::string& verb) {
        return [&, verb](const std::string& path) {
            done.push_back(replace_all(verb + path + " in " + current_folder(), start, "~"));
        };
    };

    handle_arguments({"sub/net", "net", "sub/a=b/t:1", "batch=sub/cmds.txt", "RunAll:x=y:z.txt", "runs/p=1",
                      "run=" + start + "/sub/c"},
                     start, {note("display "), note("run ")});

    // A display sees the folder that the argument before it left, a run that of its own file: net
    // is shown in ~/sub because sub/net came first.
    EXPECT_THAT(done, testing::ElementsAre("display ~/sub/net in ~", "display ~/net in ~/sub",
                                           "display ~/sub/a=b/t:1 in ~", "run ~/sub/cmds.txt in ~/sub",
                                           "run ~/x=y:z.txt in ~", "display ~/runs/p=1 in ~", "run ~/sub/c in ~/sub"));
}

}  // namespace
}  // namespace kovalt::test
