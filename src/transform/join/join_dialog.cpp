/*
 * Joins stored datasets along rows, columns or matrices and saves the result as one dataset. The
 * dialog moves names between two lists; run then loads the headers of the chosen datasets, checks
 * that their sizes agree and sets the labels that the joined dimension takes. Join allocates the
 * result, and the inputs are opened a second time so that their matrices can be placed one by one.
 * Parts are numbered from 1 while the list of names starts at 0, so part p belongs to names[p -
 * 1]. The saved name leaves the dialog through its joined field.
 */
#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "base/strings.h"
#include "core/join.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/join/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view header_extension = ".##h";

/// The dataset names of a folder, without extension.
ui::Texts datasets_in(const std::string& folder) {
    ui::Texts names;
    for (const std::string& file : files_in(folder)) {
        // The strict comparison skips a file named just .##h, which would give an empty name, and
        // it comes first so that the subtraction in the next condition cannot wrap round.
        if (file.size() > header_extension.size() &&
            EqualNoCase(std::string_view(file).substr(file.size() - header_extension.size()), header_extension))
            names.push_back(file.substr(0, file.size() - header_extension.size()));
    }
    return names;
}

/// A later label that an earlier one repeats gets the count of its kind so far: the second x is x2.
void number_repeats(tstrvec& labels) {
    std::unordered_map<std::string, int> seen;
    for (std::string& label : labels) {
        // The count is taken under the label as it came, before a suffix changes it, so a, a, a
        // becomes a, a2, a3.
        const int count = ++seen[label];
        if (count > 1) label += std::to_string(count);
    }
}

class TJoinDialog final : public ui::Dialog {
public:
    TJoinDialog() : Dialog("Join/Merge KOVALT Datsets", 1160) {
        add(Folder, row(Available, column(MoveRight, MoveAllRight, MoveLeft, MoveAllLeft), Selected), Destination,
            Prefix, Dimension);
        Destination.notes_saved("Merged dataset saved as ");
        Folder.on_change([this] { fill_available(); });
        // A double-click offers the single-file form, whose extension the name then keeps.
        Destination.on_double_click_browse([](ui::Edit& edit) {
            if (const auto file = ui::pick_file_to_save({.filter = "Kovalt 5|*.kov", .default_extension = ".kov"}))
                ui::ShowFileName(edit, file->path);
        });
        MoveRight.on_click([this] { move_right(Available.checked_indices()); });
        MoveAllRight.on_click([this] { move_right(all(Available)); });
        MoveLeft.on_click([this] { move_left(Selected.checked_indices()); });
        MoveAllLeft.on_click([this] { move_left(all(Selected)); });
    }

    // Destination of the last successful run. It is set after the result is saved, so a refusal
    // leaves it as RunJoinOld cleared it.
    std::string joined;

private:
    static std::vector<int> all(const ui::MultipleChoice& list) {
        std::vector<int> indices(list.count());
        for (int i = 0; i < list.count(); ++i) indices[i] = i;
        return indices;
    }

    void activate() override {
        // A folder that is already filled in stays; the list is read again in either case, so
        // datasets written since then appear.
        if (Folder.empty()) Folder.set_text(current_folder());
        fill_available();
    }

    /// The folder's datasets that are not chosen already.
    void fill_available() {
        ui::Texts names;
        const ui::Texts chosen = Selected.items();
        for (const std::string& name : datasets_in(Folder.text())) {
            // Selected holds full paths and the folder listing holds bare names, so the name gets
            // its folder before the two are compared.
            if (std::ranges::find(chosen, path_of(name)) == chosen.end()) names.push_back(name);
        }
        Available.set_items(names);
        enable_moves();
    }

    std::string path_of(const std::string& name) const { return Folder.text() + "/" + name; }

    /// A name keeps the folder it was chosen in.
    void move_right(const std::vector<int>& indices) {
        ui::Texts selected = Selected.items();
        // The indices refer to Available as it stands now, so the paths are gathered before
        // fill_available rebuilds that list.
        for (const int i : indices) selected.push_back(path_of(Available.items()[i]));
        Selected.set_items(selected);
        fill_available();
    }

    // Keeps the entries whose index is not given. A removed dataset returns to Available only if
    // it lies in the folder now shown.
    void move_left(const std::vector<int>& indices) {
        ui::Texts kept;
        const ui::Texts selected = Selected.items();
        for (int i = 0; i < static_cast<int>(selected.size()); ++i) {
            if (std::ranges::find(indices, i) == indices.end()) kept.push_back(selected[i]);
        }
        Selected.set_items(kept);
        fill_available();
    }

    void enable_moves() {
        MoveRight.set_enabled(Available.count() > 0);
        MoveAllRight.set_enabled(Available.count() > 0);
        MoveLeft.set_enabled(Selected.count() > 0);
        MoveAllLeft.set_enabled(Selected.count() > 0);
    }

    void validate() override {
        const bool none_chosen = Selected.count() == 0, unnamed = Destination.empty();
        // When both are missing, this message reports the one and the throw below reports the
        // other.
        if (none_chosen && unnamed) ErrorMessage("No files have been selected.");
        if (unnamed) throw Error("No destination filename has been selected.");
        if (none_chosen) throw Error("No files have been selected.");
    }

    /// A refusal that brings the dialog back.
    void refuse(const std::string& message) {
        ErrorMessage(message);
        ask_again();
    }

    void run() override {
        const ui::Texts names = Selected.items();
        std::string selection;
        for (const std::string& name : names) selection += QuoteStr(name) + " ";
        constexpr std::string_view dimensions[] = {"ROWS", "COLUMNS", "MATRICES"};
        logfile log("Merge datasets");
        log.putstr("Joined dimension:", dimensions[Dimension.index()]);
        log.dataset(selection);
        log.lf();

        // The button index becomes the enumerator, so the captions, the dimensions array and the
        // enum must keep one order. The member Dimension hides the type of that name here, hence
        // the kovalt:: prefix; in front of :: the compiler looks for types and namespaces only, so
        // Dimension::rows still finds the enum.
        const auto along = static_cast<kovalt::Dimension>(Dimension.index());
        tvec<Join::Part> parts;
        for (const std::string& name : names) {
            tsmat header = load_header(name);
            // A join by rows uses just the first matrix of each dataset. The header has to say so
            // before the result is allocated, in step with the single matrix read below.
            if (along == Dimension::rows) header.setnm(1);
            parts.append({BaseFileName(name), std::move(header)});
        }
        // Part 1 exists because validate has refused an empty selection. The sizes of the later
        // parts are compared with this one.
        const tsmat& first = parts[1].header;
        for (int p = 2; p <= parts.n(); ++p) {
            const tsmat& header = parts[p].header;
            if (along == Dimension::matrices && (header.nr() != first.nr() || header.nc() != first.nc()))
                return refuse("Error: Matrix " + names[p - 1] + " is not the same size as the previous matrices.");
            // The dimensions that are not joined must agree: parts of 10 by 4 and 7 by 4 fit by
            // rows, since both have 4 columns, but not by columns. For a join of matrices this
            // value is not used.
            const bool fits = along == Dimension::rows ? header.nc() == first.nc()
                                                       : header.nr() == first.nr() && header.nm() == first.nm();
            if (along != Dimension::matrices && !fits)
                return refuse("Dataset " + names[p - 1] +
                              " does not have the same dimensions as the previous datsets.");
        }
        // The labels must be in the headers before Join is built from the parts.
        for (int p = 1; p <= parts.n(); ++p) label_part(parts[p], along);

        const Join join(parts, along, JoinLabels::label);
        tsmat3 result = join.allocate();
        // One file name chosen from two folders gives the same prefix twice, so two columns can
        // both be data-age; the second becomes data-age2.
        if (along == Dimension::columns) number_repeats(result.cdvn);
        result.title = along == Dimension::rows ? first.title : "";
        for (int p = 1; p <= parts.n(); ++p) {
            auto input = open_dataset(names[p - 1]);
            const int matrices = along == Dimension::rows ? 1 : input.nm();
            for (const int k : input.matrices(one2n(matrices))) {
                checkpoint();
                join.place(result, p, k, input);
                if (along == Dimension::matrices) {
                    // Number of this matrix within the result: with an offset of 2 for this part,
                    // its first matrix is relation 3.
                    const int relation = join.offset(p) + k;
                    log.println("Relation #{}: {}", relation, result.mdvn[relation]);
                    print_unless_large(log, input, {Measured::columns}, {}, [&] { display(log, input, {.w = 0}); });
                }
            }
        }
        save_dataset(Destination.text(), result);
        if (along == Dimension::rows) {
            DisplayMatrix(log, extractmatrix(result, 1), {.w = 0});
        } else if (along == Dimension::columns &&
                   small_enough_to_print(std::min({result.nr(), result.nc(), result.nm()}))) {
            // The test above goes by the smallest extent, so a result of 500 by 6 with 1 matrix is
            // judged by the 1.
            DisplayDataset(log, result);
        }
        Destination.saved(log);
        joined = Destination.text();
        log.browse();
    }

    /// The labels that the joined dimension takes from this part.
    void label_part(Join::Part& part, kovalt::Dimension along) const {
        tmat& header = part.header;
        const std::string prefix = part.name + "-";
        if (along == Dimension::rows) {
            const bool labelled = !header.rdvn.isempty();
            tstrvec labels;
            for (int i = 1; i <= header.nr(); ++i) {
                // Rows without stored labels get the prefix whatever the check box says, because
                // bare numbers would repeat from part to part. Row 3 of net becomes net-3, while a
                // stored Ann becomes net-Ann or stays Ann.
                labels.append(!labelled ? prefix + std::to_string(i)
                                        : (Prefix.checked() ? prefix : "") + header.rdvn.labelget(i));
            }
            header.rdvn = labels;
        } else if (along == Dimension::columns) {
            tstrvec labels;
            for (int j = 1; j <= header.nc(); ++j)
                labels.append(prefix + (header.cdvn.isempty() ? std::to_string(j) : header.cdvn.labelget(j)));
            header.cdvn = labels;
        } else {
            // Used for unlabelled matrices when the part has several: the second one of friendship
            // becomes friendship2, as the cut drops the hyphen, and that of net becomes net-2.
            const std::string short_prefix = left_chars(prefix, 10);
            tstrvec labels;
            for (int k = 1; k <= header.nm(); ++k) {
                // There may be fewer stored labels than matrices, so each k is checked before mdvn
                // is read.
                const bool stored = k <= header.mdvn.n();
                if (header.nm() == 1) {
                    labels.append(stored ? header.mdvn[k] : part.name);
                } else {
                    labels.append(stored ? header.mdvn[k] : short_prefix + std::to_string(k));
                }
            }
            header.mdvn = labels;
        }
    }

    ui::FolderEdit Folder{"Folder", "Folder:"};
    // Bare names from the folder shown, without those already chosen.
    ui::MultiListBox Available{"Available", "Available Files:"};
    ui::Button MoveRight{"MoveRight", ">"};
    ui::Button MoveAllRight{"MoveAllRight", ">>"};
    ui::Button MoveLeft{"MoveLeft", "<"};
    ui::Button MoveAllLeft{"MoveAllLeft", "<<"};
    // Full paths, possibly from several folders, in the order in which the parts are joined.
    ui::MultiListBox Selected{"Selected", "Selected Files"};
    ui::OutputDataset Destination{"Destination", "Destination filename:", "Joined"};
    ui::CheckBox Prefix{"Prefix", "Prefix filename", true};
    ui::RadioGroup Dimension{"Dimension", "Dimensions to Join:", {"Rows", "Columns", "Matrices"}, 2};
};

}  // namespace

// Shows the join dialog and records its result as the last dataset. The dialog object is
// remembered between calls, so joined is cleared first; otherwise a closed dialog would report the
// result of an earlier run.
void RunJoinOld() {
    auto& dialog = ui::remembered<TJoinDialog>();
    dialog.joined.clear();
    dialog.show();
    settings.LastDataset = dialog.joined;
}

}  // namespace kovalt
