/*
 * Takes network data as text in a grid and has them written as a dataset, through one main window
 * and three small boxes that feed or resize its grid. Typed, pasted or loaded text ends up in the
 * table of one shared page, which the window changes directly and the grid view displays, so code
 * that alters the table refreshes the view afterwards. Before an operation reads the table, the
 * window ends cell editing or passes on the view's selection, as that operation needs. The
 * controls at the right are gathered into one options value, which goes with the table to the
 * conversion, the report and the dataset loader. The boxes work through a pointer that the window
 * sets just before showing them.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/number_text.h"
#include "editors/dl_editor/commands.h"
#include "editors/dl_editor/dl_conversion.h"
#include "editors/dl_editor/dl_loading.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "storage/header.h"
#include "table/sheet_matrix.h"
#include "table/sheet_stack.h"
#include "table/table_exchange.h"
#include "ui/cell_keys.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/guarded.h"
#include "ui/named_widget.h"
#include "ui/pickers.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sheet_view.h"

namespace kovalt {
namespace {

using ui::from_qt;
using ui::to_qt;

using ui::named;

/// A captioned frame of radio buttons, the driver's and the user's radio group.
struct Radios {
    // Numbers the buttons from 0 in the order of `items`; `chosen` must be one of those numbers,
    // because the group returns null for an unknown id and the result is used at once. In "Editing
    // mode", for example, "Select cells" is 0 and "Edit cells" is 1.
    Radios(const char* name, const char* caption, std::initializer_list<const char*> items, int chosen)
        : box(named<QGroupBox>(name, caption)), buttons(new QButtonGroup(box)) {
        auto* layout = new QVBoxLayout(box);
        int id = 0;
        for (const char* item : items) {
            auto* button = new QRadioButton(item);
            // The id is given explicitly because a button group otherwise hands out negative ids
            // of its own, and `index()` would not match the position in the list.
            buttons->addButton(button, id++);
            layout->addWidget(button);
        }
        buttons->button(chosen)->setChecked(true);
    }
    // One button is checked at construction and the group is exclusive, so a choice is there to be
    // read from the start.
    int index() const { return buttons->checkedId(); }
    // Checking a button from code does not emit `idClicked`, so handlers connected to that signal
    // run for the user's clicks and not for this call.
    void set_index(int id) { buttons->button(id)->setChecked(true); }

    // The box has no parent until it is added to a layout; the button group is its child and is
    // deleted with it.
    QGroupBox* box;
    QButtonGroup* buttons;
};

// Rich text for the Info page. Line breaks inside paragraphs show as spaces, but in the
// preformatted examples the spacing is kept, so the blanks that line up their columns matter.
constexpr std::string_view guide = R"(<h3>BRIEF GUIDE TO THE SPREADSHEET BASED DATA IMPORT PROCEDURE</h3>
<p><b>Step 1.</b> Enter the data in the grid: type it, paste it from another program, or load a file with the
buttons above.</p>
<p><b>Step 2.</b> Select the format of the data under "Data format:" and set the options at the right.</p>
<p><b>Step 3.</b> Press Save and give the dataset a name.</p>
<p><b>Formats.</b> Full matrix: one grid row per matrix row, with optional headings. Nodelist1: a node, then the
nodes it is tied to. Nodelist2: a row node, then the column nodes it is tied to. Edgelist1 and Edgelist2: two nodes
and an optional value. Edgelist23 and Edgelist3: two nodes, a relation and an optional value. Edgearray1 and
Edgearray2: two nodes, then one value per relation column. Piles: the members of one pile. NodeArray1, NodeArray2:
a node, a relation, then the nodes tied to it in that relation; NodeArray2b: the relation first. NodeAtt: a node, an
attribute and an optional value.</p>
<p><b>One-mode full matrix</b>, with row and column headings:</p>
<pre>       tom  ann  joe
  tom    0    1    1
  ann    1    0    0
  joe    1    0    0</pre>
<p><b>Two-mode full matrix</b> (persons by events):</p>
<pre>       party  picnic
  tom      1       0
  ann      1       1</pre>
<p><b>Nodelist1</b>:</p>
<pre>  tom  ann  joe
  ann  tom
  joe  tom</pre>
)";

// Declared ahead because the boxes below hold pointers to it; their members that call into it are
// defined after the class, where it is complete.
class TImportExcel;

/// The " Open File" box: a text file, a matrix of a dataset, or a worksheet of a workbook into the grid.
class Topenexcel final : public ui::Form {
public:
    Topenexcel() : Form(" Open File") {
        add(ifn, Sheets, whichmat);
        ifn.hint("Could be text file, or Excel file");
        // While a path is being typed it mostly names no file, and the pickers are left as they
        // are until it does.
        ifn.on_change([this] {
            if (file_exists(ifn.text())) SetSheetsPicker();
        });
    }

    // Set by `OpenButtonClick` before the box is shown and not owned; `run` and `closed` use it
    // without a null check.
    TImportExcel* editor = nullptr;

private:
    // Brings the pickers into line with whatever path the box already holds, without waiting for
    // the user to change it.
    void activate() override {
        SetSheetsPicker();
        ifn.focus();
    }
    void run() override;
    void closed() override;

    // Keeps the kind of file in `ft`, which `run` later passes on, and shows the one picker that
    // fits it: worksheets for a workbook, a matrix number for a dataset, neither for text or other
    // files.
    void SetSheetsPicker() {
        ft = grid_file_kind(ifn.text());
        Sheets.set_visible(ft == GridFileKind::workbook);
        whichmat.set_visible(ft == GridFileKind::dataset);
        // `activate` comes here without checking that the file exists, so the check is made again
        // before the workbook is opened for its sheet names. The first sheet is preselected.
        if (ft == GridFileKind::workbook && file_exists(ifn.text()))
            Sheets.set_items(ListWorkbookSheets(ifn.text()), 0);
    }

    ui::InputFile ifn{"ifn",
                      "Name of file to import:",
                      {},
                      {.filter = "Text|*.txt;*.csv;*.prn|Excel|*.xls;*.xlsx|Kovalt|*.##h|All files|*.*",
                       .default_extension = ".##h"}};
    ui::ComboBox Sheets{"Sheets", "Which worksheet:"};
    ui::Edit whichmat{"whichmat", "Which matrix:", "1"};
    GridFileKind ft = GridFileKind::workbook;
};

/// The "  Load KOVALT file" box: a dataset into the grid in one of several layouts.
class Tie_loadkovalt final : public ui::Form {
public:
    Tie_loadkovalt() : Form("  Load KOVALT file") {
        add(kovaltfn, DisplayFormat);
        require(kovaltfn);
    }

    // Set by the toolbar action each time before the box is shown; `run` relies on it.
    TImportExcel* editor = nullptr;

private:
    void run() override;

    ui::InputDataset kovaltfn{"kovaltfn", "KOVALT dataset to load:"};
    ui::ComboBox DisplayFormat{"DisplayFormat", "Format to use in displaying the data in the editor:",
                               ui::Texts(display_format_captions.begin(), display_format_captions.end()), 0};
};

// Sets the grid's row and column counts. The two entries stand apart: with 50 for the rows and no
// usable number for the columns, `nr` is 50 and `nc` is empty, so only the row count changes.
class TieResizeGrid final : public ui::Form {
public:
    TieResizeGrid() : Form("Resize Grid") { add(ui::group("Dimensions desired:", rows, cols)); }

    // Must point to the window's table before the box is shown, since `activate` reads the present
    // counts through it.
    tstringdb* grid = nullptr;

private:
    // Starting from the present counts means that an entry left alone sets the count the grid
    // already has.
    void activate() override {
        rows.set_integer(grid->rowcount());
        cols.set_integer(grid->colcount());
    }
    void run() override {
        const std::optional<int> nr = rows.try_integer(), nc = cols.try_integer();
        // Both are checked first, so that a refusal leaves the grid as it was.
        if (nr) tstringdb::require_count(*nr, true);
        // The flag tells which limit applies: true for rows, false for columns.
        if (nc) tstringdb::require_count(*nc, false);
        if (nr) grid->setrowcount(*nr);
        if (nc) grid->setcolcount(*nc);
    }

    ui::Edit rows{"rows", "Rows:  "};
    ui::Edit cols{"cols", "Columns:  "};
};

/// A window in which network data are typed, pasted or loaded as text in a grid and saved as a dataset by one of
/// several row layouts.
class TImportExcel final : public QMainWindow {
public:
    // The order of the build steps matters: `build_tools` reuses actions that `build_menus`
    // creates, and the panel must be filled by `build_options` before its height and width are
    // measured here.
    TImportExcel() {
        setWindowTitle(" DL Editor - Import Text Data via Spreadsheet Interface");
        resize(980, 640);
        grid().setrowcount(30);
        grid().setcolcount(30);

        build_menus();
        build_tools();
        build_pages();
        build_options();

        auto* central = new QWidget;
        auto* layout = new QHBoxLayout(central);
        layout->addWidget(PageControl1, 1);
        // The panel first goes in bare so that the window's minimum size hint counts its full
        // height. Inside a scroll area it would hardly count, and the window would open too low to
        // show all the options.
        layout->addWidget(options_panel_);
        setCentralWidget(central);
        // As tall as the options need where the screen has room; where it has not, they scroll.
        resize(width(), std::max(height(), minimumSizeHint().height()));
        auto* options = new QScrollArea;
        options->setObjectName("OptionsScroll");
        options->setFrameShape(QFrame::NoFrame);
        options->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        options->setWidgetResizable(true);
        delete layout->replaceWidget(options_panel_, options);  // the item that held the panel is the caller's
        options->setWidget(options_panel_);
        // Room for the panel plus a vertical scroll bar, because the horizontal bar is switched
        // off and anything wider would be cut. With the panel's 260 pixels and a bar of 17, for
        // example, the area is 277 wide.
        options->setFixedWidth(options_panel_->width() +
                               options->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, options));

        PageControl1->setCurrentWidget(InfoTab);
        apply_resizing();
        grid1->setCurrentIndex(grid1->model()->index(0, 0));
    }

    // The same table that `grid1` displays, as both reach it through `page_`. After changing it
    // from code, call `refresh_grid`.
    tstringdb& grid() { return page_->table; }

    /// The grid shows its table anew: one reset of its model.
    void refresh_grid() { grid1->sheet_model().refresh(); }
    void show_page(QWidget* page) { PageControl1->setCurrentWidget(page); }
    void log(const QString& line) { Memo1->appendPlainText(line); }

    /// Sets the layout without its presets.
    void set_layout(DLLayout layout) {
        // The combo box emits its change signal inside `setCurrentIndex`, so the flag has to be up
        // during that call for the connected handler to skip `TypeOfDataChange`.
        setting_layout_ = true;
        TypeOfData->setCurrentIndex(static_cast<int>(layout));
        setting_layout_ = false;
    }

    // Fills the grid from a file of the given kind. `matrix` matters only for a dataset, `sheet`
    // and `sheet_name` only for a workbook; `sheet` counts from 1. A file of another kind loads
    // nothing.
    void load_file(GridFileKind kind, const std::string& path, int matrix, int sheet, const std::string& sheet_name) {
        switch (kind) {
            case GridFileKind::text:
                loadfromtext(grid(), path, " ,");
                // Text carries no dataset type, so the type kept from an earlier load must be
                // dropped or `options()` would pass it on with the new data.
                kept_type_ = datatype::nodt;
                break;
            case GridFileKind::dataset: {
                const KeptDataset kept = loadfromkovalt(grid(), path, matrix);
                kept_type_ = kept.type;
                title->setText(to_qt(kept.title));
                set_layout(DLLayout::full_matrix);
                break;
            }
            case GridFileKind::workbook:
                loadfromexcel(grid(), path, sheet);
                // Held until a conversion or report, when `options()` hands it on with the other
                // settings.
                sheet_name_ = sheet_name;
                kept_type_ = datatype::nodt;
                break;
            case GridFileKind::other: break;
        }
        refresh_grid();
    }

    // The present options go into the loader and the options that describe the filled grid come
    // back; the controls are then set from these, so that a save reads the grid in the layout in
    // which it was laid out.
    void load_dataset(const std::string& name, DisplayFormat format) {
        const DLOptions loaded = load_dataset_into_grid(grid(), name, format, options());
        kept_type_ = loaded.kept_type;
        title->setText(to_qt(loaded.title));
        refresh_grid();
        // Set without the presets, which would put their own values in the heading and recode
        // boxes; those boxes take the loader's values next.
        set_layout(loaded.layout);
        rowheadings->setChecked(loaded.row_headings);
        colheadings->setChecked(loaded.col_headings);
        recodetozero->setChecked(loaded.recode_to_zero);
        SortAlphabetically->setChecked(false);
        Convert->setChecked(false);
        DuplicateTies.set_index(0);
    }

    void after_open_box() {
        show_page(DataTab);
        log(QString("Using %1 rows and %2 columns.").arg(grid().rowcount()).arg(grid().colcount()));
        log("");
    }

private:
    // The event comes both when the window gains activation and when it loses it, hence the second
    // test. It can come many times, for instance on return from a dialog, so `FormActivate` must
    // bear repetition.
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    }

    // Watches both the grid and its viewport, because mouse events arrive at the viewport and key
    // events at the view itself. Apart from Delete, events are passed on after the mode is
    // switched, so the same press or key already acts in the new mode.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Pressing or dragging with the left button selects a range rather than editing; any key but Delete edits
        // again, and Delete deletes the selection.
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        // Tests the buttons held down and not the button that caused the event, since a move event
        // names no causing button.
        if (watched == grid1->viewport() && mouse && (mouse->buttons() & Qt::LeftButton) &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove))
            set_editing(false);
        if (watched == grid1 && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Delete) {
                set_editing(true);
                return false;
            }
            // `Deleteselection` works on the table, which has to be told the view's selection
            // first.
            grid1->tell_table();
            grid().Deleteselection();
            refresh_grid();
            // Consumes the key, so the view does not handle Delete a second time.
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }

    void FormActivate() {
        // The exchange clears the flag as it reads it, so the Info page set in the constructor
        // gives way to the Data page at the first activation, and later ones leave the user's page
        // alone.
        if (std::exchange(firsttime_, false)) show_page(DataTab);
        // Convert is open to the user for the `edgelist3` layout alone. The test is repeated here
        // because `set_layout` can change the layout without running the presets that normally see
        // to it.
        if (layout() != DLLayout::edgelist3) {
            Convert->setChecked(false);
            Convert->setEnabled(false);
        } else {
            Convert->setEnabled(true);
        }
        set_editing(true);
        grid1->setCurrentIndex(grid1->model()->index(0, 0));
        apply_resizing();
        // Focus is given only when the Data page is in front, so someone reading the log keeps
        // their place.
        if (PageControl1->currentWidget() == DataTab) grid1->setFocus();
    }

    // The position in the list is the layout's value, so the captions must stand in the order of
    // the enumeration. With nothing chosen the index is -1, which is what the callers' tests for
    // `DLLayout::none` rest on.
    DLLayout layout() const { return static_cast<DLLayout>(TypeOfData->currentIndex()); }

    // Takes a snapshot of the controls plus the remembered sheet name and dataset type.
    // `DuplicateTies` is also a member here, but before `::` the language looks only for types and
    // namespaces, so `DuplicateTies::ignore` still finds the enumeration.
    DLOptions options() const {
        return {.layout = layout(),
                .row_headings = rowheadings->isChecked(),
                .col_headings = colheadings->isChecked(),
                .sort_alphabetically = SortAlphabetically->isChecked(),
                .symmetrize = symmetrize->isChecked(),
                .recode_to_zero = recodetozero->isChecked(),
                .convert = Convert->isChecked(),
                .duplicates = DuplicateTies.index() == 1 ? DuplicateTies::ignore : DuplicateTies::sum,
                .title = from_qt(title->text()),
                .sheet_name = sheet_name_,
                .kept_type = kept_type_};
    }

    // Returns the new item so that the caller can add a shortcut or keep it for the toolbar.
    QAction* action(QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
        QAction* item = menu->addAction(caption, this, ui::slot(std::move(handler)));
        item->setObjectName(name);
        return item;
    }

    void build_menus() {
        QMenu* file = menuBar()->addMenu("&File");
        // Kept, like `save_` and `fit_`, so that `build_tools` can put the same action on a
        // button; menu item and button then share one handler and one enabled state.
        open_ = action(file, "OpenExcel1", "Open &Excel file", [this] { OpenButtonClick(); });
        file->addAction("Open &Text file")->setObjectName("OpenText1");
        save_ = action(file, "SaveKovalt1", "&Save KOVALT dataset", [this] { SaveButtonClick(); });
        file->addSeparator();
        action(file, "Exit1", "e&Xit", [this] { close(); });

        QMenu* edit = menuBar()->addMenu("&Edit");
        action(edit, "Copy1", "&Copy", [this] { copy(); })->setShortcut(QKeySequence::Copy);
        action(edit, "Paste1", "&Paste", [this] { paste(); })->setShortcut(QKeySequence::Paste);
        QMenu* sizes = edit->addMenu("Resize grid");
        fit_ = action(sizes, "FitGrid1", "Fit to current contents", [this] { fit(); });
        action(sizes, "SetGrid1", "Set to specific values", [this] {
            auto& box = ui::remembered<TieResizeGrid>();
            // Handed over at each use because `activate` reads the table as soon as the box comes
            // up.
            box.grid = &grid();
            if (box.show()) refresh_grid();
        });
        action(edit, "AutosizeCols1", "Autosize col widths", [this] { autosize_columns(); });
        action(edit, "SetColWidths1", "Set col widths", [this] { set_column_widths(); });
        action(edit, "DeleteRows1", "Delete rows", [this] { delete_selected(Qt::Vertical); });
        action(edit, "DeleteCols1", "Delete columns", [this] { delete_selected(Qt::Horizontal); });

        QMenu* view = menuBar()->addMenu("&View");
        action(view, "Matrixdimensions1", "Matrix dimensions", [this] { Matrixdimensions1Click(); });

        // The argument is added to the current column: with column 3 current, "before" inserts at
        // 3 and "after" at 4.
        action(PopupMenu1, "InsertColBefore1", "Insert column before", [this] { insert_column(0); });
        action(PopupMenu1, "InsertColAfter1", "Insert column after", [this] { insert_column(1); });
        action(PopupMenu1, "DeleteCol1", "Delete column", [this] { delete_current(Qt::Horizontal); });
        action(PopupMenu1, "DeleteRow1", "Delete row", [this] { delete_current(Qt::Vertical); });
        action(PopupMenu1, "AutosizeCol1", "Autosize column",
               [this] { grid1->resizeColumnToContents(current_column()); });
    }

    void build_tools() {
        QToolBar* tools = addToolBar("Tools");
        tools->setMovable(false);
        const auto tool = [&](const char* name, QStyle::StandardPixmap picture, const char* hint, QAction* act) {
            // Icon and hint belong to the action, so for the shared actions the menu item receives
            // them too.
            act->setIcon(style()->standardIcon(picture));
            act->setToolTip(hint);
            tools->addAction(act);
            // The button exists only once the action has been added to the toolbar, so this cannot
            // come earlier.
            tools->widgetForAction(act)->setObjectName(name);
        };
        QAction* clear = new QAction("New grid", this);
        connect(clear, &QAction::triggered, this, ui::slot([this] { new_grid(); }));
        QAction* load = new QAction("Load KOVALT file", this);
        connect(load, &QAction::triggered, this, ui::slot([this] {
                    auto& box = ui::remembered<Tie_loadkovalt>();
                    box.editor = this;
                    box.show();
                }));
        tool("NewBtn", QStyle::SP_FileIcon, "New grid", clear);
        tool("LoadKovaltBtn", QStyle::SP_DirOpenIcon, "Load a data file", load);
        tool("OpenBtn", QStyle::SP_DialogOpenButton, "Load a data file", open_);
        tool("SaveBtn", QStyle::SP_DialogSaveButton, "Save active sheet to disk", save_);
        tool("FitBtn", QStyle::SP_BrowserReload, "Fit the grid to its contents", fit_);
    }

    void build_pages() {
        PageControl1->setTabPosition(QTabWidget::West);
        grid1->setObjectName("grid1");
        grid1->setContextMenuPolicy(Qt::CustomContextMenu);
        grid1->setTabKeyNavigation(true);
        grid1->verticalHeader()->setDefaultSectionSize(grid1->fontMetrics().height() + 4);
        // Two installations are needed: this one catches presses and drags, the next one keys.
        grid1->viewport()->installEventFilter(this);
        grid1->installEventFilter(this);
        ui::leave_cells_by_arrows(*grid1);
        // For a scrolling view the signal gives the position in viewport coordinates, so it must
        // be mapped from the viewport; mapping from the view would shift the menu by any heading
        // that is shown.
        connect(grid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(grid1->viewport()->mapToGlobal(at)); });

        auto* data = new QVBoxLayout(DataTab);
        data->addWidget(grid1, 1);
        auto* caption = new QHBoxLayout;
        auto* label = new QLabel("Title:");
        label->setBuddy(title);
        caption->addWidget(label);
        caption->addWidget(title, 1);
        data->addLayout(caption);
        PageControl1->addTab(DataTab, "Data");

        Memo1->setReadOnly(true);
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        (new QVBoxLayout(logtab))->addWidget(Memo1);
        PageControl1->addTab(logtab, "Log");

        auto* info = named<QTextBrowser>("InfoText");
        info->setHtml(to_qt(guide));
        (new QVBoxLayout(InfoTab))->addWidget(info);
        PageControl1->addTab(InfoTab, "Info");
    }

    void build_options() {
        auto* panel = new QVBoxLayout(options_panel_);
        auto* format = new QLabel("Data format:");
        format->setBuddy(TypeOfData);
        for (const std::string_view caption : dl_layout_captions) TypeOfData->addItem(to_qt(caption));
        TypeOfData->setPlaceholderText("Select format:");
        // Filling an empty combo box selects its first item; this goes back to no choice, so the
        // user has to pick a format. It comes before the signal is connected and so runs no
        // presets.
        TypeOfData->setCurrentIndex(-1);
        TypeOfData->setToolTip(
            "You tell the program what format these data in. Doesn't change the data, just changes how the program "
            "interprets them");
        // Runs for changes by the user and from code alike; the flag raised in `set_layout` tells
        // the two apart.
        connect(TypeOfData, &QComboBox::currentIndexChanged, this, ui::slot([this] {
                    if (!setting_layout_) TypeOfDataChange();
                }));
        panel->addWidget(format);
        panel->addWidget(TypeOfData);

        auto* headers = new QVBoxLayout(named<QGroupBox>("SpreadsheetHeaders", "Spreadsheet headers"));
        headers->addWidget(rowheadings);
        headers->addWidget(colheadings);
        // The layout was built on a group box that has no variable of its own, so it is fetched
        // back as the layout's parent.
        panel->addWidget(headers->parentWidget());

        auto* outputs = new QVBoxLayout(named<QGroupBox>("OutputOptions", "Output Options"));
        for (QCheckBox* box : {symmetrize, recodetozero, SortAlphabetically, Convert}) outputs->addWidget(box);
        panel->addWidget(outputs->parentWidget());
        Convert->setEnabled(false);
        connect(symmetrize, &QCheckBox::toggled, this, [this](bool on) { symmetrizeClick(on); });

        auto* ties = new QHBoxLayout(named<QGroupBox>("TiesAre", "Ties are:"));
        auto* above = new QLabel("> ");
        above->setBuddy(CutOff);
        ties->addWidget(above);
        ties->addWidget(CutOff);
        panel->addWidget(ties->parentWidget());

        panel->addWidget(DuplicateTies.box);
        panel->addWidget(EditingMode.box);
        panel->addWidget(Resizing.box);
        // Answers clicks only. When the event filter switches the mode by itself, the radio
        // buttons keep showing the user's last click.
        connect(EditingMode.buttons, &QButtonGroup::idClicked, this, [this](int id) { set_editing(id == 1); });
        connect(Resizing.buttons, &QButtonGroup::idClicked, this, [this] { apply_resizing(); });
        ProgressBar1->setTextVisible(false);
        ProgressBar1->setValue(0);
        panel->addWidget(ProgressBar1);
        panel->addStretch(1);
        // The constructor reads this width back to size the scroll area around the panel.
        options_panel_->setFixedWidth(260);
    }

    /// Presets of the boxes for the layout chosen, by the user and not from code.
    void TypeOfDataChange() {
        // Undoes what single layouts change, the captions of `full_matrix` and the Convert box of
        // `edgelist3`, so that the cases below need to name only what they want different.
        rowheadings->setText("Row headings");
        colheadings->setText("Col headings");
        Convert->setChecked(false);
        Convert->setEnabled(false);
        const int chosen = TypeOfData->currentIndex();
        if (chosen < 0) return;
        struct State {
            bool on, enabled;
        };
        // Unchecking `symmetrize` here fires `symmetrizeClick`. By then `layout()` is already the
        // new layout, so going from piles to a full matrix raises no message.
        const auto preset = [](QCheckBox* box, State state) {
            box->setChecked(state.on);
            box->setEnabled(state.enabled);
        };
        const DLLayout l = layout();
        // A disabled box still counts, as `options()` reads its check mark: `on_disabled` forces a
        // setting, `off_disabled` rules it out.
        constexpr State on{true, true}, off{false, true}, off_disabled{false, false}, on_disabled{true, false};
        switch (l) {
            case DLLayout::full_matrix:
                preset(rowheadings, on), preset(colheadings, on), preset(recodetozero, on);
                preset(symmetrize, off), preset(SortAlphabetically, off);
                rowheadings->setText("Row headings are row labels");
                colheadings->setText("Col headings are col labels");
                break;
            // These layouts leave forced symmetry to the user, unlike the next group, where the
            // box is cleared and locked.
            case DLLayout::nodelist1:
            case DLLayout::edgelist1:
            case DLLayout::edgelist23:
            case DLLayout::nodearray1:
                preset(rowheadings, off), preset(colheadings, off), preset(recodetozero, on);
                preset(symmetrize, off), preset(SortAlphabetically, on);
                break;
            case DLLayout::nodelist2:
            case DLLayout::edgelist2:
            case DLLayout::edgelist3:
            case DLLayout::nodearray2:
            case DLLayout::nodearray2b:
            case DLLayout::nodeatt:
                preset(rowheadings, off), preset(colheadings, off), preset(recodetozero, on);
                // `nodeatt` alone in this group starts with sorting off; the others start with it
                // on.
                preset(symmetrize, off_disabled), preset(SortAlphabetically, l == DLLayout::nodeatt ? off : on);
                if (l == DLLayout::edgelist3) Convert->setEnabled(true);
                break;
            case DLLayout::edgearray1:
            // Here the first grid row is expected to hold column headings, as each relation has a
            // column of its own. Sorting is not preset and keeps its present state, as it does for
            // piles.
            case DLLayout::edgearray2:
                preset(rowheadings, off), preset(colheadings, on), preset(recodetozero, on), preset(symmetrize, off);
                break;
            case DLLayout::piles:
            case DLLayout::valued_piles:
                preset(rowheadings, off), preset(colheadings, off), preset(recodetozero, on);
                // Piles need a symmetric result, so the box is checked and locked.
                preset(symmetrize, on_disabled);
                break;
            case DLLayout::none: break;
        }
        grid1->setFocus();
    }

    // Puts the check mark back when it is taken away under a pile layout. Checking it again fires
    // this handler once more with `on` true, which returns at once, so there is no loop.
    void symmetrizeClick(bool on) {
        if (on || (layout() != DLLayout::piles && layout() != DLLayout::valued_piles)) return;
        ShowMessage("Pile formats require symmetry.");
        symmetrize->setChecked(true);
    }

    // Ends any open cell editor before the mode changes. Editing goes with a single selected cell,
    // selecting with ranges and no editing at all, so that a drag cannot open an editor.
    void set_editing(bool editing) {
        grid1->finish_editing();
        grid1->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
        grid1->setSelectionMode(editing ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    }

    /// Column sizing shows the column heading to drag, row sizing the row heading.
    void apply_resizing() {
        // With 0 both headings are hidden and all sizes fixed; 1 frees the columns and 2 the rows,
        // never both together.
        const int mode = Resizing.index();
        grid1->horizontalHeader()->setVisible(mode == 1);
        grid1->verticalHeader()->setVisible(mode == 2);
        grid1->horizontalHeader()->setSectionResizeMode(mode == 1 ? QHeaderView::Interactive : QHeaderView::Fixed);
        grid1->verticalHeader()->setSectionResizeMode(mode == 2 ? QHeaderView::Interactive : QHeaderView::Fixed);
    }

    // With no current cell the index is -1; the floor of 0 makes column commands act on the first
    // column then, and `current_row` does the same for rows.
    int current_column() const { return std::max(grid1->currentIndex().column(), 0); }
    int current_row() const { return std::max(grid1->currentIndex().row(), 0); }

    // Besides emptying the cells it forgets the sheet name and dataset type, which would otherwise
    // go along with the next data typed in. Layout, title and check boxes stay as set.
    void new_grid() {
        grid().clear_all();
        grid().setrowcount(30);
        grid().setcolcount(30);
        sheet_name_.clear();
        kept_type_ = datatype::nodt;
        refresh_grid();
        grid1->setCurrentIndex(grid1->model()->index(0, 0));
    }

    void fit() {
        grid1->finish_editing();
        fit_to_contents(grid());
        refresh_grid();
    }

    void copy() {
        // The copy is taken from the table alone, so the view's selection has to be passed to it
        // first.
        grid1->tell_table();
        QApplication::clipboard()->setText(to_qt(CopyGridSelectionToClipboard(grid())));
    }

    void paste() {
        // An open editor is finished before the paste, so that its text cannot land on top of the
        // pasted cells later.
        grid1->finish_editing();
        grid1->tell_table();
        PasteClipboardIntoGrid(grid(), from_qt(QApplication::clipboard()->text()));
        refresh_grid();
    }

    void autosize_columns() {
        int last_row = 0, last_column = 0;
        grid().getuseddimensions(last_row, last_column);
        // `last_column` is an index and not a count, hence the inclusive bound; columns beyond the
        // used ones keep their width.
        for (int c = 0; c <= last_column; ++c) grid1->resizeColumnToContents(c);
    }

    void set_column_widths() {
        const std::optional<std::string> width = ui::ask_text("Column Widths", "Desired column widths (pixels):", "50");
        if (!width) return;
        // Cancelling leaves the widths alone, but an entry that is not an integer gives 4 pixels:
        // "80" sets 80, "wide" sets 4.
        const int pixels = parse_integer(*width).value_or(4);
        for (int c = 0; c < grid().colcount(); ++c) grid1->setColumnWidth(c, pixels);
    }

    void insert_column(int after) {
        grid().insertcol(current_column() + after);
        refresh_grid();
    }

    void delete_current(Qt::Orientation which) {
        which == Qt::Horizontal ? grid().deletecol(current_column()) : grid().deleterow(current_row());
        refresh_grid();
    }

    void delete_selected(Qt::Orientation which) {
        const tstringdb::Selection s = grid1->selection();
        if (which == Qt::Horizontal) {
            // Runs from the right because each deletion moves the later columns down by one. For
            // columns 2 to 4 it deletes 4, 3, 2; going upward would remove the original columns 2,
            // 4 and 6. Rows are handled likewise.
            for (int c = s.right; c >= s.left; --c) grid().deletecol(c);
        } else {
            for (int r = s.bottom; r >= s.top; --r) grid().deleterow(r);
        }
        refresh_grid();
    }

    void OpenButtonClick() {
        grid1->finish_editing();
        // Drops the earlier choice before the box opens, so text or a worksheet must be given a
        // format before it can be saved; loading a dataset then sets the full matrix itself.
        set_layout(DLLayout::none);
        auto& box = ui::remembered<Topenexcel>();
        box.editor = this;
        box.show();
    }

    void Matrixdimensions1Click() {
        if (layout() == DLLayout::none) return ShowMessage("You haven't selected the type of data yet.");
        grid1->finish_editing();
        const std::string report = dimensions_report(grid(), options());
        refresh_grid();
        log(QTime::currentTime().toString());
        log(to_qt(report));
        log(" ");
        show_page(logtab);
    }

    // Checks format and title, tidies the grid, asks for a name and converts. The two early
    // refusals come before the grid is touched, and an empty grid or a cancelled dialog skips only
    // the conversion and still restores the grid's size.
    void SaveButtonClick() {
        if (layout() == DLLayout::none) return ShowMessage("You haven't selected the type of data.");
        // Said before anything is asked, so that the title can be mended first.
        if (const std::optional<std::string> problem = title_problem(from_qt(title->text())))
            return ShowMessage(*problem + " Nothing was saved.");
        grid1->finish_editing();
        // However the save ends, the grid shows what it holds now.
        struct Shown {
            TImportExcel& editor;
            ~Shown() { editor.refresh_grid(); }
        } shown{*this};
        // `convert_grid` expects a grid already fitted and trimmed, so this and `runtrim` must
        // both come before it, and before the test for emptiness.
        fit_to_contents(grid());
        cutoffvalue_ = parse_real(from_qt(CutOff->text())).value_or(0);
        runtrim(grid());
        // An empty grid is said to be so, and then ends as a cancelled save does.
        const bool empty = used_cells(grid()).last_row < 0;
        if (empty) ShowMessage("The grid is empty, so nothing was saved.");
        const std::optional<ui::PickedFile> picked =
            empty ? std::nullopt
                  : ui::pick_file_to_save({.filter = "KOVALT datasets|*.##h|All files|*.*",
                                           .default_extension = ".##h",
                                           .title = " Save As KOVALT dataset"});
        if (picked && ui::may_replace_dataset(picked->path)) {
            // A conversion that throws leaves the bar where it stood, so it is cleared at the
            // start as well as at the end.
            ProgressBar1->setValue(0);
            // The total is known only inside the conversion, so each call sets the maximum before
            // the value. The bar moves for three-column lists only, as other layouts report no
            // progress.
            const DLSaved saved = convert_grid(grid(), options(), picked->path, [this](int done, int total) {
                ProgressBar1->setMaximum(total);
                ProgressBar1->setValue(done);
            });
            ProgressBar1->setValue(0);
            log(QTime::currentTime().toString());
            log(to_qt(save_report(saved, picked->path)));
            log(" ");
        }
        // Fitting has shrunk the grid to its contents; this gives back room to type without
        // cutting anything. A grid of 12 rows and 45 columns becomes 30 by 45.
        grid().setrowcount(std::max(grid().rowcount(), 30));
        grid().setcolcount(std::max(grid().colcount(), 30));
        show_page(logtab);
    }

    // No row or column is set aside for labels: headings are ordinary cells from position 0 on,
    // and the heading boxes decide how they are read. Members are initialised in the order
    // declared, so this and `page_` must stay above `grid1`, which is built from both.
    SheetLayout layout_{.label_row = -1,
                        .label_column = -1,
                        .first_row = 0,
                        .first_column = 0,
                        .heading = SheetHeading::none,
                        .shown_from = 0};
    std::shared_ptr<SheetPage> page_ = std::make_shared<SheetPage>("Data");
    QTabWidget* PageControl1 = named<QTabWidget>("PageControl1");
    QWidget* DataTab = named<QWidget>("DataTab");
    QWidget* logtab = named<QWidget>("logtab");
    QWidget* InfoTab = named<QWidget>("InfoTab");
    ui::SheetView* grid1 = new ui::SheetView(page_, layout_);
    QLineEdit* title = named<QLineEdit>("title");
    QPlainTextEdit* Memo1 = named<QPlainTextEdit>("Memo1");
    QMenu* PopupMenu1 = named<QMenu>("PopupMenu1");
    QWidget* options_panel_ = named<QWidget>("OptionsPanel");
    QComboBox* TypeOfData = named<QComboBox>("TypeOfData");
    QCheckBox* rowheadings = named<QCheckBox>("rowheadings", "Row headings");
    QCheckBox* colheadings = named<QCheckBox>("colheadings", "Col headings");
    QCheckBox* symmetrize = named<QCheckBox>("symmetrize", "Force symmetry");
    QCheckBox* recodetozero = named<QCheckBox>("recodetozero", "Recode missing to 0");
    QCheckBox* SortAlphabetically = named<QCheckBox>("SortAlphabetically", "Sort alphabetically");
    QCheckBox* Convert = named<QCheckBox>("Convert", "Convert 1st modes to 1");
    QLineEdit* CutOff = named<QLineEdit>("CutOff", "0");
    // The order of the texts is relied on elsewhere: `options()` takes 1 to mean "Ignore", and
    // `EditingMode` and `Resizing` below are read by position too.
    Radios DuplicateTies{"DuplicateTies", "Duplicate ties", {"Sum/count up", "Ignore"}, 0};
    Radios EditingMode{"EditingMode", "Editing mode", {"Select cells", "Edit cells"}, 1};
    Radios Resizing{"Resizing", "Enable (w/ mouse):", {"No resizing", "Col resizing", "Row resizing"}, 0};
    QProgressBar* ProgressBar1 = named<QProgressBar>("ProgressBar1");
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* fit_ = nullptr;
    // Set when a worksheet is loaded and cleared by `new_grid`.
    std::string sheet_name_;
    /// Of the dataset last loaded into the grid as a matrix.
    datatype kept_type_ = datatype::nodt;
    /// Read at each save; no layout uses it.
    double cutoffvalue_ = 0;
    bool firsttime_ = true;
    // True only while `set_layout` is changing the combo box.
    bool setting_layout_ = false;
};

// Sheet positions count from 0 in the picker and from 1 in the loader. A matrix entry that is no
// number falls back to the first matrix. Both are passed whatever the kind, and `load_file` uses
// the one that applies.
void Topenexcel::run() { editor->load_file(ft, ifn.text(), whichmat.integer_or(1), Sheets.index() + 1, Sheets.text()); }

void Topenexcel::closed() { editor->after_open_box(); }

// The word `enum` is needed because the combo box member `DisplayFormat` hides the type of the
// same name inside this class.
void Tie_loadkovalt::run() { editor->load_dataset(kovaltfn.text(), DisplayFormat.as<enum DisplayFormat>()); }

}  // namespace

void ShowDLEditor() { ui::bring_to_front(ui::remembered<TImportExcel>()); }

}  // namespace kovalt
