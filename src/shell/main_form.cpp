/*
 * Builds the main window from the command table and keeps it in step with the commands that run.
 * make_action turns a table row into a QAction, whose trigger goes through run to the command
 * runner and then to refresh, which updates check marks and the Recent Commands box. While making
 * actions it also collects their shortcuts, which eventFilter later uses to keep text controls
 * from claiming those keys. Messages from elsewhere reach the memo through a function that the
 * constructor connects and the destructor removes.
 */
#include "shell/main_form.h"

#include <QtWidgets>

#include <fmt/format.h>

#include "shell/about_texts.h"
#include "shell/directory_list.h"
#include "shell/folder_panel.h"
#include "shell/icons.h"
#include "ui/main_memo.h"
#include "ui/qt_text.h"

namespace kovalt {
namespace {

using ui::to_qt;

/// A control is named like its handler, without the event.
QString control_name(const Command& command) {
    const QString handler = to_qt(command.handler);
    // "Exit1Click" becomes "Exit1"; a handler without that ending keeps its whole name.
    return handler.endsWith("Click") ? handler.chopped(5) : handler;
}

QWidget* make_citation() {
    auto* citation = new QTextEdit;
    citation->setPlainText(to_qt(fmt::format("How to cite: {}. {}. {}.", about::citation_authors, about::citation_title,
                                             about::citation_publisher)));
    citation->setTabChangesFocus(true);
    citation->setFixedHeight(citation->fontMetrics().lineSpacing() * 2 + 14);
    return citation;
}

}  // namespace

// The box, the memo and the folder panel are created before the body runs, because the toolbar and
// the centre put them in place. They have no parent until then.
TMainForm::TMainForm() : RecentCommands(new QComboBox), Memo1(new QPlainTextEdit), folder_panel_(new FolderPanel) {
    setObjectName("MainForm");
    setWindowTitle(to_qt(fmt::format("KOVALT for {} -- Version 6", system_words::system)));
    setWindowIcon(draw_icon(Icon::network));
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(730, 460);
    fill_menu(menuBar(), command_table().menu_bar);
    add_toolbar();
    add_centre();
    // findChildren sees only widgets already inside the window, so the filters are installed after
    // the toolbar and the centre are built.
    for (QWidget* editor : findChildren<QComboBox*>()) editor->installEventFilter(this);
    for (QWidget* editor : findChildren<QTextEdit*>()) editor->installEventFilter(this);
    // QPlainTextEdit does not derive from QTextEdit, so the search above misses the memo.
    Memo1->installEventFilter(this);
    Memo1->setFocus();
    folder_panel_->on_change = [this] { log("Current directory is " + folder_panel_->currdirtext(), 1); };
    ui::connect_main_memo([this](std::string_view line) { log(line); });
}

// The connected function captures this window, so an empty one replaces it before the window is
// gone.
TMainForm::~TMainForm() { ui::connect_main_memo({}); }

void TMainForm::log(std::string_view line, int space) {
    // insertPlainText writes at the cursor and replaces a selection. Moving to the end first drops
    // the selection and keeps new lines in order, wherever the user has clicked.
    Memo1->moveCursor(QTextCursor::End);
    // If the last line already holds text, the message starts on a fresh one.
    if (!Memo1->textCursor().atBlockStart()) Memo1->insertPlainText("\n");
    // One line end closes the message and each further one leaves an empty line, so a space of 1
    // appends two.
    Memo1->insertPlainText(to_qt(line) + QString(1 + space, '\n'));
    Memo1->ensureCursorVisible();
}

void TMainForm::run(const Command& command) {
    runner_.run(command);
    refresh();
}

// Unlike run, this does not call refresh itself.
void TMainForm::Repeat1Click() { runner_.executeprocedure(runner_.getlastprocedure()); }

// editTextChanged comes with each change of the text, typed or chosen, and the whole text goes to
// the runner as a procedure name. Texts set by refresh must not arrive here, which is why it
// blocks the box's signals.
void TMainForm::RecentCommandsChange(const QString& text) {
    runner_.executeprocedure(text.toStdString());
    refresh();
}

void TMainForm::refresh() {
    // Clicking a checkable action flips its mark before the command runs, so the mark is set again
    // from the setting itself. setChecked does not emit triggered, so no command runs.
    for (const auto& [action, option] : check_marks_) action->setChecked(settings.*option);

    const std::vector<std::string>& recorded = runner_.recorded();
    // The number of entries in the box tells how many names it has taken over. This relies on
    // names being added at the end of the record: with 3 in the box and 5 recorded, the last two
    // are appended.
    if (RecentCommands->count() == std::ssize(recorded)) return;
    const QSignalBlocker quiet(RecentCommands);
    for (const std::string& name : recorded | std::views::drop(RecentCommands->count())) {
        RecentCommands->addItem(to_qt(name));
    }
    // An empty box selects the first item it is given. Clearing the selection also empties the
    // text, so the prompt is set afterwards.
    RecentCommands->setCurrentIndex(-1);
    RecentCommands->setEditText("Recent Commands:");
}

// The event stays accepted, so the window closes after on_close returns; the callback has no way
// to refuse.
void TMainForm::closeEvent(QCloseEvent*) {
    if (on_close) on_close();
}

// Text controls claim keys such as Ctrl+D and Ctrl+E for editing. Here the menus come first.
bool TMainForm::eventFilter(QObject*, QEvent* event) {
    // Qt sends this event to let the focused control claim a key before shortcuts are tried.
    // Returning true withholds it from the control, and the key then goes to the matching action.
    // Other events and other keys pass through.
    if (event->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    return std::ranges::find(shortcuts_, keys) != shortcuts_.end();
}

QAction* TMainForm::make_action(const Command& command, QWidget* parent) {
    auto* action = new QAction(draw_icon(command.icon), to_qt(command.caption), parent);
    action->setObjectName(control_name(command));
    action->setSeparator(command.is_separator);
    // A command without an action still appears, but greyed out.
    action->setEnabled(command.action != nullptr);
    action->setVisible(command.visible);
    action->setToolTip(to_qt(command.hint_text));
    // The same sequence goes to the action and into the list that eventFilter searches. The action
    // takes a copy, so later growth of the vector does not affect it.
    if (!command.shortcut.empty()) action->setShortcut(shortcuts_.emplace_back(to_qt(command.shortcut)));
    if (command.option != nullptr) {
        action->setCheckable(true);
        check_marks_.emplace_back(action, command.option);
    }
    // The lambda holds a reference to the command, so the table row must live as long as the
    // action. Passing a temporary or a loop's copy would leave it dangling.
    connect(action, &QAction::triggered, this, [this, &command] { run(command); });
    return action;
}

// Rows without sub-items become actions; the others become sub-menus, filled by recursion. A
// hidden sub-menu is skipped with everything under it, so its shortcuts are not registered either,
// whereas a hidden single command still gets an invisible action.
void TMainForm::fill_menu(QWidget* menu, const std::vector<MenuItem>& items) {
    for (const auto& [command, sub_items] : items) {
        if (sub_items.empty()) {
            menu->addAction(make_action(command, menu));
        } else if (command.visible) {
            auto* sub_menu = new QMenu(to_qt(command.caption), menu);
            // Menus do not show the tool tips of their entries unless told to.
            sub_menu->setToolTipsVisible(true);
            sub_menu->menuAction()->setToolTip(to_qt(command.hint_text));
            fill_menu(sub_menu, sub_items);
            menu->addAction(sub_menu->menuAction());
        }
    }
}

void TMainForm::add_toolbar() {
    QToolBar* toolbar = addToolBar("Toolbar");
    toolbar->setMovable(false);
    toolbar->setIconSize({24, 24});
    for (const Command& command : command_table().toolbar) {
        QAction* action = make_action(command, toolbar);
        toolbar->addAction(action);
        // The toolbar creates the button for an action itself and does not give it the action's
        // object name.
        toolbar->widgetForAction(action)->setObjectName(action->objectName());
    }
    toolbar->addSeparator();

    RecentCommands->setObjectName("RecentCommands");
    RecentCommands->setToolTip("Click to select previously executed procedure");
    RecentCommands->setEditable(true);
    // Making the box editable also gives it a completer, which would fill in names while the user
    // types, and each change of text goes to the runner. It can be removed only once the box is
    // editable.
    RecentCommands->setCompleter(nullptr);
    // Typed text must not become an entry, since refresh compares the number of entries with the
    // number of recorded names.
    RecentCommands->setInsertPolicy(QComboBox::NoInsert);
    RecentCommands->lineEdit()->setPlaceholderText("Recent Commands");
    RecentCommands->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(RecentCommands, &QComboBox::editTextChanged, this, &TMainForm::RecentCommandsChange);
    toolbar->addWidget(RecentCommands);
}

void TMainForm::add_centre() {
    Memo1->setObjectName("Memo1");
    Memo1->setTabChangesFocus(true);
    // Without an undo history the memo does not store each logged line a second time.
    Memo1->setUndoRedoEnabled(false);
    log(about::welcome, 1);
    for (const Command& command : command_table().folder_panel) {
        folder_panel_->add_button(make_action(command, folder_panel_));
    }

    auto* centre = new QWidget;
    centre->setToolTip("KOVALT software for analyzing social networks");
    // The directory list takes the left column beside the citation and the memo, and the folder
    // panel runs below both columns. The layout makes these widgets children of centre, which the
    // window then owns.
    auto* grid = new QGridLayout(centre);
    grid->addWidget(folder_panel_->directory_list(), 0, 0, 2, 1);
    grid->addWidget(make_citation(), 0, 1);
    grid->addWidget(Memo1, 1, 1);
    grid->addWidget(folder_panel_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setCentralWidget(centre);
}

}  // namespace kovalt
