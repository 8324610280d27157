/*
 * Turns what a QPainter draws into the bytes of an enhanced metafile (EMF). metafile_bytes gives
 * the caller's paint function a painter on a MetafileDevice, whose MetafileEngine receives Qt's
 * drawings and state changes and appends records through Records. State changes are merely
 * remembered; prepare writes the pen, brush, fill rule and clip just before a drawing, where they
 * differ from what the records already set. Pens, brushes and fonts are kept in small caches and
 * selected again by handle. The header goes out with blank totals, which finish patches, so the
 * bytes may be taken only after the painter has ended.
 */
#include "viewers/metafile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/error.h"
#include "platform/file.h"

namespace kovalt {
namespace {

// The one resolution of the whole picture: the device reports it to Qt, and the header's frame,
// the font heights and the text scales are worked out from it. One unit in the records is 1/96
// inch.
constexpr int dots_per_inch = 96;
/// The largest side we write: its frame in hundredths of a millimetre must fit the format's 32-bit fields.
constexpr int largest_side = 1 << 20;

/// The record types we write.
enum class Kind : std::uint32_t {
    // These numbers are the format's own and open each record, so they cannot be renumbered.
    header = 1,
    polygon = 3,
    polyline = 4,
    polypolyline = 7,
    polypolygon = 8,
    end_of_file = 14,
    set_pixel = 15,
    set_background_mode = 18,
    set_fill_mode = 19,
    set_text_align = 22,
    set_text_colour = 24,
    select_object = 37,
    create_brush = 39,
    delete_object = 40,
    ellipse = 42,
    rectangle = 43,
    select_clip_region = 75,
    stretch_bits = 81,
    create_font = 82,
    text = 84,
    // The types ending in 16 hold the same shapes as those above with 16-bit coordinates; poly
    // chooses between them.
    polygon16 = 86,
    polyline16 = 87,
    polypolyline16 = 90,
    polypolygon16 = 91,
    create_pen = 95,
};

// Objects every reader holds: the default pen, brush and font, and the empty pen and brush.
constexpr std::uint32_t white_brush = 0x80000000;
// The top bit marks a stock object, so these cannot collide with the handles from take_handle,
// which count up from 1.
constexpr std::uint32_t null_brush = 0x80000005;
constexpr std::uint32_t black_pen = 0x80000007;
constexpr std::uint32_t null_pen = 0x80000008;
constexpr std::uint32_t system_font = 0x8000000D;

constexpr std::uint32_t solid_brush = 0, hatched_brush = 2;

/// Little-endian records, each padded to whole 32-bit words and counted.
class Records {
public:
    // Leaves the length at zero for end to fill in. A single start is remembered, so a record has
    // to be ended before the next one begins.
    void begin(Kind kind) {
        start_ = bytes_.size();
        u32(static_cast<std::uint32_t>(kind));
        u32(0);
    }
    void end() {
        while (bytes_.size() % 4 != 0) bytes_.push_back('\0');
        // The length includes the type and the length themselves: a record with one 32-bit field,
        // such as select_object, comes to 12 bytes.
        patch(start_ + 4, static_cast<std::uint32_t>(bytes_.size() - start_));
        ++count_;
    }

    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    // Shifts instead of a copy from memory, so the low byte comes first on any machine: 0x1234 is
    // written as 34, 12.
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    /// Left, top, right and bottom, the far edges included: an empty rectangle is (0, 0, -1, -1).
    void rect(const QRect& r) {
        i32(r.left());
        i32(r.top());
        i32(r.right());
        i32(r.bottom());
    }
    // Plain UTF-16 units, with no count, closing zero or padding; the caller adds what the record
    // needs.
    void text(const QString& text) {
        for (const QChar c : text) u16(c.unicode());
    }
    /// The same place written again, as the header's totals are known only at the end.
    void patch(std::size_t at, std::uint32_t value) {
        // Overwrites four bytes in place and leaves the size alone, so all four must have been
        // written before.
        for (int k = 0; k < 4; ++k) bytes_[at + k] = static_cast<char>(value >> (8 * k));
    }

    std::size_t size() const { return bytes_.size(); }
    std::uint32_t count() const { return count_; }
    // Moves the bytes out rather than copy a large picture. What stays behind is unspecified until
    // clear is called.
    std::string take() { return std::move(bytes_); }
    void clear() {
        bytes_.clear();
        count_ = 0;
    }

private:
    std::string bytes_;
    std::size_t start_ = 0;
    std::uint32_t count_ = 0;
};

// Red goes into the lowest byte, then green and blue, the reverse of QRgb: pure red gives
// 0x000000FF. Alpha is dropped, so a half-transparent colour comes out opaque.
std::uint32_t colour_ref(const QColor& colour) {
    const QRgb rgb = colour.rgb();
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

/// A coordinate in whole device units, kept well inside 32 bits.
int to_unit(double value) {
    // Neither clamp nor lround has a useful result for a NaN, and an infinity is no place to draw
    // at, so both become 0.
    if (!std::isfinite(value)) return 0;
    // Two clamped values lie at most 2^30 apart, so a width or a difference worked out from them
    // still fits an int.
    constexpr double far = 1 << 29;
    return static_cast<int>(std::lround(std::clamp(value, -far, far)));
}

/// How much the transform stretches lengths, along x, along y and on average.
double stretch_x(const QTransform& t) { return std::hypot(t.m11(), t.m12()); }
// The length of a unit step along y after the transform, which a turn alone leaves at 1.
double stretch_y(const QTransform& t) { return std::hypot(t.m21(), t.m22()); }
// The square root of the factor by which areas grow: scales of 2 and 8 give the square root of 16,
// which is 4.
double stretch(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

/// The colour a brush that the format cannot hold fills with.
QColor average_colour(const QBrush& brush) {
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().empty()) {
        // The stops count equally, wherever they lie along the gradient: one black and one white
        // stop give middle grey. Alpha is left out, so the result is opaque.
        double r = 0, g = 0, b = 0;
        for (const QGradientStop& stop : gradient->stops()) {
            r += stop.second.redF();
            g += stop.second.greenF();
            b += stop.second.blueF();
        }
        const double n = static_cast<double>(gradient->stops().size());
        return QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n));
    }
    if (brush.style() == Qt::TexturePattern) {
        const QImage texture = brush.textureImage();
        // Smooth scaling down to one pixel does the averaging. A null texture falls through to the
        // brush's plain colour.
        if (!texture.isNull()) return texture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0);
    }
    return brush.color();
}

// What the records of a pen, a brush and a font hold, to tell whether one made before will do.
struct PenObject {
    std::uint32_t style = 0;
    std::uint32_t width = 1;
    std::uint32_t colour = 0;
    std::vector<std::uint32_t> dashes;
    // Equality decides whether a handle is used again, so whatever goes into the record must be a
    // member here; otherwise two different pens would share one object.
    bool operator==(const PenObject&) const = default;
};

struct BrushObject {
    std::uint32_t style = 0;
    std::uint32_t colour = 0;
    // Stays 0 for a solid brush, so that two solid brushes of one colour compare equal.
    std::uint32_t hatch = 0;
    bool operator==(const BrushObject&) const = default;
};

struct FontObject {
    std::int32_t height = 0;
    std::int32_t escapement = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t pitch_and_family = 0;
    QString face;
    bool operator==(const FontObject&) const = default;
};

/// Nothing for a pen that draws nothing. Widths and dashes are in device units.
std::optional<PenObject> pen_object(const QPen& pen, const QTransform& transform) {
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) return std::nullopt;
    const QColor colour = pen.brush().style() == Qt::SolidPattern ? pen.color() : average_colour(pen.brush());
    // Only a fully transparent colour counts as drawing nothing; any other alpha is drawn at full
    // strength, as colour_ref has no place for it.
    if (colour.alpha() == 0) return std::nullopt;
    // A cosmetic pen keeps its width under any transform. Other widths grow by the average
    // stretch: a width of 2 under scales of 2 and 8 becomes 8.
    const double width = pen.isCosmetic() ? std::max(1.0, pen.widthF()) : pen.widthF() * stretch(transform);
    PenObject object;
    object.width = static_cast<std::uint32_t>(std::max(1, to_unit(width)));
    object.colour = colour_ref(colour);
    // The style is one word: the dash kind in the lowest digit, the cap and the join in the digits
    // above, and this flag on top. Solid lines, round caps and round joins are zero, which is why
    // the default cases add nothing. A dashed pen with flat caps and mitred joins gives 0x12201.
    constexpr std::uint32_t geometric = 0x10000;
    std::uint32_t style = geometric;
    switch (pen.style()) {
        case Qt::DashLine: style |= 1; break;
        case Qt::DotLine: style |= 2; break;
        case Qt::DashDotLine: style |= 3; break;
        case Qt::DashDotDotLine: style |= 4; break;
        case Qt::CustomDashLine:
            style |= 7;
            // Qt states dashes in pen widths and the format in units: the pattern 4, 2 at width 3
            // becomes 12, 6. Both lower bounds of 1 keep the dashes of a very thin pen from
            // vanishing.
            for (const qreal dash : pen.dashPattern())
                object.dashes.push_back(static_cast<std::uint32_t>(std::max(1, to_unit(dash * std::max(1.0, width)))));
            break;
        default: break;
    }
    switch (pen.capStyle()) {
        case Qt::SquareCap: style |= 0x100; break;
        case Qt::FlatCap: style |= 0x200; break;
        default: break;
    }
    switch (pen.joinStyle()) {
        case Qt::BevelJoin: style |= 0x1000; break;
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin: style |= 0x2000; break;
        default: break;
    }
    object.style = style;
    return object;
}

/// Nothing for a brush that fills nothing.
std::optional<BrushObject> brush_object(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return std::nullopt;
    const QColor colour = average_colour(brush);
    if (colour.alpha() == 0) return std::nullopt;
    BrushObject object{solid_brush, colour_ref(colour), 0};
    // Keeps the colour and turns the solid brush into a hatched one.
    const auto hatch = [&](std::uint32_t kind) { object = {hatched_brush, object.colour, kind}; };
    switch (brush.style()) {
        case Qt::HorPattern: hatch(0); break;
        case Qt::VerPattern: hatch(1); break;
        case Qt::FDiagPattern: hatch(2); break;
        case Qt::BDiagPattern: hatch(3); break;
        case Qt::CrossPattern: hatch(4); break;
        case Qt::DiagCrossPattern: hatch(5); break;
        // Dense patterns stay solid in the brush's own colour, gradients and textures in their
        // average.
        default: break;
    }
    return object;
}

FontObject font_object(const QFont& font, const QTransform& transform) {
    // A font sized in points has no positive pixel size, so its points are converted: 12 points
    // are 12 * 96 / 72 = 16 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dots_per_inch / 72.0;
    FontObject object;
    // A negative height is that of the characters themselves, without the leading.
    object.height = -std::max(1, to_unit(pixels * stretch_y(transform)));
    // Tenths of a degree counterclockwise, as seen on the page.
    const double degrees = std::atan2(transform.m12(), transform.m11()) * 180 / std::numbers::pi;
    // Qt's angle runs clockwise on a page whose y grows downwards, so it is taken from a full
    // turn. A quarter turn clockwise is 900 and gives 2700; 30 degrees the other way is -300 and
    // gives 3900, which the last remainder brings to 300. An unturned font gives 3600 and so 0.
    object.escapement = (3600 - to_unit(degrees * 10) % 3600) % 3600;
    // No conversion is needed, as both scales put normal at 400 and bold at 700.
    object.weight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    object.italic = font.style() != QFont::StyleNormal;
    object.underline = font.underline();
    object.strike_out = font.strikeOut();
    // The family sits in the upper four bits and the pitch in the lower ones: a fixed-pitch
    // typewriter font gives 0x31.
    std::uint8_t family = 0;
    switch (font.styleHint()) {
        case QFont::Serif: family = 0x10; break;
        case QFont::SansSerif: family = 0x20; break;
        case QFont::TypeWriter: family = 0x30; break;
        case QFont::Cursive: family = 0x40; break;
        case QFont::Fantasy: family = 0x50; break;
        default: break;
    }
    object.pitch_and_family = static_cast<std::uint8_t>(family | (font.fixedPitch() ? 1 : 0));
    // The format holds 31 characters and a closing zero.
    object.face = font.family().left(31);
    return object;
}

/// The objects of one kind that the records hold, the most recently selected last, and what is selected: one of
/// them, or the stock object that draws nothing.
template <class Object>
struct Held {
    // With three kinds of object, this keeps the table of handles at 24 entries or fewer besides
    // entry 0.
    static constexpr std::size_t most = 8;
    std::vector<std::pair<Object, std::uint32_t>> objects;
    // False until the first selection. Without it, an empty selected would look as if the stock
    // object had been selected already, and the first wish for no pen or brush would go unwritten.
    bool known = false;
    std::optional<Object> selected;
};

// Keeps two sets of state: the painter's, in Qt's terms, and what the records have set so far.
// Coordinates are transformed before they are written, so the file itself holds no transform, and
// a change of transform needs no record.
class MetafileEngine final : public QPaintEngine {
public:
    // Claiming every feature makes Qt pass drawings on as they are, instead of simplifying or
    // transforming them first, so each drawing method has to apply transform_ itself.
    explicit MetafileEngine(QSize size) : QPaintEngine(AllFeatures), size_(size) {}

    std::string take() { return records_.take(); }

    bool begin(QPaintDevice*) override {
        start();
        return true;
    }
    bool end() override {
        finish();
        return true;
    }

    // Writes nothing, so a pen that is set and replaced before a drawing costs no record.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        // Taken before the clips, which are mapped through it below.
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
        // The clip arrives in the coordinates of the transform in force when it was set.
        if (dirty & DirtyClipRegion) clip_to(transform_.map(state.clipRegion()), state.clipOperation());
        if (dirty & DirtyClipPath) {
            // A region consists of whole-unit rectangles, so a curved clip path is flattened to a
            // polygon and its edge becomes a staircase.
            const QPainterPath path = transform_.map(state.clipPath());
            clip_to(QRegion(path.toFillPolygon().toPolygon(), path.fillRule()), state.clipOperation());
        }
        // Comes after the clips, because clip_to switches clipping on and the painter's explicit
        // choice has to win.
        if (dirty & DirtyClipEnabled) clip_enabled_ = state.isClipEnabled();
        // Qt paints an opaque background itself, beneath the text, so the records keep to the transparent mode.
        // Hints, opacity and composition modes have no counterpart in the format.
    }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawImage;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawRects(const QRectF* rects, int count) override {
        for (int k = 0; k < count; ++k) {
            if (!axis_aligned()) {
                // A rectangle record holds only an upright box, so a turned or sheared one goes
                // out by its corners. The polygon made from a rectangle has five points, the last
                // repeating the first; four are enough, as a filled polygon closes itself.
                const QPolygonF corners(rects[k]);
                drawPolygon(corners.constData(), 4, ConvexMode);
                continue;
            }
            prepare(Use::painters, Use::painters);
            const QRect box = device_box(rects[k]);
            records_.begin(Kind::rectangle);
            records_.rect(box);
            records_.end();
            drawn(box, true);
        }
    }

    void drawEllipse(const QRectF& r) override {
        if (!axis_aligned()) {
            QPainterPath path;
            path.addEllipse(r);
            // The path goes on untransformed, since drawPath maps it.
            drawPath(path);
            return;
        }
        prepare(Use::painters, Use::painters);
        const QRect box = device_box(r);
        records_.begin(Kind::ellipse);
        records_.rect(box);
        records_.end();
        drawn(box, true);
    }

    void drawLines(const QLineF* lines, int count) override {
        if (count <= 0) return;
        std::vector<QPolygon> parts;
        // Each line is a part of two points, so a whole batch fits into one record.
        for (int k = 0; k < count; ++k) parts.push_back(device_polygon(QPolygonF{lines[k].p1(), lines[k].p2()}));
        prepare(Use::painters, Use::empty);
        poly(parts, false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count <= 0) return;
        const QPolygon polygon = device_polygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode == PolylineMode) {
            prepare(Use::painters, Use::empty);
            poly({polygon}, false);
            return;
        }
        // A convex polygon fills alike under both rules, so that mode can share the winding rule.
        prepare(Use::painters, Use::painters, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        poly({polygon}, true);
    }

    void drawPath(const QPainterPath& path) override {
        // The transform is applied here, so the points come back in device units and must only be
        // rounded; device_polygon would map them a second time.
        const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
        std::vector<QPolygon> parts;
        for (const QPolygonF& subpath : subpaths) {
            if (!subpath.isEmpty()) parts.push_back(rounded(subpath));
        }
        if (parts.empty()) return;
        // The fill closes every subpath, the outline only those the path closes, so they are written apart.
        if (brush_object(brush_)) {
            prepare(Use::empty, Use::painters, path.fillRule());
            poly(parts, true);
        }
        // Written after the fill, so that the outline lies on top of it.
        if (pen_object(pen_, transform_)) {
            prepare(Use::painters, Use::empty);
            poly(parts, false);
        }
    }

    void drawPoints(const QPointF* points, int count) override {
        const std::optional<PenObject> pen = pen_object(pen_, transform_);
        if (!pen) return;
        // Only the clip is brought up to date: a pixel record carries its own colour, and a wide
        // dot chooses its pen and brush below.
        prepare(Use::either, Use::either);
        for (int k = 0; k < count; ++k) {
            const QPointF centre = transform_.map(points[k]);
            if (pen->width <= 1) {
                const QPoint at(to_unit(centre.x()), to_unit(centre.y()));
                records_.begin(Kind::set_pixel);
                records_.i32(at.x());
                records_.i32(at.y());
                records_.u32(pen->colour);
                records_.end();
                drawn(QRect(at, at), false);
                continue;
            }
            // A wide point is a dot of the pen's width, round for a round cap and square otherwise.
            select_pen(std::nullopt);
            // The pen's colour does the filling, and the outline is left out because it would
            // widen the dot.
            select_brush(BrushObject{solid_brush, pen->colour, 0});
            const double half = pen->width / 2.0;
            // A pen of width 3 at 10 reaches from 8.5 to 11.5, which round to 9 and 12, so the box
            // still spans 3 units.
            const QRect dot(QPoint(to_unit(centre.x() - half), to_unit(centre.y() - half)),
                            QPoint(to_unit(centre.x() + half), to_unit(centre.y() + half)));
            records_.begin(pen_.capStyle() == Qt::RoundCap ? Kind::ellipse : Kind::rectangle);
            records_.rect(dot);
            records_.end();
            drawn(dot, false);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        QFont font = item.font();
        // A text record has no field for these lines, so the item's flags are carried into the
        // font, where they become part of the font object.
        if (item.renderFlags() & QTextItem::Underline) font.setUnderline(true);
        if (item.renderFlags() & QTextItem::StrikeOut) font.setStrikeOut(true);
        // Selected apart from prepare, which knows only the pen, the brush, the fill rule and the
        // clip.
        select_font(font_object(font, transform_));
        prepare(Use::either, Use::either);
        const std::uint32_t colour = colour_ref(pen_.color());
        // Text is coloured by this setting and not by the selected pen, so it is tracked on its
        // own and written only on a change.
        if (text_colour_ != colour) {
            records_.begin(Kind::set_text_colour);
            records_.u32(colour);
            records_.end();
            text_colour_ = colour;
        }

        // Each character's advance, stretched so that together they span the laid-out width.
        const QFontMetricsF metrics(font, paintDevice());
        std::vector<double> advances(static_cast<std::size_t>(text.size()), 0.0);
        double total = 0;
        for (qsizetype k = 0; k < text.size(); ++k) {
            // A character outside the 16-bit range takes two units. Its whole advance goes to the
            // first and the second keeps 0, so that there is still one entry for each unit.
            const bool pair = text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
            const double advance = metrics.horizontalAdvance(text.mid(k, pair ? 2 : 1));
            advances[static_cast<std::size_t>(k)] = advance;
            total += advance;
            if (pair) ++k;
        }
        // Characters measured singly need not add up to the laid-out width, for instance because
        // of kerning. If they come to 50 and the item is 48 wide, the factor is 0.96, and a
        // transform that doubles lengths along x makes it 1.92. A total of 0 leaves just the
        // stretch.
        const double scale = (total > 0 ? item.width() / total : 1.0) * stretch_x(transform_);

        const QPointF origin = transform_.map(p);
        const QRect bounds =
            transform_.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()))
                .toAlignedRect();
        const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
        // The bytes ahead of the text: 8 for type and length, 16 for the bounds, 20 for mode,
        // scales and origin, 12 for count, offset and options, 16 for the second rectangle and 4
        // for the offset of the advances.
        constexpr std::uint32_t fixed_part = 76;
        // The advances have to begin on a 32-bit boundary: three characters take 6 bytes, rounded
        // up to 8, so the array starts at 76 + 8 = 84.
        const std::uint32_t dx_offset = fixed_part + (2 * chars + 3) / 4 * 4;
        constexpr std::uint32_t compatible_mode = 1, right_to_left = 0x80;
        // Hundredths of a millimetre in one unit, about 26.46.
        const float page_to_mm = 2540.0f / dots_per_inch;

        records_.begin(Kind::text);
        records_.rect(bounds);
        records_.u32(compatible_mode);
        records_.f32(page_to_mm);
        records_.f32(page_to_mm);
        records_.i32(to_unit(origin.x()));
        records_.i32(to_unit(origin.y()));
        records_.u32(chars);
        records_.u32(fixed_part);
        records_.u32(item.renderFlags() & QTextItem::RightToLeft ? right_to_left : 0);
        records_.rect(QRect());
        records_.u32(dx_offset);
        // Earlier records end on 32-bit boundaries, so padding the whole buffer to a multiple of 4
        // also brings this record to dx_offset.
        records_.text(text);
        while (records_.size() % 4 != 0) records_.u8(0);
        // Rounded as running totals, so that the last character ends where the text does.
        double end = 0;
        int placed = 0;
        for (const double advance : advances) {
            end += advance * scale;
            // Three advances of 2.4 run up to 2.4, 4.8 and 7.2, rounded to 2, 5 and 7, and are
            // written as 2, 3 and 2. Rounded one by one they would come to 6 instead of 7.
            const int next = to_unit(end);
            records_.i32(next - placed);
            placed = next;
        }
        records_.end();
        drawn(bounds, false);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
        // Only the pixels used are kept, so a small cut from a large image stays small in the
        // file. A source that misses the image draws nothing.
        const QRect part = source.toAlignedRect().intersected(image.rect());
        if (part.isEmpty()) return;
        // The format's bitmaps have no alpha channel: an image is laid on white.
        QImage opaque(part.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        {
            // The block around this painter ends it before the pixels are read below.
            QPainter onto(&opaque);
            onto.drawImage(QPoint(0, 0), image, part);
        }
        // A turned or sheared image fills the upright rectangle around it.
        const QRect target = transform_.mapRect(r).toAlignedRect();
        prepare(Use::either, Use::either);
        const std::uint32_t width = static_cast<std::uint32_t>(part.width());
        const std::uint32_t height = static_cast<std::uint32_t>(part.height());
        // The record's own fields take 80 bytes and the bitmap's header 40, so the pixels start at
        // byte 120.
        constexpr std::uint32_t fixed_part = 80, info_size = 40, copy_source = 0x00CC0020;
        // Widened before it is multiplied: 40000 by 40000 pixels take 6.4 billion bytes, which
        // would wrap round in 32 bits.
        const std::uint64_t pixel_bytes = std::uint64_t{width} * height * 4;
        if (pixel_bytes > std::numeric_limits<std::uint32_t>::max() / 2) {
            // A drawing call cannot report failure to the painter, so the image is left out and
            // metafile_bytes throws once the painter has ended.
            too_large_ = true;
            return;
        }
        records_.begin(Kind::stretch_bits);
        records_.rect(target);
        records_.i32(target.left());
        records_.i32(target.top());
        records_.i32(0);
        records_.i32(0);
        records_.i32(static_cast<std::int32_t>(width));
        records_.i32(static_cast<std::int32_t>(height));
        records_.u32(fixed_part);
        records_.u32(info_size);
        records_.u32(fixed_part + info_size);
        records_.u32(static_cast<std::uint32_t>(pixel_bytes));
        records_.u32(0);  // colours given as red, green and blue
        records_.u32(copy_source);
        records_.i32(target.width());
        records_.i32(target.height());
        // The bitmap's header: 32 bits per pixel, uncompressed, rows from the bottom up.
        const std::int32_t per_metre = to_unit(dots_per_inch / 0.0254);
        records_.u32(info_size);
        records_.i32(static_cast<std::int32_t>(width));
        records_.i32(static_cast<std::int32_t>(height));
        records_.u16(1);
        records_.u16(32);
        records_.u32(0);
        records_.u32(static_cast<std::uint32_t>(pixel_bytes));
        // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780.
        records_.i32(per_metre);
        records_.i32(per_metre);
        records_.u32(0);
        records_.u32(0);
        // The positive height written above tells readers that the bottom row comes first.
        for (int y = opaque.height() - 1; y >= 0; --y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
            for (int x = 0; x < opaque.width(); ++x) {
                records_.u8(static_cast<std::uint8_t>(qBlue(row[x])));
                records_.u8(static_cast<std::uint8_t>(qGreen(row[x])));
                records_.u8(static_cast<std::uint8_t>(qRed(row[x])));
                // The unused fourth byte makes each row a multiple of 4 bytes, as the bitmap
                // format demands, so rows need no padding.
                records_.u8(0);
            }
        }
        records_.end();
        drawn(target, false);
    }

    Type type() const override { return User; }

    /// Whether the picture outgrew what the format's 32-bit sizes can hold.
    bool too_large() const { return too_large_ || records_.size() > std::numeric_limits<std::uint32_t>::max(); }

private:
    // Begins a new file: whatever was written, selected or clipped before is forgotten, so no
    // handle of an earlier drawing can slip into this one.
    void start() {
        records_.clear();
        // Entry 0 belongs to the metafile itself, so it is marked as taken and objects get handles
        // from 1.
        handles_in_use_.assign(1, true);
        handle_count_ = 1;
        pens_ = {};
        brushes_ = {};
        fonts_ = {};
        written_fill_rule_.reset();
        written_clip_.reset();
        clip_.reset();
        clip_enabled_ = false;
        text_colour_.reset();
        drawn_ = QRect();
        too_large_ = false;

        // Filled in by finish(), once the totals are known.
        const QString description =
            QStringLiteral("Kovalt") + QChar(0) + QStringLiteral("Picture") + QChar(0) + QChar(0);
        const auto reference_mm = [](int pixels) { return to_unit(pixels * 25.4 / dots_per_inch); };
        // Hundredths of a millimetre: 960 pixels are 10 inches and give 25400.
        const auto frame = [](int pixels) { return to_unit(pixels * 2540.0 / dots_per_inch); };
        records_.begin(Kind::header);
        records_.rect(QRect());
        records_.rect(QRect(0, 0, frame(size_.width()), frame(size_.height())));
        records_.u32(0x464D4520);  // the signature, " EMF"
        records_.u32(0x00010000);  // the version
        // finish patches these totals by their offsets, 48, 52 and 56, and the bounds at 8. A
        // field added or removed above would shift them away from those places.
        records_.u32(0);           // bytes
        records_.u32(0);           // records
        records_.u16(0);           // handles
        records_.u16(0);
        records_.u32(static_cast<std::uint32_t>(description.size()));
        // The fixed fields end at byte 108, where the description begins. Its length, written just
        // above, counts 16-bit units and not bytes.
        constexpr std::uint32_t header_size = 108;
        records_.u32(header_size);
        records_.u32(0);  // palette entries
        // A reference screen of 96 dots per inch, whose size in millimetres is whole.
        constexpr int reference_width = 1920, reference_height = 1440;
        records_.i32(reference_width);
        records_.i32(reference_height);
        records_.i32(reference_mm(reference_width));
        records_.i32(reference_mm(reference_height));
        records_.u32(0);  // no pixel format
        records_.u32(0);
        records_.u32(0);  // no OpenGL
        records_.i32(reference_mm(reference_width) * 1000);
        records_.i32(reference_mm(reference_height) * 1000);
        records_.text(description);
        records_.end();

        // Both are set once, as no other record changes them. The transparent mode keeps text from
        // painting over what lies beneath it, and the baseline is where Qt places the origin of a
        // text item.
        constexpr std::uint32_t transparent = 1, baseline = 24;
        records_.begin(Kind::set_background_mode);
        records_.u32(transparent);
        records_.end();
        records_.begin(Kind::set_text_align);
        records_.u32(baseline);
        records_.end();
    }

    void finish() {
        // Our objects are let go while none of them is selected.
        release_all(pens_, black_pen);
        release_all(brushes_, white_brush);
        release_all(fonts_, system_font);

        records_.begin(Kind::end_of_file);
        records_.u32(0);  // palette entries
        // Where palette entries would begin, had there been any.
        records_.u32(16);
        records_.u32(20);  // this record's size, for readers that walk backwards
        records_.end();

        // Marks beyond the page do not widen the bounds. If nothing was drawn on it, this is the
        // empty rectangle, written as (0, 0, -1, -1).
        const QRect bounds = drawn_.intersected(QRect(QPoint(0, 0), size_));
        records_.patch(8, static_cast<std::uint32_t>(bounds.left()));
        records_.patch(12, static_cast<std::uint32_t>(bounds.top()));
        records_.patch(16, static_cast<std::uint32_t>(bounds.right()));
        records_.patch(20, static_cast<std::uint32_t>(bounds.bottom()));
        // Taken after the closing record, so that both totals include it.
        records_.patch(48, static_cast<std::uint32_t>(records_.size()));
        records_.patch(52, records_.count());
        // The handle count sits in the low half of its word, the reserved half being zero.
        records_.patch(56, handle_count_);
    }

    // Qt orders its transform types from none through shifts and scales to turns, shears and
    // projections. Up to scales, mirroring included, an upright box stays upright. A quarter turn
    // already counts as a turn and takes the polygon way.
    bool axis_aligned() const { return transform_.type() <= QTransform::TxScale; }

    QPolygon rounded(const QPolygonF& polygon) const {
        QPolygon result;
        result.reserve(polygon.size());
        for (const QPointF& point : polygon) result.append(QPoint(to_unit(point.x()), to_unit(point.y())));
        return result;
    }
    QPolygon device_polygon(const QPolygonF& polygon) const { return rounded(transform_.map(polygon)); }
    /// The rectangle's corners in device units. Readers differ on whether its far edges belong to it.
    QRect device_box(const QRectF& r) const {
        const QRectF mapped = transform_.mapRect(r.normalized());
        // Built from two corners, so that right and bottom give back the mapped edges: a box from
        // 10 to 30 is written as 10 and 30, where a position and a width of 20 would end at 29.
        return QRect(QPoint(to_unit(mapped.left()), to_unit(mapped.top())),
                     QPoint(to_unit(mapped.right()), to_unit(mapped.bottom())));
    }

    /// Widens the picture's bounds by what was drawn, with half the selected pen's width around an outline.
    void drawn(const QRect& box, bool outlined) {
        // Reads the pen that was selected last, so it has to be called after prepare. A width of 5
        // adds 2 units on each side.
        const int half = outlined && pens_.selected ? static_cast<int>(pens_.selected->width / 2) : 0;
        drawn_ = drawn_.united(box.normalized().adjusted(-half, -half, half, half));
    }

    /// Lines and outlines, or filled polygons; one record for all parts, in 16 bits where the points fit.
    void poly(const std::vector<QPolygon>& parts, bool filled) {
        QRect bounds;
        bool small = true;
        std::uint32_t points = 0;
        for (const QPolygon& part : parts) {
            bounds = bounds.united(part.boundingRect());
            points += static_cast<std::uint32_t>(part.size());
            for (const QPoint& point : part) {
                // Tells whether the point survives 16 bits: 32767 does, while 40000 would come
                // back as -25536. One point that does not fit puts the whole record into 32 bits.
                small = small && point.x() == static_cast<std::int16_t>(point.x()) &&
                        point.y() == static_cast<std::int16_t>(point.y());
            }
        }
        if (points == 0) return;
        const bool single = parts.size() == 1;
        if (filled) {
            records_.begin(single ? (small ? Kind::polygon16 : Kind::polygon)
                                  : (small ? Kind::polypolygon16 : Kind::polypolygon));
        } else {
            records_.begin(single ? (small ? Kind::polyline16 : Kind::polyline)
                                  : (small ? Kind::polypolyline16 : Kind::polypolyline));
        }
        records_.rect(bounds);
        // Several parts need their sizes listed before the points: two lines give 2 parts, 4
        // points, the sizes 2 and 2, and then the four points in a row.
        if (!single) {
            records_.u32(static_cast<std::uint32_t>(parts.size()));
            records_.u32(points);
            for (const QPolygon& part : parts) records_.u32(static_cast<std::uint32_t>(part.size()));
        } else {
            records_.u32(points);
        }
        for (const QPolygon& part : parts) {
            for (const QPoint& point : part) {
                if (small) {
                    records_.u16(static_cast<std::uint16_t>(point.x()));
                    records_.u16(static_cast<std::uint16_t>(point.y()));
                } else {
                    records_.i32(point.x());
                    records_.i32(point.y());
                }
            }
        }
        records_.end();
        drawn(bounds, true);
    }

    /// What a drawing needs of the pen or the brush.
    enum class Use { painters, empty, either };

    /// Brings the records' pen, brush, fill rule and clip up to the painter's before a drawing.
    void prepare(Use pen, Use brush, std::optional<Qt::FillRule> rule = std::nullopt) {
        // A use of either leaves the selection alone, for drawings that make their own choice or
        // need none.
        if (pen != Use::either) select_pen(pen == Use::painters ? pen_object(pen_, transform_) : std::nullopt);
        if (brush != Use::either) select_brush(brush == Use::painters ? brush_object(brush_) : std::nullopt);
        // Only filled polygons and paths pass a rule; other drawings leave the written one in
        // force.
        if (rule && rule != written_fill_rule_) {
            constexpr std::uint32_t alternate = 1, winding = 2;
            records_.begin(Kind::set_fill_mode);
            records_.u32(*rule == Qt::OddEvenFill ? alternate : winding);
            records_.end();
            written_fill_rule_ = rule;
        }
        // A clip that is switched off stays in clip_ but counts as none here, so the records go
        // back to the whole picture.
        const std::optional<QRegion> clip = clip_enabled_ ? clip_ : std::nullopt;
        if (clip != written_clip_) write_clip(clip);
    }

    void clip_to(const QRegion& region, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            clip_.reset();
            clip_enabled_ = false;
            return;
        }
        // With no clip so far there is nothing to intersect with, and the region is taken as it
        // is.
        clip_ = operation == Qt::IntersectClip && clip_ ? *clip_ & region : region;
        clip_enabled_ = true;
    }

    void write_clip(const std::optional<QRegion>& clip) {
        constexpr std::uint32_t replace = 5, header_size = 32, rectangles = 1;
        records_.begin(Kind::select_clip_region);
        if (!clip) {
            // No region data puts back the default clip, the whole picture.
            records_.u32(0);
            records_.u32(replace);
        } else {
            const std::uint32_t count = static_cast<std::uint32_t>(clip->rectCount());
            // The size of the region data: two rectangles make 32 + 2 * 16 = 64 bytes.
            records_.u32(header_size + 16 * count);
            records_.u32(replace);
            records_.u32(header_size);
            records_.u32(rectangles);
            records_.u32(count);
            records_.u32(16 * count);
            // Region rectangles leave out their far edges.
            const auto far_edges_out = [&](const QRect& r) {
                records_.i32(r.left());
                records_.i32(r.top());
                // A box that starts at 10 and is 20 wide has 29 as its right() and is written with
                // 30.
                records_.i32(r.left() + r.width());
                records_.i32(r.top() + r.height());
            };
            far_edges_out(clip->boundingRect());
            for (const QRect& r : *clip) far_edges_out(r);
        }
        records_.end();
        written_clip_ = clip;
    }

    std::uint32_t take_handle() {
        // Takes the lowest free handle, so that released numbers are used again and the table
        // stays short.
        const auto free = std::find(handles_in_use_.begin() + 1, handles_in_use_.end(), false);
        // Worked out before the push_back, which may move the vector's storage and leave the
        // iterator dangling. With nothing free, it is the index of the entry about to be added.
        const std::size_t handle = static_cast<std::size_t>(free - handles_in_use_.begin());
        if (free == handles_in_use_.end()) handles_in_use_.push_back(true);
        handles_in_use_[handle] = true;
        // Counts entry 0 too: a highest handle of 5 means a table of 6.
        handle_count_ = std::max(handle_count_, static_cast<std::uint32_t>(handle + 1));
        return static_cast<std::uint32_t>(handle);
    }
    void select(std::uint32_t handle) {
        records_.begin(Kind::select_object);
        records_.u32(handle);
        records_.end();
    }
    // The reader has let go of the object once this record is played, so the number may be given
    // to the next one created.
    void release(std::uint32_t handle) {
        records_.begin(Kind::delete_object);
        records_.u32(handle);
        records_.end();
        handles_in_use_[handle] = false;
    }

    /// Selects the wanted object: one still held, or one created anew, letting go of the longest unused when too
    /// many are held.
    template <class Object, class Create>
    void reselect(Held<Object>& held, const std::optional<Object>& wanted, std::uint32_t stock, Create create) {
        // Covers a repeated wish for no object as well, since two empty optionals compare equal.
        if (held.known && held.selected == wanted) return;
        held.selected = wanted;
        held.known = true;
        if (!wanted) {
            // The objects held so far stay held, so going back to the last pen after a shape
            // without one needs no new record to create it.
            select(stock);
            return;
        }
        auto& objects = held.objects;
        auto found = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == *wanted; });
        if (found == objects.end()) {
            // The longest unused comes first, and the one selected till now last, so it is never the one let go.
            if (objects.size() == Held<Object>::most) {
                release(objects.front().second);
                objects.erase(objects.begin());
            }
            const std::uint32_t handle = take_handle();
            // Writes the record that defines the object under this handle, which has to come
            // before the one that selects it.
            create(handle, *wanted);
            objects.emplace_back(*wanted, handle);
        } else {
            // Moves the object found to the end and the later ones down by one: A B C D with B
            // wanted becomes A C D B. Either branch thus leaves the wanted object last.
            std::rotate(found, found + 1, objects.end());
        }
        select(objects.back().second);
    }

    template <class Object>
    void release_all(Held<Object>& held, std::uint32_t stock) {
        if (held.objects.empty()) return;
        // An object must not be deleted while it is selected, so a stock one takes its place
        // first. With nothing selected, the stock object that draws nothing is already in force.
        if (held.selected) select(stock);
        for (const auto& object : held.objects) release(object.second);
        held = {};
    }

    void select_pen(const std::optional<PenObject>& pen) {
        reselect(pens_, pen, null_pen, [this](std::uint32_t handle, const PenObject& object) {
            // Thirteen 32-bit words: type and length, the handle, two pairs of offset and size,
            // and six fields from the style to the number of dashes.
            constexpr std::uint32_t fixed_part = 52;
            records_.begin(Kind::create_pen);
            records_.u32(handle);
            records_.u32(fixed_part);  // no bitmap: the offsets and sizes point past the record's fixed part
            records_.u32(0);
            records_.u32(fixed_part);
            records_.u32(0);
            records_.u32(object.style);
            records_.u32(object.width);
            records_.u32(solid_brush);
            records_.u32(object.colour);
            records_.u32(0);  // hatch
            // Zero except for a custom pattern; the other dash styles are told by the style word
            // alone.
            records_.u32(static_cast<std::uint32_t>(object.dashes.size()));
            for (const std::uint32_t dash : object.dashes) records_.u32(dash);
            records_.end();
        });
    }

    void select_brush(const std::optional<BrushObject>& brush) {
        reselect(brushes_, brush, null_brush, [this](std::uint32_t handle, const BrushObject& object) {
            records_.begin(Kind::create_brush);
            records_.u32(handle);
            records_.u32(object.style);
            records_.u32(object.colour);
            records_.u32(object.hatch);
            records_.end();
        });
    }

    void select_font(const FontObject& font) {
        // A font is wanted in each call, so reselect does not get to the stock font passed here.
        reselect(fonts_, std::optional(font), system_font, [this](std::uint32_t handle, const FontObject& object) {
            constexpr std::uint8_t any_character_set = 1;
            records_.begin(Kind::create_font);
            records_.u32(handle);
            records_.i32(object.height);
            records_.i32(0);  // width: the font's own
            records_.i32(object.escapement);
            // The first angle turns the line of text and this one the characters; kept equal, the
            // letters turn along with their line.
            records_.i32(object.escapement);
            records_.i32(object.weight);
            records_.u8(object.italic);
            records_.u8(object.underline);
            records_.u8(object.strike_out);
            records_.u8(any_character_set);
            records_.u8(0);  // precision and quality: the reader's defaults
            records_.u8(0);
            records_.u8(0);
            records_.u8(object.pitch_and_family);
            // Writes 32 units whatever the length of the name. font_object cuts it to 31, so at
            // least one zero closes it.
            for (int k = 0; k < 32; ++k) records_.u16(k < object.face.size() ? object.face[k].unicode() : 0);
            records_.end();
        });
    }

    QSize size_;
    Records records_;
    bool too_large_ = false;
    // Indexed by handle.
    std::vector<bool> handles_in_use_;
    // The size the table reached at its largest and not the number of handles in use, so a release
    // does not lower it.
    std::uint32_t handle_count_ = 1;
    // The box around all that was drawn, in device units and not yet cut to the page.
    QRect drawn_;

    // The painter's state, in Qt's terms.
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    // Already in device units, so a later change of the transform leaves it where it is.
    std::optional<QRegion> clip_;
    bool clip_enabled_ = false;

    // What the records have set so far.
    Held<PenObject> pens_;
    Held<BrushObject> brushes_;
    Held<FontObject> fonts_;
    // Empty until the first filled polygon or path, which therefore writes its rule whatever it
    // is.
    std::optional<Qt::FillRule> written_fill_rule_;
    std::optional<std::uint32_t> text_colour_;
    /// Nothing for the whole picture, as at the start.
    std::optional<QRegion> written_clip_;
};

// What QPainter is opened on: it reports the picture's size and resolution to Qt and owns the
// engine, which lives as long as the device.
class MetafileDevice final : public QPaintDevice {
public:
    explicit MetafileDevice(QSize size) : size_(size), engine_(size) {}
    ~MetafileDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    MetafileEngine& engine() { return engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            // 960 pixels come to 254 millimetres.
            case PdmWidthMM: return to_unit(size_.width() * 25.4 / dots_per_inch);
            case PdmHeightMM: return to_unit(size_.height() * 25.4 / dots_per_inch);
            case PdmNumColors: return std::numeric_limits<int>::max();
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            // All four resolutions agree, so that Qt lays text out at the same scale at which
            // font_object converts points.
            case PdmPhysicalDpiY: return dots_per_inch;
            case PdmDevicePixelRatio: return 1;
            // Qt reads this one as a fixed-point number, so a ratio of 1 is the scale factor
            // itself.
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    QSize size_;
    // Qt declares paintEngine as const, yet it has to hand out an engine that drawing changes.
    mutable MetafileEngine engine_;
};

}  // namespace

std::string metafile_bytes(QSize size, const Paint& paint) {
    if (size.width() <= 0 || size.height() <= 0) throw Error("The picture is empty.");
    // At the limit of 1048576 units the frame is about 27.7 million hundredths of a millimetre,
    // far below the bound at which to_unit would cut it.
    if (size.width() > largest_side || size.height() > largest_side)
        throw Error("The picture is too large to be saved.");
    MetafileDevice device(size);
    {
        QPainter painter;
        if (!painter.begin(&device)) throw Error("The picture cannot be drawn.");
        paint(painter);
        // Runs the engine's end and so finish, which must come before the check and the take
        // below. If paint throws, the painter's destructor ends the drawing while the device still
        // exists, and the exception passes on.
        painter.end();
    }
    // Known only now, as it depends on what was drawn.
    if (device.engine().too_large()) throw Error("The picture is too large to be saved.");
    return device.engine().take();
}

void save_metafile(std::string_view path, QSize size, const Paint& paint) {
    // The bytes are complete before write_file is called, so a picture that cannot be drawn leaves
    // the file untouched.
    write_file(path, metafile_bytes(size, paint));
}

}  // namespace kovalt
