/*
 * Converts between UTF-8 std::string and Qt's QString, singly and as lists in the same order.
 * Bytes that are not valid UTF-8 become replacement characters in to_qt(), so they do not come
 * back unchanged.
 */
#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt::ui {

inline QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), std::ssize(text)); }
inline std::string from_qt(const QString& text) { return text.toStdString(); }

inline QStringList to_qt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list.append(to_qt(text));
    return list;
}

inline std::vector<std::string> from_qt(const QStringList& list) {
    std::vector<std::string> texts;
    for (const QString& text : list) texts.push_back(from_qt(text));
    return texts;
}

}  // namespace kovalt::ui
