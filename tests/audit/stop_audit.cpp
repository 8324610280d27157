// Writes, for every command that works on datasets, one script that plays it on a large sparse network with inputs
// made to fit, and for every function of the command language one that calls it on that network, into the folder
// named by KOVALT_STOP_AUDIT, beside those inputs. scripts/stop-audit plays each script with and without STOP and
// tells which runs are long and how each stopped run ended.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "algebra/function_table.h"
#include "driver/fitting_inputs.h"
#include "shell/command_table.h"

namespace kovalt::test {
namespace {

class StopAudit : public EveryCommandTest {};

TEST_F(StopAudit, WritesScripts) {
    const char* target = std::getenv("KOVALT_STOP_AUDIT");
    ASSERT_TRUE(target) << "KOVALT_STOP_AUDIT names the folder to write into";
    const std::filesystem::path into(target);
    std::filesystem::create_directories(into / "inputs");
    std::filesystem::create_directories(into / "scripts");
    write_fitting_inputs(2000);
    for (const auto& [name, bytes] : files_here()) {
        std::ofstream(into / "inputs" / name, std::ios::binary) << bytes;
        std::filesystem::remove(name);
    }
    for (const ListedCommand& row : all_commands()) {
        if (!may_run(row)) continue;
        restart();
        const std::string handler(row.command->handler);
        const std::string script = fmt::format("# {}\n", row.path) + script_on_fitting_inputs(row, fields_of(handler));
        std::ofstream(into / "scripts" / (handler + ".txt"), std::ios::binary) << script;
    }
    // Two entries of the table may share a word, as they share a function.
    std::set<std::string> words;
    for (const std::string& word : algebra::AlgebraFunctionNames()) {
        if (!words.insert(word).second) continue;
        std::ofstream(into / "scripts" / ("algebra-" + word + ".txt"), std::ios::binary)
            << fmt::format("# {0}(net)\nalgebra y = {0}(net)\n", word);
    }
}

}  // namespace
}  // namespace kovalt::test
