// Writes, for every command that works on datasets, one script that plays it on a large sparse network with inputs
// made to fit, into the folder named by KOVALT_STOP_AUDIT, beside those inputs. scripts/stop-audit plays each script
// with and without STOP and tells which runs are long and how each stopped run ended.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "../../bench/clustered_attachment.h"
#include "base/strings.h"
#include "driver/every_command.h"
#include "shell/command_table.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

constexpr int nodes = 2000;

Labelled named(int n) {
    Labelled labels;
    for (int i = 1; i <= n; ++i) labels.rows.push_back(fmt::format("N{}", i));
    return labels;
}

/// Power-law degrees with clustering, mean degree 8.
tsmat power_law(unsigned seed) { return network(nodes, bench::clustered_attachment_ties(nodes, 4, 0.6, seed)); }

/// A column of categories 1 to 3, one of 0 and 1, and a real one.
tsmat attributes(unsigned seed) {
    std::mt19937 draw(seed);
    tsmat m;
    m.allocsize(nodes, 3);
    for (int i = 1; i <= nodes; ++i) {
        m(i, 1) = static_cast<float>(draw() % 3 + 1);
        m(i, 2) = static_cast<float>(draw() % 2);
        m(i, 3) = static_cast<float>(draw() % 1000) / 10;
    }
    return m;
}

tsmat coordinates(unsigned seed) {
    std::mt19937 draw(seed);
    tsmat m;
    m.allocsize(nodes, 2);
    for (int i = 1; i <= nodes; ++i) {
        for (int j = 1; j <= 2; ++j) m(i, j) = static_cast<float>(draw() % 10000) / 100;
    }
    return m;
}

void write_inputs() {
    const Labelled labels = named(nodes);
    const tsmat first = power_law(1), second = power_law(2);
    write_dataset("net", first, labels);
    write_dataset("net2", second, labels);
    DatasetWriter periods("periods");
    periods.append(first);
    periods.append(second);
    tsmat description = first;
    description.rdvn = tvec<std::string>(labels.rows);
    description.cdvn = description.rdvn;
    description.setnm(2);
    periods.finish(description);
    write_dataset("attrs", attributes(3), labels);
    write_dataset("coords", coordinates(4), labels);
}

/// What an input field should name, from its caption: node attributes and partitions, coordinates, a network at two
/// periods, else the network, and a second network for every further network field.
std::string input_for(const DatasetField& field, bool& network_given, bool over_time) {
    const std::string caption = UpperCaseStr(field.caption);
    const auto says = [&](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (caption.find(word) != std::string::npos) return true;
        }
        return false;
    };
    if (says({"ATTRIB", "VECTOR", "PARTITION", "CRITERION", "GROUPS", "ORDER", "FRIENDLINESS", "MARGINALS", "POSITION",
              "VARIABLE 2"}))
        return "attrs";
    if (says({"COORD", "CONFIG"})) return "coords";
    if (says({"TIME SLICES", "STACKED", "MULTIPLE"})) return "periods";
    if (field.is_list) return "net|net2";
    if (std::exchange(network_given, true)) return "net2";
    return over_time ? "periods" : "net";
}

class StopAudit : public EveryCommandTest {};

TEST_F(StopAudit, WritesScripts) {
    const char* target = std::getenv("KOVALT_STOP_AUDIT");
    ASSERT_TRUE(target) << "KOVALT_STOP_AUDIT names the folder to write into";
    const std::filesystem::path into(target);
    std::filesystem::create_directories(into / "inputs");
    std::filesystem::create_directories(into / "scripts");
    write_inputs();
    for (const auto& [name, bytes] : files_here()) {
        std::ofstream(into / "inputs" / name, std::ios::binary) << bytes;
        std::filesystem::remove(name);
    }
    for (const ListedCommand& row : all_commands()) {
        if (!may_run(row)) continue;
        restart();
        const std::string handler(row.command->handler);
        const FormFields form = fields_of(handler);
        std::string script = fmt::format("# {}\ncommand {}\n", row.path, handler);
        for (const std::string& output : form.unnamed_outputs) script += fmt::format("set {0} = {0}\n", output);
        bool network_given = false;
        const bool over_time =
            row.path.find("Longitudinal") != std::string::npos ||
            std::string_view("Buildtiechangematrices1Click Unpack1Click Unpack2Click").find(handler) !=
                std::string_view::npos;
        for (const DatasetField& input : form.inputs)
            script += fmt::format("set {} = {}\n", input.name, input_for(input, network_given, over_time));
        std::ofstream(into / "scripts" / (handler + ".txt"), std::ios::binary) << script << "ok\n";
    }
}

}  // namespace
}  // namespace kovalt::test
