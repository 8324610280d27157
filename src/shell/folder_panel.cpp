/*
 * Keeps the current folder in step with an editable box of folders and an optional directory list.
 * Typing, picking and double-clicking all end in RunChangeDir(), which goes through enter(): the
 * folder list tries the change, the box is refilled, and on_change() tells the owner. A refusal is
 * written to the main memo and the folder stays. load() comes first, to read the stored folders
 * and enter the latest.
 */
#include "shell/folder_panel.h"

#include <QtWidgets>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "shell/directory_list.h"
#include "ui/main_memo.h"

namespace kovalt {

class FolderPanel::FolderBox final : public QComboBox {
public:
    explicit FolderBox(FolderPanel& panel) : panel_(panel) {
        setObjectName("CurrentDirectory");
        setEditable(true);
        setCompleter(nullptr);
        // The entries belong to folders_, and show_entries() copies them here, so typed text must
        // not insert itself.
        setInsertPolicy(NoInsert);
        setMaxVisibleItems(12);
        setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    }

    void showPopup() override {
        // The entries are brought up to date before the popup opens, so it already shows the
        // folder that is current now.
        panel_.CurrentDirectoryDropDown();
        QComboBox::showPopup();
    }

private:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            enter_typed_folder();
        } else {
            QComboBox::keyPressEvent(event);
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        // Focus lost to a popup, another window or the menu bar is expected back, so a half-typed
        // folder is not entered yet. A box that is no longer visible enters nothing either.
        const Qt::FocusReason reason = event->reason();
        const bool comes_back =
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason;
        if (!comes_back && isVisible()) enter_typed_folder();
        QComboBox::focusOutEvent(event);
    }

    void enter_typed_folder() { panel_.RunChangeDir(panel_.currdirtext()); }

    FolderPanel& panel_;
};

FolderPanel::FolderPanel() : CurrentDirectory(new FolderBox(*this)), dirlist(new DirectoryList) {
    connect(CurrentDirectory, &QComboBox::currentIndexChanged, this, &FolderPanel::CurrentDirectorySelect);

    dirlist->setObjectName("dirlist");
    dirlist->setFixedWidth(200);
    dirlist->hide();
    // The first click of the pair has already opened the folder in the list, so folder() is the
    // one that was double-clicked.
    dirlist->on_double_click = [this] { RunChangeDir(dirlist->folder()); };

    auto* CheckBox1 = new QCheckBox("Folders");
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setToolTip("Show the directory list");
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool ticked) {
        dirlist->open_folder(currdirtext());
        dirlist->setVisible(ticked);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(CheckBox1);
    row->addWidget(CurrentDirectory, 1);
}

void FolderPanel::add_button(QAction* action) {
    auto* button = new QToolButton;
    button->setObjectName(action->objectName());
    button->setDefaultAction(action);
    button->setIconSize({24, 24});
    button->setAutoRaise(true);
    layout()->addWidget(button);
}

std::string FolderPanel::currdirtext() const { return CurrentDirectory->currentText().toStdString(); }

void FolderPanel::load() {
    folders_.load();
    show_entries();
    std::string refusal;
    // Ends here on success, and also on a failure that came without a reason, for which nothing is
    // reported.
    if (enter(currdirtext(), refusal) || refusal.empty()) return;
    // The folder used last is entered as any other, and one that is refused leaves the start in a folder of the
    // user's own, not wherever the program was started from.
    try {
        const std::string documents = MyDocumentsFolder();
        ui::add_to_main_memo(refusal + " Starting in the documents folder " + documents + " instead.");
        RunChangeDir(documents);
    } catch (const Error& failure) {
        // Reached when no documents folder could be had; the user then reads both reasons
        // together.
        ui::add_to_main_memo(refusal + " " + failure.what());
    }
}

void FolderPanel::RunChangeDir(const std::string& newdir) {
    std::string refusal;
    if (!enter(newdir, refusal) && !refusal.empty())
        ui::add_to_main_memo(refusal + " Current directory remains " + current_folder_in_words() + ".");
}

bool FolderPanel::enter(const std::string& folder, std::string& refusal) {
    // The box and the owner hear of the change only after it succeeded, so a refusal leaves both
    // untouched.
    if (!folders_.enter(folder, &refusal)) return false;
    show_entries();
    on_change();
    return true;
}

void FolderPanel::show_entries() {
    // Refilling changes the current index, which would call CurrentDirectorySelect(), and that
    // refills the box again. Afterwards the first entry is the current one, which the callers rely
    // on when they read currdirtext().
    const QSignalBlocker quiet(CurrentDirectory);
    CurrentDirectory->clear();
    for (const std::string& folder : folders_.entries()) CurrentDirectory->addItem(QString::fromStdString(folder));
}

void FolderPanel::CurrentDirectorySelect(int index) {
    // An index of -1 means that no entry is selected, so there is no folder to enter.
    if (index < 0) return;
    // The picked folder goes to the top so that, after the refill, it is the text that
    // RunChangeDir() receives.
    folders_.move_to_top(folders_.entries().at(index));
    show_entries();
    RunChangeDir(currdirtext());
}

void FolderPanel::CurrentDirectoryDropDown() {
    // Must be read before the refill, which selects the first entry by itself. Without a selection
    // the entries are only refreshed, and no folder is entered.
    const bool has_selection = CurrentDirectory->currentIndex() >= 0;
    folders_.include(current_folder());
    show_entries();
    if (has_selection) RunChangeDir(currdirtext());
}

}  // namespace kovalt
