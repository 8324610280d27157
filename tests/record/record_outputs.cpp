// Plays every command that works on datasets on a fixed set of datasets and writes what each run showed and saved
// into the folder named by KOVALT_RECORD_OUTPUTS, one file a run. Two such folders, made before and after a change
// that should change nothing visible, are compared with `diff -r` (scripts/record-outputs).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>

#include "base/settings.h"
#include "driver/every_command.h"
#include "numeric/random/generators.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

/// A network of n nodes where each arc is present with probability p, its value 1 or, if valued, 1 to 5.
Rows seeded_network(int n, double p, bool symmetric, bool valued, unsigned seed) {
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    Rows rows(n, std::vector<double>(n, 0));
    for (int i = 0; i < n; ++i) {
        for (int j = symmetric ? i + 1 : 0; j < n; ++j) {
            if (i == j || uniform(draw) >= p) continue;
            const double value = valued ? 1 + std::floor(uniform(draw) * 5) : 1;
            rows[i][j] = value;
            if (symmetric) rows[j][i] = value;
        }
    }
    return rows;
}

Labelled named(int n) {
    Labelled labels;
    for (int i = 1; i <= n; ++i) labels.rows.push_back(fmt::format("N{}", i));
    return labels;
}

/// A table of n cases and k attributes: small whole numbers and a real.
Rows seeded_attributes(int n, unsigned seed) {
    std::mt19937 draw(seed);
    Rows rows(n);
    for (auto& row : rows) {
        row = {double(draw() % 3 + 1), double(draw() % 2), double(draw() % 1000) / 10};
    }
    return rows;
}

/// The awkward datasets, and small seeded networks and attributes, small enough for the commands that enumerate every
/// path or subset.
std::vector<AwkwardDataset> recorded_datasets() {
    std::vector<AwkwardDataset> datasets = awkward_datasets();
    datasets.insert(datasets.end(),
                    {
                        {"SparseDirected", {seeded_network(12, 0.2, false, false, 11)}, named(12)},
                        {"SparseValued", {seeded_network(12, 0.2, false, true, 12)}, named(12)},
                        {"Symmetric", {seeded_network(12, 0.3, true, false, 13)}, named(12)},
                        {"TwoRelations",
                         {seeded_network(10, 0.3, false, false, 14), seeded_network(10, 0.25, true, true, 15)},
                         {.rows = named(10).rows, .matrices = {"Work", "Play"}}},
                        {"Attributes", {seeded_attributes(12, 16)}, named(12)},
                    });
    return datasets;
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

constexpr int command_shares = 8;

using DatasetAndShare = std::tuple<AwkwardDataset, int>;

std::string test_name(const testing::TestParamInfo<DatasetAndShare>& info) {
    return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param));
}

class RecordOutputs : public EveryCommandTest, public testing::WithParamInterface<DatasetAndShare> {
protected:
    /// The transcript with what changes from run to run (the scratch folder, dates, times) put in words.
    std::string steady(std::string text) const {
        const std::string here = folder.path();
        for (std::size_t at; (at = text.find(here)) != std::string::npos;) text.replace(at, here.size(), "<folder>");
        const std::string root = std::filesystem::path(here).parent_path().string();
        for (std::size_t at; (at = text.find(root)) != std::string::npos;) text.replace(at, root.size(), "<root>");
        static const std::regex clock_time(R"(\b\d{1,2}:\d{2}(:\d{2})?(\s?[AP]M)?\b)");
        static const std::regex date(R"(\b\d{1,4}[-/ ]\w{1,9}[-/ ]\d{2,4}\b)");
        static const std::regex elapsed(R"((Elapsed time|Time taken|seconds?)[^\n]*)", std::regex::icase);
        text = std::regex_replace(text, clock_time, "<time>");
        text = std::regex_replace(text, date, "<date>");
        return std::regex_replace(text, elapsed, "<elapsed>");
    }

    void record(std::ofstream& out, const std::string& script, const Files& inputs) {
        out << "=== script\n" << script;
        std::string text;
        // Each run starts from the same streams and settings, so that no run sees what the one before it left.
        reset_generators();
        settings = initial_settings_;
        try {
            const Transcript t = play(script);
            text = t.text;
            if (!t.windows.empty()) restart();
        } catch (const std::exception& error) {
            text = std::string("[cannot play] ") + error.what();
            restart();
        }
        if (current_folder() != folder.path()) application().RunChangeDir(folder.path());
        out << "=== transcript\n" << steady(text) << "\n";
        Files outputs = files_here();
        for (const auto& [name, bytes] : inputs) {
            if (outputs[name] != bytes) out << "=== input changed: " << name << "\n";
            outputs.erase(name);
            write_bytes(name, bytes);
        }
        for (const auto& [name, bytes] : outputs) {
            out << fmt::format("=== output {} {} bytes {:016x}\n", name, bytes.size(), fnv1a(bytes));
            std::filesystem::remove(name);
        }
    }

    Settings initial_settings_ = settings;

    const AwkwardDataset& dataset() const { return std::get<0>(GetParam()); }
    bool in_share(int command) const { return command % command_shares == std::get<1>(GetParam()); }
};

TEST_P(RecordOutputs, EveryCommand) {
    const char* target = std::getenv("KOVALT_RECORD_OUTPUTS");
    ASSERT_TRUE(target) << "KOVALT_RECORD_OUTPUTS names the folder to write into";
    const std::filesystem::path into = std::filesystem::path(target) / dataset().name;
    std::filesystem::create_directories(into);
    write_sound();
    dataset().write();
    const Files inputs = files_here();
    for (int command = 0; const ListedCommand& row : all_commands()) {
        if (!may_run(row) || !in_share(command++)) continue;
        const std::string handler(row.command->handler);
        restart();  // a window or remembered form of the command before would otherwise show in this one's runs
        std::ofstream out(into / (handler + ".txt"), std::ios::binary);
        for (const std::string& script : scripts_for(handler, "clock 4242\n")) record(out, script, inputs);
    }
}

INSTANTIATE_TEST_SUITE_P(On, RecordOutputs,
                         testing::Combine(testing::ValuesIn(recorded_datasets()), testing::Range(0, command_shares)),
                         test_name);

}  // namespace
}  // namespace kovalt::test
