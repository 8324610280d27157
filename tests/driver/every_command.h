#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_test.h"
#include "shell/command_table.h"

namespace kovalt::test {

using Texts = std::vector<std::string>;
/// Each file of the current folder by name, with its bytes.
using Files = std::map<std::string, std::string>;

/// The commands of the File menu are there to change or remove their inputs, and Exit ends the suite.
bool may_run(const ListedCommand& row);
Files files_here();

/// Counts the forms shown while it lives, the same one again included.
class FormCounter {
public:
    FormCounter();
    ~FormCounter();
    int shown() const;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

/// The fixture of the tests that play every command of the table on a dataset "odd" beside a dataset "sound".
class EveryCommandTest : public CommandTest {
protected:
    /// One script for each input of the command's form, where that input alone is "odd", and one where all of them
    /// are. Each starts with `opening` and the command, names the outputs that the form leaves empty after
    /// themselves, and ends with OK.
    Texts scripts_for(std::string_view handler, std::string_view opening = {});
};

}  // namespace kovalt::test
