#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QTextDocument;

namespace kovalt::test {

/// Reports each line added to the memos it watches: the one it is given, and that of every progress window.
class MemoLines final : public QObject {
public:
    explicit MemoLines(std::function<void(std::string_view)> on_line);

    void watch(QPlainTextEdit& memo);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void take_news(QTextDocument& document, QString& seen);

    std::function<void(std::string_view)> on_line_;
    std::vector<QPointer<QTextDocument>> watched_;
};

}  // namespace kovalt::test
