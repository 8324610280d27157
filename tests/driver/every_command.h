#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_test.h"
#include "shell/command_table.h"
#include "support/datasets.h"

namespace kovalt::test {

using Texts = std::vector<std::string>;
/// Each file of the current folder by name, with its bytes.
using Files = std::map<std::string, std::string>;

/// A dataset "odd" that a command may not expect, beside the five-node network "sound" (write_sound).
struct AwkwardDataset {
    void write() const;
    bool loadable() const { return !matrices.empty() && !cut_file; }
    /// Whether a cell of it is not a number, which a result may then hold too.
    bool has_nan() const;

    const char* name;
    std::vector<Rows> matrices;
    Labelled labels;
    /// A file of the dataset cut to 30 bytes.
    const char* cut_file = nullptr;
    /// The columns of its matrices where they have no rows.
    int columns = 0;
    /// For a dataset of one matrix whose cells are written byte for byte, as no save writes them: singledt for
    /// infinities, which older saves left, doubledt for what no single holds. nodt: saved as the suite saves.
    datatype stored_as = datatype::nodt;
};

void PrintTo(const AwkwardDataset& dataset, std::ostream* out);

/// Absent, truncated, of one or two nodes (a lone node also with a self-tie, and as a stack), without ties, all
/// missing, wide, tall, of several matrices, unlabelled, with labels in other scripts, with extreme values, without
/// rows or columns or both, as a filter that finds nothing leaves, with large ties or ties at the ends of 16-bit
/// cells, with ties near the ends of the single range or below its normal numbers, and with double cells beyond it.
const std::vector<AwkwardDataset>& awkward_datasets();
/// The five-node network "sound" that stands beside "odd".
void write_sound();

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

/// A field of a form in which a dataset is named.
struct DatasetField {
    std::string name;
    /// The caption of its label, if it has one.
    std::string caption;
    /// Whether it takes a list of datasets.
    bool is_list = false;
};

/// The dataset fields of a command's form, as it shows them first.
struct FormFields {
    std::vector<DatasetField> inputs;
    /// The outputs that the form leaves empty after itself.
    Texts unnamed_outputs;
};

/// The fixture of the tests that play every command of the table on a dataset "odd" beside a dataset "sound".
class EveryCommandTest : public CommandTest {
protected:
    /// Opens the command's form after `opening` and reads its dataset fields.
    FormFields fields_of(std::string_view handler, std::string_view opening = {});

    /// One script for each input of the command's form, where that input alone is "odd", and one where all of them
    /// are. Each starts with `opening` and the command, names the outputs that the form leaves empty after
    /// themselves, and ends with OK.
    Texts scripts_for(std::string_view handler, std::string_view opening = {});
};

}  // namespace kovalt::test
