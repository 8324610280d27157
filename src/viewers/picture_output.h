#pragma once

#include <QSize>
#include <functional>
#include <string_view>

class QPainter;

namespace kovalt {

/// Paints a whole picture in its own pixels, from (0, 0).
using Paint = std::function<void(QPainter&)>;

/// As a bitmap file with 8 bits for a pixel. Throws Error.
void save_bitmap(std::string_view path, QSize size, const Paint& paint);

/// On one page of the chosen printer, as large as fits. Throws Error.
void print_picture(QSize size, const Paint& paint);

}  // namespace kovalt
