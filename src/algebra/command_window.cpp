/*
 * Shows the command window of the algebra language: a transcript above a one-line field whose
 * lines go to the shared interpreter. A line entered is added to the history and the transcript
 * and then run, and the transcript's callback draws the lines that were added. Keys that arrive
 * during a run are queued and replayed afterwards through the same event filter. Escape, "quit" in
 * the field or the interpreter's quit flag closes the window.
 */
#include <QtWidgets>
#include <deque>
#include <memory>

#include "algebra/commands.h"
#include "algebra/history.h"
#include "algebra/interpreter.h"
#include "base/keywords.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/help.h"
#include "ui/remembered.h"
#include "ui/waiting_window.h"
#include "ui/widgets.h"
#include "ui/window_places.h"

namespace kovalt::algebra {
namespace {

using ui::from_qt;
using ui::to_qt;

constexpr std::string_view prompt = "->";
constexpr std::string_view browse_filter =
    "Datasets|*.##h|Datasets and Batch Files|*.##h;*.##b|Excel files|*.xls;*.xlsx|Text files|*.txt;*.dl;*.vna|"
    "All files|*.*";

void set_fixed_font(QWidget& widget, int points) {
    QFont font = ui::fixed_font();
    font.setPointSize(points);
    widget.setFont(font);
}

class TCommandDlg final : public QWidget {
public:
    TCommandDlg() {
        setWindowTitle("Matrix Algebra Command Window");
        ui::place_in_corner(*this, 760, 0.9);

        Memo1->setObjectName("Memo1");
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo1->setUndoRedoEnabled(false);
        Edit1->setObjectName("Edit1");
        Edit1->setFrame(false);
        // A QLineEdit holds 32,767 characters by default, which would cut a longer command short.
        Edit1->setMaxLength(std::numeric_limits<int>::max());
        // The window sees the field's events first, so eventFilter can act on Enter, the arrows
        // and Escape, or hold a key back during a run.
        Edit1->installEventFilter(this);
        auto* invitation = new QLabel("Type command below:");
        invitation->setBuddy(Edit1);

        auto* page = new QVBoxLayout(this);
        page->addWidget(Memo1, 1);
        page->addWidget(invitation);
        page->addLayout(command_row());
        page->addLayout(button_row());

        transcript_.on_change = [this] { show_transcript(); };
        show_transcript();
    }

    // The transcript belongs to the interpreter, not to this window, so its callback must not keep
    // a pointer to a window that is gone.
    ~TCommandDlg() override { transcript_.on_change = nullptr; }

private:
    QHBoxLayout* command_row() {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(to_qt(prompt)));
        row->addWidget(Edit1, 1);
        row->addWidget(button<QToolButton>("SpeedButton1", "!", [this] { run_field(); }));
        return row;
    }

    QHBoxLayout* button_row() {
        auto* row = new QHBoxLayout;
        row->addWidget(button("BitBtn2", "Browse", [this] { browse(); }));
        row->addWidget(button("FolderBtn", "Folder", [this] { change_folder(); }));
        row->addWidget(button<QToolButton>("ZoomUpBtn", "Z", [this] { zoom(2); }));
        row->addWidget(button<QToolButton>("ZoomDownBtn", "z", [this] { zoom(-2); }));
        row->addStretch();
        row->addWidget(button("CloseBtn", "&Close", [this] {
            interpreter_.quit = true;
            close();
        }));
        row->addWidget(button("BitBtn1", "&Help", [] { ui::show_help(0); }));
        return row;
    }

    template <class Button = QPushButton>
    Button* button(const char* name, const char* caption, const ui::Handler& action) {
        auto* made = new Button;
        made->setObjectName(name);
        made->setText(caption);
        connect(made, &Button::clicked, this, ui::slot(action));
        return made;
    }

    // Draws only what is new: with 10 lines in the transcript and lines_shown_ at 7, it appends
    // the last three. Lines already shown are not drawn again, so this relies on a transcript that
    // only grows. The fonts are set before the early return, so a changed size takes effect
    // without a new line.
    void show_transcript() {
        set_fixed_font(*Memo1, transcript_.text_size());
        set_fixed_font(*Edit1, transcript_.font_size());
        const std::vector<std::string>& lines = transcript_.lines();
        if (lines_shown_ == lines.size()) return;
        QStringList added;
        while (lines_shown_ < lines.size()) added.append(to_qt(lines[lines_shown_++]));
        Memo1->appendPlainText(added.join(u'\n'));
        Memo1->moveCursor(QTextCursor::End);
        // Back to the start of the last line, so that a long one does not scroll the view to the
        // right.
        Memo1->moveCursor(QTextCursor::StartOfLine);
    }

    void run_field() {
        const std::string line = from_qt(Edit1->text());
        history_.add(line);
        transcript_.add_line(std::string(prompt) + line);
        Edit1->clear();
        // Until the method ends, eventFilter queues keys instead of acting on them. The rollback
        // resets the flag on an exception too; otherwise the field would stay deaf.
        const QScopedValueRollback running(running_, true);
        const ui::TypingAhead typing([this](const QKeyEvent& key) { type_ahead(key); });
        const RunOfCommand run_of_line;
        // Only a stop becomes a note here; any other exception goes on to the caller.
        try {
            interpreter_.RunCommandLine(line);
        } catch (const Stopped&) {
            transcript_.add_line(stopped_run_note());
        }
    }

    /// Keeps a key typed while a line runs, for the field once the line has ended.
    void type_ahead(const QKeyEvent& key) {
        if (key.type() != QEvent::KeyPress) return;
        // A copy, because the event passed in need not outlive this call.
        typed_ahead_.emplace_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, key.key(), key.modifiers(), key.text(),
                                                              key.isAutoRepeat(), key.count()));
    }

    /// The keys typed while lines ran, in order, as if typed now. Each line that they run may have more typed ahead.
    void take_typed_ahead() {
        // Each replayed key passes through eventFilter, which calls this method again. The flag
        // makes that inner call return at once, so the outer loop alone empties the queue and the
        // order holds.
        if (running_ || std::exchange(taking_typed_ahead_, true)) return;
        while (!typed_ahead_.empty() && isVisible()) {
            // Taken off the queue before it is sent, because the key may run a line during which
            // more keys are appended.
            const std::unique_ptr<QKeyEvent> key = std::move(typed_ahead_.front());
            typed_ahead_.pop_front();
            QApplication::sendEvent(Edit1, key.get());
        }
        // Keys are left over only if one of them closed the window, and they are dropped.
        typed_ahead_.clear();
        taking_typed_ahead_ = false;
    }

    // Without a line to recall, the field keeps its text.
    void recall(const std::optional<std::string>& line) {
        if (line) Edit1->setText(to_qt(*line));
    }

    /// False for a key that the field is to handle as any edit does.
    bool act_on_key(int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { run_field(); });
            transcript_.add_line(std::string(prompt));
        } else if (key == Qt::Key_Up || key == Qt::Key_F1) {
            recall(history_.older());
        } else if (key == Qt::Key_Down) {
            recall(history_.newer());
        } else {
            return false;
        }
        return true;
    }

    /// The keys of the command field. One that reaches it while a line runs waits its turn.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (running_) {
            // Escape is STOP while a line runs, never a key that closes the window once it has ended.
            if (key != Qt::Key_Escape) type_ahead(*static_cast<QKeyEvent*>(event));
            return true;
        }
        const bool handled = act_on_key(key);
        // Tested after the key has acted, since the line it ran may have set quit. An ordinary key
        // has not reached the field yet, so the text is still the one before it.
        if (key != Qt::Key_Escape && !interpreter_.quit && !EqualNoCase(from_qt(Edit1->text()), "quit")) {
            take_typed_ahead();
            return handled;
        }
        // The window is remembered and may be shown again, so neither queued keys nor old text
        // should be waiting in it.
        typed_ahead_.clear();
        Edit1->clear();
        close();
        return true;
    }

    void keyPressEvent(QKeyEvent* event) override {
        event->matches(QKeySequence::Cut) ? Memo1->cut() : QWidget::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override {
        // Typing goes to the command field whenever the window becomes the active one.
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) Edit1->setFocus();
        QWidget::changeEvent(event);
    }

    void browse() {
        if (const auto file = ui::pick_file_to_open({std::string(browse_filter), std::string(header_extension)})) {
            const std::string name = picked_dataset_name(file->path);
            const bool is_dataset = MatchKeywords(extension_of(name), "@.##h|@.##d");
            // Added to the text already there, so a command can be begun by hand and its file
            // picked. A dataset goes in quoted and without its extension, any other file by its
            // name as it is.
            Edit1->setText(Edit1->text() + to_qt(is_dataset ? QuoteStr(without_extension(name)) : name));
        }
        Edit1->setFocus();
        Edit1->end(false);
    }

    void change_folder() {
        const auto folder = ui::BrowseForFolder({}, "Select a directory");
        if (!folder) return;
        try {
            enter_folder(*folder);
            // Comes after enter_folder, so the transcript tells of a change only once it has
            // succeeded.
            transcript_.add_line("New folder is " + *folder);
        } catch (const RefusedWrite& refused) {
            ShowMessage(std::string(refused.what()) + "\nFolder remains " + current_folder());
        } catch (const FileError&) {
            ShowMessage("Folder remains " + current_folder());
        }
    }

    void zoom(int points) { transcript_.set_font_size(transcript_.font_size() + points); }

    Interpreter& interpreter_ = the_interpreter();
    // Must stay below interpreter_, because members are initialised in the order of their
    // declaration.
    Transcript& transcript_ = interpreter_.transcript;
    History history_;
    // How many transcript lines Memo1 holds, and so the index of the next to show.
    std::size_t lines_shown_ = 0;
    bool running_ = false;
    bool taking_typed_ahead_ = false;
    std::deque<std::unique_ptr<QKeyEvent>> typed_ahead_;
    // The layouts make this and Edit1 children of the window, which then deletes them.
    QPlainTextEdit* Memo1 = new QPlainTextEdit;
    QLineEdit* Edit1 = new QLineEdit;
};

}  // namespace
}  // namespace kovalt::algebra

void kovalt::ShowCommandWindow() {
    // The Close button leaves the flag set; without this reset, the first key in the reopened
    // window would close it again.
    algebra::the_interpreter().quit = false;
    ui::bring_to_front(ui::remembered<algebra::TCommandDlg>());
}
