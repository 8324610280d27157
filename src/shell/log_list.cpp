/*
 * Shows a window with the logs of this run and opens the one that is picked. list_logs counts down
 * from log_counter, skips logs that are not this run's own or cannot be read, and writes each
 * entry as its number and title. open_current reads the number back from the entry's text, so the
 * two must agree on that format. The list is refreshed when the command is run and again whenever
 * the window becomes active.
 */
#include <QtWidgets>

#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file.h"
#include "report/log_files.h"
#include "shell/commands.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt {
namespace {

/// The first line; nothing if the log cannot be read.
std::optional<std::string> title_of_log(int number) {
    // Reading stops after this many bytes, so a long log costs no more than a short one.
    constexpr std::int64_t enough_for_a_title = 2048;
    try {
        InputFile file(log_path(number));
        const std::string start = decode_detected(file.read_string(std::min(file.size(), enough_for_a_title)));
        // Without a line end the search gives npos, and substr then returns all that was read.
        // With "Title\r\nbody" the result is "Title".
        return start.substr(0, start.find_first_of("\r\n"));
    } catch (const FileError&) {
        // list_logs leaves out a log without a title, so one unreadable file does not stop the
        // others from being listed.
        return std::nullopt;
    }
}

/// The logs of this run, newest first, and not those of other programs. A click opens one.
class TViewLogFile final : public QDialog {
public:
    TViewLogFile() : QDialog(nullptr, Qt::Window) {
        setWindowTitle("  Select an Output Log");
        resize(460, 320);
        ListBox1->setObjectName("ListBox1");
        auto* page = new QVBoxLayout(this);
        page->setContentsMargins({});
        page->addWidget(ListBox1);
        connect(ListBox1, &QListWidget::itemClicked, this, ui::slot([this] { open_current(); }));
        new QShortcut(Qt::Key_Return, this, ui::slot([this] { open_current(); }));
    }

    void list_logs() {
        QStringList entries;
        // With a counter of 3 where log 2 belongs to another program, the entries begin with "3 -
        // " and "1 - ".
        for (int number = log_counter; number >= 1; --number) {
            if (!is_own_log(number)) continue;  // another program's
            if (const auto title = title_of_log(number))
                entries.append(QString::number(number) + " - " + ui::to_qt(*title));
        }
        // The click that activates the window must still find its entry.
        if (entries == entries_) return;
        // Kept for the comparison at the next call. It must match what the box shows, or a needed
        // refresh would be skipped.
        entries_ = entries;
        ListBox1->clear();
        ListBox1->addItems(entries);
    }

private:
    void changeEvent(QEvent* event) override {
        // This event comes both when the window gains activation and when it loses it; only the
        // gain refreshes the list.
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) ui::guarded([this] { list_logs(); });
        QDialog::changeEvent(event);
    }

    void open_current() {
        const QListWidgetItem* entry = ListBox1->currentItem();
        // The part before the first space is the log's number: "12 - Title" gives 12. There may be
        // no current entry, as in an empty list, and then nothing happens.
        if (entry != nullptr) user().show_log(log_path(entry->text().section(' ', 0, 0).toInt()));
    }

    QListWidget* ListBox1 = new QListWidget;
    QStringList entries_;
};

}  // namespace

// The list is filled before the window comes forward. The activation that follows lists the logs
// again, and an unchanged result leaves the entries in place.
void ViewPreviousOutput() {
    auto& window = ui::remembered<TViewLogFile>();
    window.list_logs();
    ui::bring_to_front(window);
}

}  // namespace kovalt
