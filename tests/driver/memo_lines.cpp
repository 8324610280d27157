/*
 * Turns the growth of watched memos into one callback for each new line of text. The
 * application-wide event filter finds a progress window's memo as the window is shown, and watch
 * ties the document's change signal to take_news.
 */
#include "driver/memo_lines.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <memory>

#include "ui/qt_text.h"

namespace kovalt::test {

MemoLines::MemoLines(std::function<void(std::string_view)> on_line) : on_line_(std::move(on_line)) {
    qApp->installEventFilter(this);
}

void MemoLines::watch(QPlainTextEdit& memo) {
    QTextDocument* document = memo.document();
    // A destroyed document leaves a null pointer here.
    std::erase(watched_, nullptr);
    if (std::ranges::any_of(watched_, [&](const QTextDocument* known) { return known == document; })) return;
    watched_.emplace_back(document);
    auto seen = std::make_shared<QString>(document->toPlainText());
    connect(document, &QTextDocument::contentsChanged, this, [this, document, seen] { take_news(*document, *seen); });
}

void MemoLines::take_news(QTextDocument& document, QString& seen) {
    const QString now = document.toPlainText();
    // News starts after the common beginning: "ab\n" grown to "ab\ncd" reports "cd", and "ab"
    // grown to "abc" reports "c".
    qsizetype kept = 0;
    while (kept < seen.size() && kept < now.size() && seen[kept] == now[kept]) ++kept;
    // Line ends and blank lines set lines apart; only text is news.
    for (const QString& line : now.mid(kept).split(u'\n')) {
        if (!line.isEmpty()) on_line_(ui::from_qt(line));
    }
    seen = now;
}

bool MemoLines::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->objectName() == "TProgressDlg") {
        if (auto* memo = watched->findChild<QPlainTextEdit*>("Memo1")) watch(*memo);
    }
    return false;
}

}  // namespace kovalt::test
