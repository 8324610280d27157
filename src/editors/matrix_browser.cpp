/*
 * Shows a dataset's matrices as tabs of sheets beside a small panel of sizes and label flags, and
 * writes the tabs back as one dataset. A picked name goes to OpenKovaltDataset, which loads the
 * sheets, moves them into sheets_ and then calls sync() so that the tab control catches up with
 * the stack. Both save commands end in write_tabs(), which hands the pages to savetokovalt. The
 * state they share is filename: save_as() alone sets it, and while it is empty Save asks for a
 * name.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "base/settings.h"
#include "dataset/dataset.h"
#include "editors/commands.h"
#include "editors/sheet.h"
#include "platform/clock.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/named_widget.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sheet_view.h"

namespace kovalt {
namespace {

using ui::to_qt;

using ui::named;

/// The side panel, which describes the dataset opened last.
class DatasetPanel final : public QWidget {
public:
    // lines_ is initialised before this body runs, so the widgets exist here. Adding them to the
    // form makes the panel their parent, which deletes them.
    DatasetPanel() {
        auto* form = new QFormLayout(this);
        for (const Line& line : lines_) form->addRow(line.labelled);
        for (const Line& line : lines_) {
            line.size->setReadOnly(true);
            line.size->setMaximumWidth(10 * fontMetrics().horizontalAdvance(u'0'));
            form->addRow(line.caption, line.size);
        }
    }

    void describe(const tmat& m) {
        for (const Line& line : lines_) {
            line.labelled->setChecked(m.labels(line.dimension).hasval());
            line.size->setText(QString::number(m.size(line.dimension)));
        }
    }

private:
    struct Line {
        Dimension dimension;
        QCheckBox* labelled;
        const char* caption;
        QLineEdit* size;
    };

    Line lines_[3] = {
        {Dimension::rows, named<QCheckBox>("rlabcheckbox", "Row labels"), "Rows:", named<QLineEdit>("nrows")},
        {Dimension::columns, named<QCheckBox>("clabcheckbox", "Column labels"), "Cols:", named<QLineEdit>("ncols")},
        {Dimension::matrices, named<QCheckBox>("mlabcheckbox", "Matrix labels"), "Mats:", named<QLineEdit>("nmats")},
    };
};

class TMatrixBrowser final : public QMainWindow {
public:
    TMatrixBrowser() {
        setWindowTitle("Matrix Browser");
        resize(860, 560);
        PageControl1->setObjectName("PageControl1");
        PageControl1->setTabPosition(QTabWidget::North);
        PageControl1->setDocumentMode(false);
        PageControl1->column_width = 10 * fontMetrics().horizontalAdvance(u'0');
        // Column 0 holds the row labels in browser_layout, so it is fitted to its contents instead
        // of the ten-digit width.
        PageControl1->prepare = [](ui::SheetView& view) { view.resizeColumnToContents(0); };
        setCentralWidget(PageControl1);

        auto* dock = new QDockWidget;
        // An empty widget in place of the title bar leaves no close or float button.
        dock->setTitleBarWidget(new QWidget);
        dock->setWidget(panel_);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        // Without this, a right click would offer Qt's own menu for hiding the dock and the
        // toolbar.
        setContextMenuPolicy(Qt::NoContextMenu);

        QMenu* file = menuBar()->addMenu("&File");
        QAction* open = file->addAction("&Open", this, ui::slot([this] { pick_and_open(Tabs::replace); }));
        file->addAction("&Insert", this, ui::slot([this] { pick_and_open(Tabs::keep); }));
        file->addAction("&Save", this, ui::slot([this] { save(); }));
        file->addAction("Save &As", this, ui::slot([this] { save_as(); }));
        file->addAction("&Exit", this, &QWidget::close);
        open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
        QToolBar* tools = addToolBar("Tools");
        tools->setMovable(false);
        tools->addAction(open);

        statusBar()->addWidget(dataset_name_, 3);
        statusBar()->addWidget(loading_time_, 1);
        progress_->setTextVisible(false);
        statusBar()->addPermanentWidget(progress_, 1);
    }

    /// The next Save asks for a name.
    void forget_name() { filename.clear(); }

private:
    // With replace the old tabs go before the new ones come in; keep adds to the present tabs and
    // leaves the save name alone.
    enum class Tabs { keep, replace };

    void closeEvent(QCloseEvent*) override { destroyallsheets(); }

    /// Escape that no control takes closes the window, as it closes the suite's other viewers.
    void keyPressEvent(QKeyEvent* event) override {
        // close() runs closeEvent, so Escape empties the tabs as well. With a modifier held, the
        // key goes to the base class.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return void(close());
        QMainWindow::keyPressEvent(event);
    }

    /// A name holds only while the user stays in this window, or in a picker or message that it opened.
    void changeEvent(QEvent* event) override {
        // The event arrives on gaining activation as well as on losing it; isActiveWindow() tells
        // the two apart.
        const bool left = event->type() == QEvent::ActivationChange && !isActiveWindow();
        if (left && QApplication::activeModalWidget() == nullptr) forget_name();
        QMainWindow::changeEvent(event);
    }

    /// Forgets the name too: the next Save must not overwrite one dataset with another.
    void destroyallsheets() {
        sheets_.clear();
        PageControl1->sync();
        forget_name();
    }

    void pick_and_open(Tabs tabs) {
        if (const std::optional<std::string> header = ui::pick_dataset()) OpenKovaltDataset(*header, tabs);
    }

    // Both loads finish before destroyallsheets(), so if either throws, the present tabs, the
    // panel and the save name stay as they were. After an insert the panel describes just the
    // dataset added: with 3 rows open and 5 rows inserted, it reads 5.
    void OpenKovaltDataset(const std::string& name, Tabs tabs) {
        const Stopwatch stopwatch;
        std::vector<SheetPage> sheets = load_sheets(name);
        panel_->describe(load_header(name));
        if (tabs == Tabs::replace) destroyallsheets();
        progress_->setRange(0, static_cast<int>(sheets.size()));
        progress_->setValue(0);
        // The tables are moved out of the loaded pages, so `sheets` must not be read after this
        // loop.
        for (SheetPage& sheet : sheets) {
            SheetPage& page = sheets_.add(std::move(sheet.caption));
            page.table = std::move(sheet.table);
            progress_->setValue(progress_->value() + 1);
        }
        PageControl1->sync();
        progress_->reset();
        dataset_name_->setText(to_qt(picked_dataset_name(name)));
        loading_time_->setText(to_qt(duration_text(stopwatch.seconds())));
    }

    // Opening a dataset does not set filename, so the first Save after Open asks for a name.
    void save() { filename.empty() ? save_as() : write_tabs(); }

    void save_as() {
        const auto picked =
            ui::pick_file_to_save({.filter = std::string(ui::dataset_filter), .folder = settings.OutputDir});
        // Cancelling leaves any earlier name in place.
        if (!picked) return;
        filename = picked->path;
        write_tabs();
    }

    void write_tabs() {
        ui::SheetView* active = PageControl1->active_view();
        if (!active) return;
        // Must come before the pages are read, so that text still in an open cell editor is part
        // of what is saved.
        active->finish_editing();
        std::vector<const SheetPage*> sheets;
        // The pointers borrow pages from sheets_, so the stack must not change until savetokovalt
        // returns.
        for (int i = 0; i < sheets_.count(); ++i) sheets.push_back(&sheets_.page(i));
        savetokovalt(sheets, active->page(), filename);
    }

    // Declared before PageControl1, whose initialiser uses it; members are built in the order of
    // their declaration.
    SheetStack sheets_{browser_layout};
    ui::SheetTabs* PageControl1 = new ui::SheetTabs(sheets_, QTabWidget::North);
    DatasetPanel* panel_ = new DatasetPanel;
    QLabel* dataset_name_ = new QLabel;
    QLabel* loading_time_ = new QLabel;
    QProgressBar* progress_ = new QProgressBar;
    std::string filename;
};

}  // namespace

// The name is cleared on each call, so the first Save afterwards asks where to write, even if a
// name was chosen before.
void ShowMatrixBrowser() {
    auto& browser = ui::remembered<TMatrixBrowser>();
    browser.forget_name();
    ui::bring_to_front(browser);
}

}  // namespace kovalt
