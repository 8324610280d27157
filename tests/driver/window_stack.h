#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kovalt::test {

/// Watches the modeless windows that open from now on, waiting and progress windows aside.
class WindowStack final : public QObject {
public:
    explicit WindowStack(std::function<void(const QWidget&)> on_open);

    /// The open one that came to the front last, or null.
    QWidget* top() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<void(const QWidget&)> on_open_;
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace kovalt::test
