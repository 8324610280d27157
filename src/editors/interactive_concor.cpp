/*
 * Lets the user divide a network's nodes into blocks step by step and judge the result by the ties
 * among the blocks. Loading computes one correlation matrix of the nodes' profiles over all
 * relations, and later splits cut their input out of that matrix. The partition is not stored but
 * read off the leaves of the tree whenever it is saved, counted or tabulated. The density window
 * borrows the network and partition from the main window, builds its tables when opened and frees
 * them when closed. Splitting, saving and densities need a loaded network, which the tree's root
 * stands for.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <tuple>
#include <vector>

#include "base/number_text.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "editors/commands.h"
#include "graph/valued_paths.h"
#include "numeric/blocks/block_density.h"
#include "numeric/clustering/concor.h"
#include "numeric/similarity/profile_similarity.h"
#include "storage/dataset_names.h"
#include "table/table_exchange.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/guarded.h"
#include "ui/help.h"
#include "ui/named_widget.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sortable_grid.h"
#include "ui/widgets.h"

namespace kovalt {
namespace {

using ui::from_qt;
using ui::to_qt;

// The window builds a tree of blocks by hand: the root holds every node, each split runs one CONCOR step on a leaf
// and gives it two children, and the leaves in depth-first order are the blocks of the current partition.

/// A box that asks for the name of an output dataset.
class TStdSaveAs final : public ui::Form {
public:
    TStdSaveAs() : Form(" Save As") { add(Filename); }

    ui::OutputDataset Filename{"Filename", "Output dataset:"};
};

/// The name after OK, empty after Cancel. Each call has a box of its own.
std::string AskSaveAsName(std::string_view proposed) {
    TStdSaveAs box;
    box.Filename.set_text(proposed);
    return box.show() ? box.Filename.text() : std::string();
}

/// What the next Load reads.
class TccOptions final : public ui::Form {
public:
    TccOptions() : Form(" Concor Options") {
        IncludeTransposes.hint("If checked, the program takes into account incoming ties as well as outgoing ties");
        add(Method, Criterion, MaxIterations, IncludeTransposes, PartFn, DenFn, CorrFn, UseGeodesicDistance);
    }

    // The captions follow the order of the `methods` table in load(), which turns the index into a
    // ProfileDiagonal, so the two must change together. The default, 3, is "Reciprocal - single
    // count".
    ui::RadioGroup Method{"Method",
                          "Handling ties to equivalents",
                          {"Ignore", "Retain - single count", "Retain - double count", "Reciprocal - single count",
                           "Reciprocal - double count"},
                          3};
    ui::Edit Criterion{"Criterion", "Convergence criterion", "0.8"};
    ui::Edit MaxIterations{"MaxIterations", "Max iterations", "25"};
    ui::CheckBox IncludeTransposes{"IncludeTransposes", "Include transposes", true};
    // The suffixes are read at different times: this one when the input name changes or the Save
    // menu proposes a name, DenFn when densities are saved, and CorrFn during a load.
    ui::Edit PartFn{"PartFn", "Output Partition (suffix):", "-ccpart"};
    ui::Edit DenFn{"DenFn", "Output Densities (suffix)", "-ccden"};
    ui::Edit CorrFn{"CorrFn", "Output 1st Corr Matrix (suffix)", "-cccorr"};
    ui::CheckBox UseGeodesicDistance{"UseGeodesicDistance", "Use geodesic distance"};
};

/// Saves the current partition under the name typed.
class TConcorSave final : public ui::Form {
public:
    TConcorSave() : Form(" Save Concor Results As") { add(OutputFn); }

    // Called with the typed name when the form runs; it has to be set before the box is shown.
    std::function<void(const std::string&)> save;
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};

private:
    void run() override { save(OutputFn.text()); }
};

using ui::named;

QLabel* label_for(const char* caption, QWidget* field) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    return label;
}

/// A node of the block tree.
class BlockItem final : public QTreeWidgetItem {
public:
    BlockItem(std::vector<int> members, int id, std::string name, const QString& caption)
        : QTreeWidgetItem(QStringList{caption}), members(std::move(members)), id(id), name(std::move(name)) {}

    /// In increasing order for the root, in the parent's order for a child.
    std::vector<int> members;
    /// How many nodes the tree had when the block was made.
    int id;
    // The path from the root: "0" for the root and one more ".1" or ".2" for each split, so
    // "0.2.1" is the first part of the second part.
    std::string name;
};

// The cast holds because load() and split(), which fill the tree, put nothing but BlockItems in
// it. An item of another type added to the tree would break it.
BlockItem& block_of(QTreeWidgetItem& item) { return static_cast<BlockItem&>(item); }

/// The blocks of the tree's leaves, numbered depth-first.
struct TreePartition {
    int nblocks = 0;
    // Indexed by node number from 1; the values are block numbers, also from 1. The caller must
    // give it room for every node before number_leaves runs.
    tivec part;
    // Block names in the order of the numbers, so they can label the rows and columns of a block
    // table directly.
    tstrvec bdvn;
};

// An item with children adds nothing itself, as its nodes are all found again below it. With "0"
// split and then "0.1" split, the leaves "0.1.1", "0.1.2" and "0.2" become blocks 1, 2 and 3.
// Splitting or joining an early block therefore renumbers the later ones.
void number_leaves(QTreeWidgetItem& item, TreePartition& partition) {
    if (item.childCount() > 0) {
        for (int child = 0; child < item.childCount(); ++child) number_leaves(*item.child(child), partition);
        return;
    }
    const BlockItem& block = block_of(item);
    partition.bdvn.append(block.name);
    ++partition.nblocks;
    for (const int node : block.members) partition.part[node] = partition.nblocks;
}

// Each of the two windows refers to the other: the density window keeps a reference to the run,
// and the run holds the density window as a member. So the bodies that call the run come after its
// definition.
class TConcorRun;

/// The densities of ties among the blocks of the run's current partition, a tab for each relation.
class TConcorDensity final : public QDialog {
public:
    explicit TConcorDensity(TConcorRun& run);

    /// Builds the tables for the run's partition and shows them until the window closes.
    void present();

private:
    void rebuild();
    void free_tables();
    void show_table();
    void show_fit(int relation);
    void save();
    // Button 1 is "Frequencies", the sums of tie values; any other id shows the densities.
    const tsmat3& shown() const { return methods_->checkedId() == 1 ? sum : den; }

    TConcorRun& run_;
    QTabWidget* PageControl1 = named<QTabWidget>("PageControl1");
    QLineEdit* rsquare = named<QLineEdit>("rsquare");
    QGroupBox* Method = named<QGroupBox>("Method", "What to display");
    // Takes Method as its parent, so it must stay declared after it.
    QButtonGroup* methods_ = new QButtonGroup(Method);
    QCheckBox* DiagonalsOk = named<QCheckBox>("DiagonalsOk", "Include diagonals");
    // One grid for each relation, in the order of the tabs; index r - 1 belongs to level r of the
    // tables.
    std::vector<std::unique_ptr<ui::SortableGrid>> sheets_;

    // The block number of each node, as copied from the run when the tables were built.
    tivec p;
    tsmat3 sum, num, den;
    // The fit of each relation, indexed from 0 like the tabs, whereas the levels of the tables
    // count from 1.
    std::vector<float> rsq;
};

/// The window itself: its tree, its log and the data loaded last.
class TConcorRun final : public QDialog {
public:
    TConcorRun() {
        setWindowTitle(" Interactive CONCOR");
        resize(760, 560);
        auto* menus = named<QMenuBar>("MainMenu1");
        menus->addAction(item("Open1", "&Open", [this] { open(); }));
        menus->addAction(item("Split1", "S&plit", [this] { split(); }));
        menus->addAction(item("UnSplit1", "&UnSplit", [this] { unsplit(); }));
        menus->addAction(item("Densities1", "Densities", [this] { densities(); }));
        menus->addAction(item("Save1", "&Save", [this] { save_from_menu(); }));
        menus->addAction(item("Options1", "&Options", [] { options().show(); }));
        menus->addAction(item("Help1", "Help", [] { ui::show_help(help_topic); }));

        auto* files = new QGridLayout;
        files->addWidget(label_for("Input Multirelational Network:", InputFn), 0, 0);
        files->addWidget(InputFn, 0, 1);
        files->addWidget(button("InputFnBrowse", "...", [this] { browse_input(); }), 0, 2);
        files->addWidget(LoadBtn, 0, 3);
        files->addWidget(label_for("Output Partition:", PartFn), 1, 0);
        files->addWidget(PartFn, 1, 1);
        files->addWidget(button("PartFnBrowse", "...", [this] { browse_output(); }), 1, 2);
        files->addWidget(button("SaveBtn", "Save", [this] { save_from_button(); }), 1, 3);
        LoadBtn->setDefault(true);
        connect(LoadBtn, &QPushButton::clicked, this, ui::slot([this] { load(); }));
        // Fires for typed text and for names set by browse_input alike, so the proposed output
        // name follows both.
        connect(InputFn, &QLineEdit::textChanged, this, ui::slot([this] { input_changed(); }));

        TreeView1->setHeaderHidden(true);
        connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
            // Qt does not support exceptions that pass through its signal handling, so the call is
            // guarded; a failure leaves nothing further to do, and the result is dropped.
            if (item) std::ignore = ui::guarded([&] { describe(block_of(*item)); });
        });
        auto* tree_buttons = new QHBoxLayout;
        tree_buttons->addWidget(button("SplitBtn", "Split", [this] { split(); }));
        tree_buttons->addWidget(button("JoinBtn", "UnSplit", [this] { unsplit(); }));
        tree_buttons->addWidget(button("ViewBtn", "Densities", [this] { densities(); }));
        tree_buttons->addWidget(nblockslbl);
        auto* left = new QVBoxLayout;
        left->addWidget(label_for("Select a  block of nodes", TreeView1));
        left->addWidget(TreeView1, 1);
        left->addLayout(tree_buttons);

        Memo1->setReadOnly(true);
        Memo1->setFont(ui::fixed_font());
        Memo2->setReadOnly(true);
        Memo2->setPlainText(instructions);
        auto* right = new QVBoxLayout;
        right->addWidget(label_for("Log:", Memo1));
        right->addWidget(Memo1, 2);
        right->addWidget(label_for("Instructions:", Memo2));
        right->addWidget(Memo2, 1);

        auto* panes = new QHBoxLayout;
        panes->addLayout(left, 1);
        panes->addLayout(right, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addStretch();
        bottom->addWidget(button("HelpBtn", "Help", [] { ui::show_help(help_topic); }));

        auto* layout = new QVBoxLayout(this);
        layout->setMenuBar(menus);
        layout->addLayout(files);
        layout->addLayout(panes, 1);
        layout->addLayout(bottom);
    }

    // The window is remembered, so it opens again with the tree, log and network it had. The
    // output name stays disabled while there is no input to derive it from; input_changed enables
    // it.
    void present() {
        InputFn->setFocus();
        LoadBtn->setDefault(true);
        if (InputFn->text().isEmpty()) PartFn->setEnabled(false);
        ui::show_modal(*this);
    }

    /// Refuses a window without data.
    void require_data() const {
        // load() adds the root after the network and its correlations are in place, so a root
        // means that m3, n and firstcorr are filled.
        if (!TreeView1->topLevelItem(0)) throw Error("You have not loaded any data yet.");
    }

    // Worked out anew from the tree at each call, so it cannot lag behind a split or a join. The
    // leaves together hold each node once, because a split hands every member to one of two
    // children; thus every entry of `part` gets a number.
    TreePartition partition() const {
        require_data();
        TreePartition result;
        result.part.allocsize(n);
        number_leaves(*TreeView1->topLevelItem(0), result);
        return result;
    }

    void log(const std::string& line) { Memo1->appendPlainText(to_qt(line)); }
    std::string input_text() const { return from_qt(InputFn->text()); }
    static TccOptions& options() { return ui::remembered<TccOptions>(); }

    // The ties as loaded, even when the correlations were made from distances. Public because the
    // density window reads them; load() replaces them along with the tree, whose node numbers
    // refer to them.
    tsmat3 m3;

private:
    static constexpr int help_topic = 4252;
    static inline const QString instructions =
        "Start by loading a network dataset.  \n"
        "\n"
        "Then select \"whole network\" and press \"Split\"  \n"
        "button. This runs  Concor and divides the  \n"
        "network into two blocks. Then  \n"
        "select one of these blocks and hit \"Split\" again.  \n"
        "You will now have a partition with  \n"
        "three blocks of nodes. Clicking on any block will  \n"
        "further subdivide it. You can also click on  \n"
        "any block and regroup it by pressing \"Join\".\n"
        "\n"
        "The \"Densities\" button opens a spreadsheet  \n"
        "that shows you the current density matrix, as  \n"
        "well as an r-square goodness of fit measure.\n"
        "\n"
        "Press \"Save\" to save the partition to a  \n"
        "dataset.";

    QAction* item(const char* name, const char* caption, std::function<void()> action) {
        auto* entry = new QAction(caption, this);
        entry->setObjectName(name);
        connect(entry, &QAction::triggered, this, ui::slot(std::move(action)));
        return entry;
    }

    QPushButton* button(const char* name, const char* caption, std::function<void()> action) {
        auto* pressed = named<QPushButton>(name, caption);
        // In a dialog, push buttons are auto-default and would take the Enter key when focused;
        // switching that off leaves Enter to Load.
        pressed->setAutoDefault(false);
        connect(pressed, &QPushButton::clicked, this, ui::slot(std::move(action)));
        return pressed;
    }

    std::string bare_input() const { return BaseFileName(input_text()); }

    // Replaces the output name at every change of the input, one typed by hand included. With the
    // suffix as it starts out, the input "net" proposes "net-ccpart". A suffix changed in the
    // options shows here at the next change of the input.
    void input_changed() {
        PartFn->setEnabled(true);
        PartFn->setText(to_qt(bare_input() + options().PartFn.text()));
    }

    // Returns false after Cancel, so that open() does not load the old name again. The "..."
    // button ignores the result and just fills in the name.
    bool browse_input() {
        const std::optional<std::string> header = ui::pick_dataset();
        if (header) InputFn->setText(to_qt(picked_dataset_name(*header)));
        return header.has_value();
    }

    void browse_output() {
        if (const auto file = ui::pick_file_to_save({.filter = std::string(ui::dataset_filter)}))
            PartFn->setText(to_qt(picked_dataset_name(file->path)));
    }

    void open() {
        if (browse_input()) load();
    }

    /// Nothing changes unless the whole network could be read.
    void load() {
        auto network = load_square<tsmat3>(input_text());
        TccOptions& chosen = options();
        // Text that is no number counts as 0. The values are kept in concor_ for the splits to
        // come, so options changed after a load have no effect on them until the next load.
        const ConcorOptions concor{.iterations = StrToIntDefault(chosen.MaxIterations.text(), 0),
                                   .criterion = static_cast<float>(StrToFloatDefault(chosen.Criterion.text(), 0))};
        const bool usetrans = chosen.IncludeTransposes.checked();
        const bool usedist = chosen.UseGeodesicDistance.checked();
        using enum ProfileDiagonal;
        static constexpr ProfileDiagonal methods[] = {ignore, retain1, retain2, reciprocal1, reciprocal2};
        const ProfileDiagonal method = methods[std::clamp(chosen.Method.index(), 0, 4)];

        // Profiles with transposes use the chosen handling as it stands; without them it first
        // goes through without_transpose.
        const ProfileOptions profiles{.measure = VectorCorrelation,
                                      .include_transpose = usetrans,
                                      .diagonal = usetrans ? method : without_transpose(method)};
        // The network is kept as loaded, and only distances need a dense copy; the ties are compared as sparse rows.
        tsmat correlations = [&] {
            if (usedist) {
                // The conversion overwrites ties with distances, so it works on a copy, each
                // relation by itself. The densities and the fit are later computed from the ties
                // in m3, not from these distances.
                tsmat3 distances = network;
                std::ranges::for_each(distances.levels(), ConvertToGeodesicDistances);
                return BuildProfileSimilarityMatrix(std::move(distances), profiles);
            }
            std::vector<SparseRows> ties;
            for (const tsmat& level : network.levels()) ties.emplace_back(level);
            return BuildProfileSimilarityMatrix(std::move(ties), profiles);
        }();
        correlations.title = "First Correlation Matrix";
        // Has to come before `network` is moved into m3 below.
        correlations.rdvn = correlations.cdvn = network.rdvn;
        save_dataset(OutputPath(bare_input() + chosen.CorrFn.text()), correlations);

        // From here on the window takes over the new data. Reading, correlating and saving the
        // correlations are done by now, so an exception in any of them leaves the old network,
        // matrix and tree, which still belong together.
        m3 = std::move(network);
        n = m3.nr();
        concor_ = concor;
        firstcorr = std::move(correlations);
        Memo1->clear();
        log(fmt::format("Network loaded with {} nodes and {} relations.", n, m3.nm()));
        // Node numbers count from 1, as the matrices do: a network of 4 nodes gives 1, 2, 3, 4.
        std::vector<int> everyone(n);
        std::iota(everyone.begin(), everyone.end(), 1);
        // Deletes the old blocks, whose members are node numbers of the former network. The new
        // root belongs to the tree once it is added.
        TreeView1->clear();
        auto* root = new BlockItem(std::move(everyone), 0, "0", "Whole Network");
        TreeView1->addTopLevelItem(root);
        TreeView1->setCurrentItem(root);
        show_block_count(1);
        TreeView1->setFocus();
    }

    // Divides the current block in two by one CONCOR step. The input is the block's rows and
    // columns of the first correlation matrix, so profiles are not computed again within the
    // smaller block. Without a current item nothing happens, and a block with children is refused,
    // since a second split would give it four.
    void split() {
        require_data();
        QTreeWidgetItem* selected = TreeView1->currentItem();
        if (!selected) return;
        if (selected->childCount() > 0) throw Error("This block has already been split.");
        const BlockItem& block = block_of(*selected);
        log("Starting computation ...");
        const int s = static_cast<int>(block.members.size());
        // A block's members are in ascending order, so a block of every node splits the whole table as it stands.
        const bool everyone = s == n;
        tsmat sub;
        if (!everyone) {
            sub = tsmat(s, s);
            // Position a in the block stands for node members[a - 1]. For the members 2, 5, 9,
            // sub(1, 3) is the correlation of nodes 2 and 9.
            for (int a = 1; a <= s; ++a) {
                for (int b = 1; b <= s; ++b) sub(a, b) = firstcorr(block.members[a - 1], block.members[b - 1]);
            }
        }
        const tivec groups = ConcorSplit(everyone ? firstcorr : sub, concor_);
        log("done.");
        std::vector<int> first, second;
        // Turns positions back into node numbers: with members 2, 5, 9 and groups 1, 2, 1, the
        // first child gets 2 and 9, the second 5. Going through the members in order keeps both
        // lists ascending, which the shortcut for a block of every node relies on.
        for (int a = 1; a <= s; ++a) (groups[a] == 1 ? first : second).push_back(block.members[a - 1]);
        const int id = count_items();
        for (auto [members, suffix] : {std::pair{&first, ".1"}, std::pair{&second, ".2"}}) {
            const std::string name = block.name + suffix;
            selected->addChild(new BlockItem(std::move(*members), id, name, to_qt(name)));
        }
        selected->setExpanded(true);
        // The parent stays current, so UnSplit takes this split back at once. To divide further,
        // one of the children has to be selected.
        TreeView1->setCurrentItem(selected);
        show_block_count(partition().nblocks);
    }

    // Joins everything below the current block, however many splits deep, so on the root it brings
    // back the whole network. A leaf has no children and stays as it is.
    void unsplit() {
        require_data();
        QTreeWidgetItem* selected = TreeView1->currentItem();
        if (!selected) return;
        // takeChildren hands over the ownership of the children, so they must be deleted here;
        // each deletes its own descendants in turn.
        qDeleteAll(selected->takeChildren());
        show_block_count(partition().nblocks);
        TreeView1->setFocus();
    }

    // Shows the block in place of the earlier log. Numbers and labels go on two lines in the same
    // order, so the third label belongs to the third number.
    void describe(const BlockItem& block) {
        Memo1->clear();
        log(fmt::format("Block: {} ({} nodes)", block.name, block.members.size()));
        std::string numbers, labels;
        for (const int node : block.members) {
            numbers += ' ' + std::to_string(node);
            labels += ' ' + m3.rdvn.labelget(node);
        }
        log(numbers);
        log(labels);
    }

    void densities() {
        require_data();
        density_.present();
    }

    /// Returns the number of blocks saved.
    int save_partition(const std::string& name) {
        const TreePartition blocks = partition();
        // One column with a row for each node: saved(i, 1) is the block of node i. The column
        // label tells the number of blocks, such as "3-blocks".
        timat saved(n, 1);
        for (int i = 1; i <= n; ++i) saved(i, 1) = blocks.part[i];
        saved.cdvn = {std::to_string(blocks.nblocks) + "-blocks"};
        saved.title = "CONCOR Partition";
        save_dataset(OutputPath(name), saved, datatype::integerdt);
        return blocks.nblocks;
    }

    void save_from_button() {
        require_data();
        const std::string name = from_qt(PartFn->text());
        const int nblocks = save_partition(name);
        log(fmt::format("Saved {} -cluster partition as {}", nblocks, name));
    }

    void save_from_menu() {
        require_data();
        TConcorSave& box = ui::remembered<TConcorSave>();
        // Built from the suffix as it is now, while the field in the window keeps the name made at
        // the last change of the input, or whatever was typed since.
        box.OutputFn.set_text(bare_input() + options().PartFn.text());
        int nblocks = 0;
        // Refers to the local nblocks, so the remembered box needs a new function before every
        // showing; the old one must not be called once this method has returned. The form saves
        // while it is shown, so the count is there for the log line afterwards.
        box.save = [&](const std::string& name) { nblocks = save_partition(name); };
        if (box.show()) log(fmt::format("Saved {} cluster partition as {}", nblocks, box.OutputFn.text()));
    }

    int count_items() const {
        int count = 0;
        std::function<void(const QTreeWidgetItem&)> visit = [&](const QTreeWidgetItem& item) {
            ++count;
            for (int child = 0; child < item.childCount(); ++child) visit(*item.child(child));
        };
        if (const QTreeWidgetItem* root = TreeView1->topLevelItem(0)) visit(*root);
        return count;
    }

    // Needs a root in the tree, as it looks at the root's children; load() therefore adds the root
    // before calling it.
    void show_block_count(int nblocks) {
        nblockslbl->setText(nblocks == 1 && TreeView1->topLevelItem(0)->childCount() == 0
                                ? QString("1 block")
                                : QString::number(nblocks) + " blocks");
    }

    QLineEdit* InputFn = named<QLineEdit>("InputFn");
    QPushButton* LoadBtn = named<QPushButton>("LoadBtn", "Load");
    QLineEdit* PartFn = named<QLineEdit>("PartFn");
    QTreeWidget* TreeView1 = named<QTreeWidget>("TreeView1");
    QLabel* nblockslbl = named<QLabel>("nblockslbl", "1 block");
    QPlainTextEdit* Memo1 = named<QPlainTextEdit>("Memo1");
    QPlainTextEdit* Memo2 = named<QPlainTextEdit>("Memo2");

    // The number of nodes, which is also the size of firstcorr. Set by load() together with
    // concor_ and firstcorr, and left alone by splits.
    int n = 0;
    ConcorOptions concor_;
    tsmat firstcorr;
    // Also a Qt child of this window. As a member it is destroyed before the QDialog base and
    // takes itself off the parent's list of children, so the base does not delete it a second
    // time. It must not be deleted by hand.
    TConcorDensity density_{*this};
};

// The run is still being constructed here, so this just stores the reference; its tree and data
// are first used in rebuild().
TConcorDensity::TConcorDensity(TConcorRun& run) : QDialog(&run), run_(run) {
    setWindowTitle(" Concor Density of Ties Among Blocks");
    resize(720, 420);
    rsquare->setReadOnly(true);
    auto* choices = new QVBoxLayout(Method);
    // The ids matter: shown() and save() take 1 for the frequencies.
    for (const auto& [id, caption] : {std::pair{0, "Densities"}, std::pair{1, "Frequencies"}}) {
        auto* choice = new QRadioButton(caption);
        choices->addWidget(choice);
        methods_->addButton(choice, id);
    }
    // Checked before idToggled is connected, so this does not set off show_table.
    methods_->button(0)->setChecked(true);
    // The box starts unticked and is hidden here, so rebuild() asks for block sums without the
    // diagonal.
    DiagonalsOk->hide();
    auto* save_button = named<QPushButton>("SaveBtn", "Save");
    auto* close_button = named<QPushButton>("CloseBtn", "Close");
    save_button->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(label_for("R-Square:", rsquare));
    side->addWidget(rsquare);
    side->addWidget(Method);
    side->addWidget(DiagonalsOk);
    side->addStretch();
    side->addWidget(save_button);
    side->addWidget(close_button);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(side);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { show_fit(index); });
    // A change of choice toggles two buttons, one off and one on; reacting to the one turned on
    // draws the tables once.
    connect(methods_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) std::ignore = ui::guarded([this] { show_table(); });
    });
    connect(save_button, &QPushButton::clicked, this, ui::slot([this] { save(); }));
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds from the partition at this moment, so splits made since the last showing are included.
// show_modal returns when the window closes, and the tables, which can be rebuilt at any time, are
// then freed.
void TConcorDensity::present() {
    rebuild();
    ui::show_modal(*this);
    free_tables();
}

void TConcorDensity::free_tables() {
    // QTabWidget::clear takes the pages out without deleting them, so the grids are released
    // separately, after the tabs have let go of them.
    PageControl1->clear();
    sheets_.clear();
    p = {};
    sum = num = den = {};
    rsq.clear();
}

// Makes three tables of blocks by blocks for each relation: the sum of ties, the number of cells
// counted, and their quotient. It needs a loaded network, as partition() throws without one.
void TConcorDensity::rebuild() {
    free_tables();
    const TreePartition blocks = run_.partition();
    const tsmat3& m = run_.m3;
    const int k = blocks.nblocks;
    p = blocks.part;
    for (tsmat3* table : {&sum, &num, &den}) {
        // The size is given as rows, columns and levels, but the cells below are addressed with
        // the relation first: sum(r, g, h).
        table->reallocsize(k, k, m.nm());
        table->rdvn = table->cdvn = blocks.bdvn;
        table->mdvn = m.mdvn;
    }
    std::vector<tsmat> observed, images;
    for (int r = 1; r <= m.nm(); ++r) {
        const BlockSums cells = block_sums(m.level(r), p, p, k, k, {.include_diagonal = DiagonalsOk->isChecked()});
        for (int g = 1; g <= k; ++g) {
            for (int h = 1; h <= k; ++h) {
                const double count = cells.counts(g, h);
                sum(r, g, h) = static_cast<float>(cells.sums(g, h));
                num(r, g, h) = static_cast<float>(count);
                // A sum of 6 over 12 cells gives 0.5. A block of a single node has no cell off the
                // diagonal, so its count with itself is 0; the density is then set to 0 and not
                // divided by zero.
                den(r, g, h) = count > 0 ? static_cast<float>(cells.sums(g, h) / count) : 0;
            }
        }
        observed.push_back(m.level(r));
        // The density table serves as the image of the relation, against which BlockImageFit
        // compares the observed ties. The two lists must stay in step, one entry each for a
        // relation.
        images.push_back(den.level(r));
        auto& sheet = sheets_.emplace_back(std::make_unique<ui::SortableGrid>("grid"));
        sheet->set_read_only(true);
        // Sorted rows would no longer stand in the same block order as the columns.
        sheet->set_sorting(false);
        sheet->table().usenumeric = true;
        // Qt reads a single & in a tab's text as the mark of a shortcut key; doubling it shows the
        // character, so "A&B" appears as it is.
        PageControl1->addTab(sheet->widgets().field, to_qt(m.mdvn.labelget(r)).replace('&', "&&"));
    }
    rsq = BlockImageFit(observed, images, p, p, false);
    show_table();
    PageControl1->setCurrentIndex(0);
    // The first addTab already made tab 0 current and set off show_fit(0) while rsq was still
    // empty. Setting the index to 0 when it is 0 already emits nothing, so the fit has to be shown
    // by hand.
    show_fit(0);
}

// Refills the grids of all relations, not just the visible tab, so a change between densities and
// frequencies holds for every tab without computing anything again.
void TConcorDensity::show_table() {
    for (int r = 1; r <= std::ssize(sheets_); ++r) {
        ui::SortableGrid& sheet = *sheets_[r - 1];
        // Cleared and cut back to one cell first, so that nothing of the table shown before is
        // left behind.
        sheet.table().clear_all();
        sheet.table().setrowcount(1);
        sheet.table().setcolcount(1);
        copyfromtmat(sheet.table(), shown(), r, 0, 0);
        sheet.refresh();
    }
}

void TConcorDensity::show_fit(int relation) {
    // Qt passes -1 when the last tab goes, and the first tab arrives before rsq is filled; in both
    // cases the field is left empty. A missing fit is shown as empty too, not as a number.
    if (relation < 0 || relation >= std::ssize(rsq)) return rsquare->clear();
    const float fit = rsq[relation];
    rsquare->setText(is_missing(fit) ? QString() : to_qt(FloatToStrDecimals(fit, 3)));
}

void TConcorDensity::save() {
    const std::string name = AskSaveAsName(run_.input_text() + TConcorRun::options().DenFn.text());
    if (name.empty()) return;
    // The same test as in shown(), so the dataset saved is the table on display, with all its
    // relations.
    const bool densities = methods_->checkedId() != 1;
    save_dataset(OutputPath(name), densities ? den : sum);
    run_.log((densities ? "Densities saved as dataset " : "Frequencies saved as dataset ") + name);
}

}  // namespace

// Returns when the window closes; the loaded network and its tree stay for the next call.
void RunInteractiveConcor() { ui::remembered<TConcorRun>().present(); }

}  // namespace kovalt
