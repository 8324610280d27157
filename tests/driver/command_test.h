#pragma once

#include <functional>
#include <memory>

#include <gmock/gmock.h>

#include "driver/transcript.h"
#include "support/sandbox.h"
#include "ui/remembered.h"

namespace kovalt::test {

class ScriptedUser;

/// The fixture of tests that go through real forms. Each test has a newly started suite with default settings and
/// unused forms, in an empty current folder. docs/driver.md describes the scripts.
///
///     const Transcript t = play(R"(
///         command Degree2Click
///         set InputFn = office
///         ok)");
///     EXPECT_THAT(t.log(), HasSubstr("Degree Measures"));
class CommandTest : public testing::Test {
protected:
    CommandTest();
    ~CommandTest() override;

    /// What was shown since the last call. Forms left open are cancelled. Throws at a line that cannot be played.
    Transcript play(std::string_view script);
    /// Plays the script on the forms or windows that `open` shows.
    Transcript play(const std::function<void()>& open, std::string_view script);
    template <class Form>
    Transcript play_on(std::string_view script) {
        return play([] { ui::remembered<Form>().show(); }, script);
    }
    /// Why the script cannot be played to its end; empty if it can.
    std::string obstacle(std::string_view script, const std::function<void()>& open = {});

    /// Hears each thing that the user is shown, as it is shown, such as the value that a `get` line prints: so a test
    /// can let another program work while the user looks at a form.
    void watch(std::function<void(Seen kind, std::string_view text)> watcher) { watcher_ = std::move(watcher); }

    /// STOP is pressed as soon as a waiting window listens.
    void press_stop();
    /// Ends the suite without saving anything, and starts it again on the same files.
    void restart();

    ScratchFolder folder;

private:
    Transcript seen_;
    std::function<void(Seen, std::string_view)> watcher_;
    std::unique_ptr<ScriptedUser> user_;
};

}  // namespace kovalt::test
