// Plays every command that works on datasets, as found in the command table, on datasets that it may not expect.

#include "base/strings.h"
#include "driver/every_command.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::IsEmpty;

// The runnable commands are dealt out among this many tests for each dataset, so that the shards of a run stay short
// as the table grows.
constexpr int command_shares = 8;

using DatasetAndShare = std::tuple<AwkwardDataset, int>;

std::string test_name(const testing::TestParamInfo<DatasetAndShare>& info) {
    return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param));
}

class EveryCommand : public EveryCommandTest, public testing::WithParamInterface<DatasetAndShare> {
protected:
    void check(const std::string& script, const Files& inputs) {
        SCOPED_TRACE(script);
        const FormCounter forms;
        const Transcript t = play(script);
        if (!t.windows.empty()) restart();  // a viewer that stayed open would not be seen to open again
        // A command may lead to another folder, as the data folder's button does; the next one starts here again.
        if (current_folder() != folder.path()) application().RunChangeDir(folder.path());
        Files outputs = files_here();
        for (const auto& [name, bytes] : inputs) {
            EXPECT_TRUE(outputs[name] == bytes) << name << " was changed";
            outputs.erase(name);
            write_bytes(name, bytes);
        }
        for (const auto& [name, bytes] : outputs) {
            if (extension_of(name) != ".##h") continue;
            std::vector<Rows> saved;
            EXPECT_NO_THROW(saved = read_stack(name)) << name;
            if (!dataset().has_nan()) {
                EXPECT_FALSE(holds_nan(saved)) << name << " holds a NaN, which is not the missing code";
            }
        }
        // A command that asks for a confirmation in a form of its own, which the script leaves unanswered, has
        // asked something.
        if (outputs.empty() && forms.shown() < 2) {
            EXPECT_FALSE(t.text.empty()) << "nothing happened";
        }
        const bool has_no_input = !dataset().loadable() && script.find("sound") == std::string::npos;
        if (has_no_input) {
            EXPECT_THAT(outputs, IsEmpty()) << "results without an input";
        }
        for (const auto& [name, bytes] : outputs) std::filesystem::remove(name);
    }

    const AwkwardDataset& dataset() const { return std::get<0>(GetParam()); }
    bool in_share(int command) const { return command % command_shares == std::get<1>(GetParam()); }
};

TEST_P(EveryCommand, WritesLoadableResultsOrSaysWhyNot) {
    write_sound();
    dataset().write();
    const Files inputs = files_here();
    int runs = 0;
    for (int command = 0; const ListedCommand& row : all_commands()) {
        if (!may_run(row) || !in_share(command++)) continue;
        for (const std::string& script : scripts_for(row.command->handler)) {
            check(script, inputs);
            ++runs;
        }
    }
    EXPECT_GT(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(On, EveryCommand,
                         testing::Combine(testing::ValuesIn(awkward_datasets()), testing::Range(0, command_shares)),
                         test_name);

}  // namespace
}  // namespace kovalt::test
