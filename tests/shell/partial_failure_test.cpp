#include <filesystem>

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class PartialFailure : public CommandTest {};

TEST_F(PartialFailure, NamesTheDatasetsThatTheRunHadAlreadySaved) {
    write_dataset("star", network(3, {{1, 2}, {1, 3}}));
    const auto degree = [&](const std::string& centralization) {
        return play("command Degree2Click\nset InputFn = star\nset Centralizationfn = " + centralization + "\nok")
            .messages;
    };
    EXPECT_THAT(degree("sub/"),
                ElementsAre(AllOf(HasSubstr("folder"), HasSubstr("Already saved in this run: star-deg."))));
    EXPECT_THAT(degree("star-degcz"), ElementsAre());
    // A run that fails before it saves anything, after one that saved, names nothing.
    EXPECT_THAT(play("command Degree2Click\nset InputFn = absent\nok").messages,
                ElementsAre(Not(HasSubstr("Already saved"))));

    // A full disk, or anything else that stops the third of three outputs.
    write_stack("office", {{{1}}, {{2}}, {{3}}}, {.matrices = {"friend", "advice", "trust"}});
    std::filesystem::create_directory("office-trust.##d");
    EXPECT_THAT(play("command Unpack2Click\nset InputFn = office\nok").messages,
                ElementsAre(HasSubstr("Already saved in this run: office-friend, office-advice.")));
}

}  // namespace
}  // namespace kovalt::test
