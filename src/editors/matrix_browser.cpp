#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "base/settings.h"
#include "dataset/dataset.h"
#include "editors/commands.h"
#include "editors/sheet.h"
#include "platform/clock.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt {
namespace {

using ui::to_qt;

class SheetModel final : public QAbstractTableModel {
public:
    explicit SheetModel(Sheet sheet) : sheet_(std::move(sheet)) {}

    const Sheet& sheet() const { return sheet_; }

    int rowCount(const QModelIndex&) const override { return sheet_.matrix().nr() + 1; }
    int columnCount(const QModelIndex&) const override { return sheet_.matrix().nc() + 1; }
    Qt::ItemFlags flags(const QModelIndex& cell) const override {
        return QAbstractTableModel::flags(cell) | Qt::ItemIsEditable;
    }

    QVariant data(const QModelIndex& cell, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return to_qt(sheet_.text(cell.row(), cell.column()));
        if (role == Qt::BackgroundRole && (cell.row() == 0 || cell.column() == 0)) return QPalette().window();
        if (role == Qt::TextAlignmentRole && cell.column() > 0) return (Qt::AlignRight | Qt::AlignVCenter).toInt();
        return {};
    }

    bool setData(const QModelIndex& cell, const QVariant& text, int) override {
        sheet_.set_text(cell.row(), cell.column(), ui::from_qt(text.toString()));
        emit dataChanged(cell, cell);
        return true;
    }

private:
    Sheet sheet_;
};

/// One tab. The labels are cells, so that they are edited like the values.
class tstringsheet final : public QTableView {
public:
    explicit tstringsheet(Sheet sheet) : model_(std::move(sheet)) {
        setObjectName("grid");
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setDefaultSectionSize(10 * fontMetrics().horizontalAdvance(u'0'));
        setEditTriggers(AllEditTriggers);
        setModel(&model_);
        resizeColumnToContents(0);
    }

    const Sheet& sheet() const { return model_.sheet(); }
    /// Takes in the text of a cell that is still being edited.
    void finish_editing() {
        if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
    }

private:
    SheetModel model_;
};

template <class Widget, class... Args>
Widget* named(const char* name, Args... args) {
    auto* widget = new Widget(args...);
    widget->setObjectName(name);
    return widget;
}

/// The side panel, which describes the dataset opened last.
class DatasetPanel final : public QWidget {
public:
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
        setCentralWidget(PageControl1);

        auto* dock = new QDockWidget;
        dock->setTitleBarWidget(new QWidget);
        dock->setWidget(panel_);
        addDockWidget(Qt::RightDockWidgetArea, dock);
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
    enum class Tabs { keep, replace };

    void closeEvent(QCloseEvent*) override { destroyallsheets(); }

    /// A name holds only while the user stays in this window, or in a picker or message that it opened.
    void changeEvent(QEvent* event) override {
        const bool left = event->type() == QEvent::ActivationChange && !isActiveWindow();
        if (left && QApplication::activeModalWidget() == nullptr) forget_name();
        QMainWindow::changeEvent(event);
    }

    tstringsheet& tab(int index) const { return static_cast<tstringsheet&>(*PageControl1->widget(index)); }

    /// Forgets the name too: the next Save must not overwrite one dataset with another.
    void destroyallsheets() {
        while (PageControl1->count() > 0) delete PageControl1->widget(PageControl1->count() - 1);
        forget_name();
    }

    void pick_and_open(Tabs tabs) {
        if (const std::optional<std::string> header = ui::pick_dataset()) OpenKovaltDataset(*header, tabs);
    }

    void OpenKovaltDataset(const std::string& name, Tabs tabs) {
        const Stopwatch stopwatch;
        std::vector<Sheet> sheets = load_sheets(name);
        panel_->describe(load_header(name));
        if (tabs == Tabs::replace) destroyallsheets();
        progress_->setRange(0, static_cast<int>(sheets.size()));
        progress_->setValue(0);
        for (Sheet& sheet : sheets) {
            const QString caption = to_qt(sheet.caption()).replace('&', "&&");
            PageControl1->setCurrentIndex(PageControl1->addTab(new tstringsheet(std::move(sheet)), caption));
            progress_->setValue(progress_->value() + 1);
        }
        progress_->reset();
        dataset_name_->setText(to_qt(picked_dataset_name(name)));
        loading_time_->setText(to_qt(duration_text(stopwatch.seconds())));
    }

    void save() { filename.empty() ? save_as() : write_tabs(); }

    void save_as() {
        const auto picked =
            ui::pick_file_to_save({.filter = std::string(ui::dataset_filter), .folder = settings.OutputDir});
        if (!picked) return;
        filename = picked->path;
        write_tabs();
    }

    void write_tabs() {
        if (PageControl1->count() == 0) return;
        tstringsheet& active = tab(PageControl1->currentIndex());
        active.finish_editing();
        std::vector<const Sheet*> sheets;
        for (int i = 0; i < PageControl1->count(); ++i) sheets.push_back(&tab(i).sheet());
        savetokovalt(sheets, active.sheet(), filename);
    }

    QTabWidget* PageControl1 = named<QTabWidget>("PageControl1");
    DatasetPanel* panel_ = new DatasetPanel;
    QLabel* dataset_name_ = new QLabel;
    QLabel* loading_time_ = new QLabel;
    QProgressBar* progress_ = new QProgressBar;
    std::string filename;
};

}  // namespace

void ShowMatrixBrowser() {
    auto& browser = ui::remembered<TMatrixBrowser>();
    browser.forget_name();
    ui::bring_to_front(browser);
}

}  // namespace kovalt
