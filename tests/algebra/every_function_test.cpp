// Calls every function of the command language, as found in its table, with one argument and with two, on the
// five-node network "sound" and on datasets that it may not expect.

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>

#include "algebra/algebra_test.h"
#include "algebra/function_table.h"
#include "base/strings.h"
#include "driver/every_command.h"
#include "shell/application.h"

namespace kovalt::test {
namespace {

using testing::IsEmpty;

/// A dataset "odd" for the sweep.
struct OddDataset {
    std::string name;
    std::function<void()> write;
    bool loadable = true;
    bool has_nan = false;
};

void PrintTo(const OddDataset& dataset, std::ostream* out) { *out << dataset.name; }

/// The awkward datasets of the every-command test.
std::vector<OddDataset> odd_datasets() {
    std::vector<OddDataset> odd;
    for (const AwkwardDataset& dataset : awkward_datasets()) {
        odd.push_back({dataset.name, [&dataset] { dataset.write(); }, dataset.loadable(), dataset.has_nan()});
    }
    return odd;
}

/// Functions whose arguments are numbers, which a word that is none leaves at their defaults.
bool takes_numbers(std::string_view word) {
    constexpr std::array<std::string_view, 5> words{"id", "rand", "ones", "zeros", "march"};
    return std::ranges::find(words, word) != words.end();
}

/// The first word of each entry of the table, once: two entries may share one, as they share a function.
std::vector<std::string> function_words() {
    std::vector<std::string> words;
    for (const std::string& name : algebra::AlgebraFunctionNames()) {
        if (std::ranges::find(words, name) == words.end()) words.push_back(name);
    }
    return words;
}

class EveryFunctionTest : public AlgebraTest {
protected:
    /// Types the line, and holds what it leaves to what a user may rely on.
    void check(const std::string& line, const Files& inputs, bool input_has_nan, bool has_input = true) {
        SCOPED_TRACE(line);
        const Transcript t = type(line);
        if (!t.windows.empty()) restart();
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
            if (!input_has_nan) {
                EXPECT_FALSE(holds_nan(saved)) << name << " holds a NaN, which is not the missing code";
            }
        }
        if (outputs.empty()) {
            EXPECT_FALSE(t.text.empty()) << "nothing happened";
        }
        if (!has_input) {
            EXPECT_THAT(outputs, IsEmpty()) << "results without an input";
        }
        for (const auto& [name, bytes] : outputs) std::filesystem::remove(name);
    }

    static std::string call(const std::string& word, const std::string& arguments) {
        return fmt::format("y = {}({})", word, arguments);
    }
};

TEST_F(EveryFunctionTest, OnASoundNetwork) {
    write_sound();
    const Files inputs = files_here();
    for (const std::string& word : function_words()) {
        check(call(word, "sound"), inputs, false);
        check(call(word, "sound sound"), inputs, false);
    }
}

// The functions are dealt out among this many tests for each dataset, so that the shards of a run stay short.
constexpr int function_shares = 3;

using DatasetAndShare = std::tuple<OddDataset, int>;

class EveryFunction : public EveryFunctionTest, public testing::WithParamInterface<DatasetAndShare> {
protected:
    const OddDataset& dataset() const { return std::get<0>(GetParam()); }
    bool in_share(int function) const { return function % function_shares == std::get<1>(GetParam()); }
};

TEST_P(EveryFunction, SavesLoadableResultsOrSaysWhyNot) {
    write_sound();
    dataset().write();
    const Files inputs = files_here();
    for (int function = 0; const std::string& word : function_words()) {
        if (!in_share(function++)) continue;
        for (const char* arguments : {"odd", "odd sound", "sound odd"}) {
            const bool has_input = dataset().loadable || takes_numbers(word) ||
                                   std::string_view(arguments).find("sound") != std::string_view::npos;
            check(call(word, arguments), inputs, dataset().has_nan, has_input);
        }
    }
}

// Where a dataset has no rows or no columns, a function of its nodes has none, and one that needs a column says so.
TEST_F(EveryFunctionTest, DatasetsWithoutRowsOrColumnsHaveNoNodes) {
    write_sound();
    const struct {
        const char* name;
        int nr, nc, nm;
    } shapes[] = {{"OneRowNoColumns", 1, 0, 1}, {"OneColumnNoRows", 0, 1, 1},    {"NoRows", 0, 5, 1},
                  {"NoColumns", 5, 0, 1},       {"ThreeRowsNoColumns", 3, 0, 1}, {"TwoMatricesNoRows", 0, 5, 2}};
    for (const auto& [name, nr, nc, nm] : shapes) write_dataset(name, tsmat3(nr, nc, nm));
    const struct {
        std::string call;
        int nr, nc, nm;
    } results[] = {
        {"3d(OneRowNoColumns)", 0, 1, 1}, {"3d(OneColumnNoRows)", 0, 1, 1},          {"eigenb(NoRows)", 0, 1, 1},
        {"brokered(NoRows)", 0, 10, 1},   {"brokeredc(TwoMatricesNoRows)", 0, 9, 2}, {"rowlas(NoColumns)", 0, 0, 1},
        {"rowlas(NoRows)", 0, 0, 1},
    };
    for (const auto& [call, nr, nc, nm] : results) {
        const tsmat y = value_of(call);
        EXPECT_EQ(std::tuple(y.nr(), y.nc(), y.nm()), std::tuple(nr, nc, nm)) << call;
    }
    expect_failure("y = regr(NoColumns sound)",
                   "ERROR: The response NOCOLUMNS has 5 rows and no columns, so no column to take it from.");
    expect_failure("y = logist(ThreeRowsNoColumns sound)", "ERROR: The response THREEROWSNOCOLUMNS has 3 rows");
    expect_failure("y = geary(sound NoColumns)",
                   "ERROR: The attribute NOCOLUMNS has 5 rows and no columns, so no values to compare.");
}

INSTANTIATE_TEST_SUITE_P(On, EveryFunction,
                         testing::Combine(testing::ValuesIn(odd_datasets()), testing::Range(0, function_shares)),
                         [](const testing::TestParamInfo<DatasetAndShare>& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param));
                         });

}  // namespace
}  // namespace kovalt::test
