/*
 * Checks the command table's lookups and menu paths against its real rows, then how CommandRunner
 * treats handlers made up on the spot. The runner tests set the remembered dataset in the shared
 * settings first, so that what a run did to it, or left alone, shows afterwards.
 */
#include "shell/command_table.h"

#include <set>

#include "base/strings.h"
#include "platform/error.h"
#include "shell/command_runner.h"
#include "shell/menus/menus.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CommandTable, HandlersAndShortcutsAreUniqueAndRecordedNamesCanBeRunAgain) {
    std::set<std::string> handlers;
    std::set<std::string_view> shortcuts;
    // Handlers are lowered before they are compared, so two that differ in case alone count as
    // duplicates.
    for (const auto& [command, path] : all_commands()) {
        EXPECT_TRUE(handlers.insert(LowerCaseStr(command->handler)).second) << path;
        EXPECT_TRUE(command->shortcut.empty() || shortcuts.insert(command->shortcut).second) << path;
        EXPECT_TRUE(command->recorded.empty() || find_command(command->recorded) != nullptr) << path;
    }
    EXPECT_EQ(find_command("helptopics1click")->shortcut, "F1");
    // The last step of a menu path is no handler: Degree is found as Degree2Click.
    EXPECT_EQ(find_command("Degree"), nullptr);
}

TEST(CommandTable, RowsAreListedWithTheirMenuPaths) {
    const auto path_of = [](std::string_view handler) {
        // Rows are matched by address, so find_command must give the very object that the list
        // points to.
        return std::ranges::find(all_commands(), find_command(handler), &ListedCommand::command)->path;
    };
    EXPECT_EQ(path_of("Degree2Click"), "Network > Centrality and Power > Degree");
    EXPECT_EQ(path_of("Binary1Click"), "Network > Roles & Positions > Structural > Optimization ... > Binary");
    // A command without a menu path is listed under its handler.
    EXPECT_EQ(path_of("Walks1Click"), "Walks1Click");
}

using Runner = Sandbox;

void choose_harbour() { settings.LastDataset = "harbour"; }

TEST_F(Runner, AnErrorIsShownAndSkipsTheStepsAfterTheAction) {
    CommandRunner runner;
    settings.LastDataset = "mill";
    runner.run(handler("A", [] { throw Error("No such luck."); }).clears_dataset().records());
    // Stopped ends the action as an Error does, but shows no message.
    runner.run(handler("B", [] { throw Stopped(); }).records());
    EXPECT_THAT(seen.messages, ElementsAre("No such luck."));
    EXPECT_THAT(runner.recorded(), IsEmpty());
    EXPECT_EQ(settings.LastDataset, "mill");

    runner.run(handler("C", nothing).clears_dataset().records("c"));
    runner.run(handler("D", nothing));
    EXPECT_THAT(runner.recorded(), ElementsAre("c"));
    EXPECT_EQ(settings.LastDataset, "");
}

TEST_F(Runner, TheMenuDatasetBecomesTheRememberedOneOnlyWhenKept) {
    CommandRunner runner;
    settings.LastDataset = "mill";
    runner.run(handler("A", choose_harbour).uses_menu_dataset());
    // The action set harbour, yet mill is back after the run; harbour went to the menu's own
    // setting.
    EXPECT_EQ(settings.LastDataset, "mill");
    EXPECT_EQ(settings.LastMenuDataset, "harbour");

    runner.run(handler("A", choose_harbour).uses_menu_dataset().keeps_dataset());
    EXPECT_EQ(settings.LastDataset, "harbour");
}

}  // namespace
}  // namespace kovalt::test
