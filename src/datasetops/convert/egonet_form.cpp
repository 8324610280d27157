/*
 * Joins the tables of several egos into one network and one attribute dataset. The listed files
 * are reduced to distinct egos by egos_of, and each ego's tie and summary tables are read through
 * HeadedTable and checked against each other. Then convert places the egos one after another as
 * diagonal blocks, each with a row for the ego followed by its alters. The network and the
 * attributes share this row order and the same labels, so a row number means the same person in
 * both.
 */
#include <array>
#include <span>
#include <vector>

#include "base/fields.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "datasetops/convert/commands.h"
#include "platform/paths.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// A comma-separated table whose row 0 and column 0 are headings. Cells that are no number read as 0.
struct HeadedTable {
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    // One inner vector for each entry of rows, each as long as columns.
    std::vector<std::vector<double>> cells;
    std::string path;

    // Blank lines are dropped before the first line is taken as the heading. With the heading
    // "id,age,sex", the line "ann,30,x" gives the row label ann and the cells 30 and 0.
    static HeadedTable read(const std::string& path) {
        if (!file_exists(path)) throw Error(fmt::format("Cannot find the table {}.", path));
        HeadedTable table;
        table.path = path;
        std::vector<std::string> lines = read_lines(path);
        std::erase_if(lines, [](const std::string& line) { return Trim(line).empty(); });
        if (lines.empty()) throw Error(fmt::format("The table {} is empty.", path));
        const std::vector<std::string> heading = SplitDelimitedChars(lines.front(), ",");
        // The first heading stands above the row labels and is skipped; the min keeps the start
        // within an empty heading.
        table.columns.assign(heading.begin() + std::min<std::size_t>(1, heading.size()), heading.end());
        for (std::size_t r = 1; r < lines.size(); ++r) {
            const std::vector<std::string> fields = SplitDelimitedChars(lines[r], ",");
            table.rows.push_back(fields.empty() ? std::string() : Trim(fields.front()));
            // Each row starts at the heading's width filled with 0, so a short line is padded and
            // the loop below ignores fields beyond the last heading.
            std::vector<double>& row = table.cells.emplace_back(table.columns.size(), 0.0);
            for (std::size_t c = 1; c < fields.size() && c <= row.size(); ++c)
                row[c - 1] = parse_real(Trim(fields[c])).value_or(0);
        }
        return table;
    }

    int n() const { return static_cast<int>(rows.size()); }
};

/// The ego whose tables a file of the survey program belongs to, and the folder that holds them.
struct Ego {
    std::string name;
    std::string folder;

    // For the ego ann, the suffix "_matrix" gives ann_matrix.csv in the ego's folder, whatever
    // extension the listed file had.
    std::string table(std::string_view suffix) const { return join_path(folder, name + std::string(suffix) + ".csv"); }
};

// Several files of one ego collapse into a single entry, in the order of first appearance. The
// entry keeps the folder of the first file that named the ego.
std::vector<Ego> egos_of(const std::vector<std::string>& lines) {
    // "_weighted_matrix" must stand before "_matrix", which is also an ending of it. The other way
    // round, ann_weighted_matrix would be cut to ann_weighted and count as another ego.
    static constexpr std::array<std::string_view, 3> endings{"_alter_summary", "_weighted_matrix", "_matrix"};
    std::vector<Ego> egos;
    for (const std::string& line : lines) {
        const std::string file = Trim(line);
        if (file.empty()) continue;
        std::string name = without_extension(file_name_of(file));
        for (const std::string_view ending : endings) {
            if (name.ends_with(ending)) {
                name.resize(name.size() - ending.size());
                break;
            }
        }
        if (std::ranges::none_of(egos, [&](const Ego& ego) { return ego.name == name; }))
            egos.push_back({name, folder_of(file)});
    }
    return egos;
}

class TEgonetToKovalt final : public ui::Form {
public:
    TEgonetToKovalt() : Form("EgonetToKovalt", 3102) {
        add(Memo1, Netfn.echoes("Output network"), wNetFn, afn.echoes("Output attributes"));
    }

private:
    void validate() override {
        // Compared without extensions, as full paths and regardless of case, since two outputs of
        // one name would be saved over each other.
        if (EqualNoCase(absolute_path(StripExtension(Netfn.text())), absolute_path(StripExtension(afn.text()))))
            throw Error("The network and the attributes need names of their own.");
    }

    void run() override {
        tlogfile log("Egonet-to-KOVALT Converter");
        log.report([&] { convert(log); }, AfterFailure::show);
    }

    void convert(Log& log) const {
        std::vector<std::string> lines = Memo1.lines();
        std::erase_if(lines, [](const std::string& line) { return Trim(line).empty(); });
        if (lines.empty()) throw Error("Nothing to do.");
        log.putfn("Input files", lines.front());
        for (const std::string& line : lines | std::views::drop(1))
            log.println("{}", absolute_path(without_extension(line)));
        ui::echo(log, Netfn, afn);
        log.lf();

        // Every ego's tables are read and checked first, so that the joined network is made once at its final size.
        struct EgoTables {
            Ego ego;
            HeadedTable ties;
            HeadedTable summary;
        };
        std::vector<EgoTables> gathered;
        int size = 0;
        for (const Ego& ego : egos_of(lines)) {
            HeadedTable ties = HeadedTable::read(ego.table("_matrix"));
            HeadedTable summary = HeadedTable::read(ego.table("_alter_summary"));
            // The summary decides how many alters an ego has; the tie table must have that many
            // rows and columns, because the copying loops below index it by that number.
            const int n = summary.n();
            if (ties.n() != n || std::ssize(ties.columns) != n)
                throw Error(
                    fmt::format("The table {} is not square over the {} alters of {}.", ties.path, n, summary.path));
            // The first ego's summary sets the width of the attribute matrix, so a later one may
            // have fewer columns but not more. Columns are matched by position, not by heading.
            if (!gathered.empty() && summary.columns.size() > gathered.front().summary.columns.size())
                throw Error(fmt::format("The table {} has more attributes than the first ego's.", summary.path));
            // One row for the ego and one for each alter: egos with 2 and 3 alters need 3 + 4 = 7
            // rows.
            size += 1 + n;
            gathered.push_back({ego, std::move(ties), std::move(summary)});
        }

        tsmat network(size, size);
        tsmat attributes(size, gathered.empty() ? 0 : static_cast<int>(gathered.front().summary.columns.size()));
        if (!gathered.empty()) {
            for (const std::string& name : gathered.front().summary.columns) attributes.cdvn.append(Trim(name));
        }
        tstrvec labels;
        tivec is_ego, which_ego;
        int placed = 0;
        int k = 0;
        // Here placed counts the rows used by earlier egos. With 2 alters in the first ego it is 3
        // for the second, whose own row is then 4 and whose alters start at row 5.
        for (const auto& [ego, ties, summary] : gathered) {
            ++k;
            const int n = summary.n();
            labels.append(ego.name);
            is_ego.append(1);
            // Egos are numbered from 1 in the order of the list, and the alters below get the
            // number of their ego.
            which_ego.append(k);
            for (int r = 1; r <= n; ++r) {
                // The ego's name goes in front of the alter's label, so that alter 1 of ann and
                // alter 1 of bob become ann1 and bob1.
                labels.append(ego.name + summary.rows[r - 1]);
                is_ego.append(0);
                which_ego.append(k);
                const std::span<float> row = network.row(placed + 1 + r);
                // The span counts from 0 while matrix columns count from 1, so element placed + c
                // is column placed + 1 + c, past the ego's own column. Only ties among alters of
                // the same ego are written.
                for (int c = 1; c <= n; ++c) row[placed + c] = to_cell<float>(ties.cells[r - 1][c - 1]);
                for (int a = 1; a <= std::ssize(summary.columns); ++a)
                    attributes(placed + 1 + r, a) = to_cell<float>(summary.cells[r - 1][a - 1]);
            }
            placed += 1 + n;
        }
        // Rows and columns list the same people in the same order, so they share one set of
        // labels.
        network.rdvn = network.cdvn = labels;
        storevariable(attributes, "IsEgo", is_ego);
        storevariable(attributes, "WhichEgo", which_ego);
        attributes.rdvn = labels;
        save_dataset(Netfn.text(), network);
        save_dataset(afn.text(), attributes);
    }

    ui::Memo Memo1{"Memo1", "Egonet Excel files to join:"};
    ui::OutputDataset Netfn{"Netfn", "Output Network:", "joinedmats"};
    ui::OutputDataset wNetFn{"wNetFn", "Output weighted network:", "joinedmats"};
    ui::OutputDataset afn{"afn", "Output attributes:", "joinedmats"};
};

}  // namespace

void ShowEgonetConverter() { ui::show<TEgonetToKovalt>(); }

}  // namespace kovalt
