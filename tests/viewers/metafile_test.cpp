/*
 * Paints pictures into metafile bytes, reads the bytes back and checks what each drawing came out
 * as. Playback first splits the file into records, then plays them in order, keeping the selected
 * objects, the text colour, the background mode and the clip, and attaches a copy of that state to
 * every drawing. The tests pick drawings by type and read their fields by byte offset. Playback
 * also reports broken rules for handles, so merely reading a file checks those too.
 */
#include "viewers/metafile.h"

#include <QPainter>
#include <QPainterPath>
#include <filesystem>
#include <map>

#include "driver/command_test.h"
#include "platform/error.h"
#include "platform/file.h"

namespace kovalt::test {
namespace {
// Tests share a translation unit, so the reader's names stay apart.
namespace metafile_reading {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using namespace std::string_literals;

// Record types as the format numbers them.
constexpr std::uint32_t header = 1, polyline32 = 4, end_of_file = 14, set_background_mode = 18, set_text_colour = 24,
                        select_object = 37, create_brush = 39, delete_object = 40, rectangle = 43, clip_region = 75,
                        create_font = 82, text = 84, polypolygon16 = 91, polyline16 = 87, create_pen = 95,
                        stretch_bits = 81;

// bytes holds the whole record, with its type and size in the first 8 bytes, so offsets count from
// the record's start and its own fields begin at 8.
struct Record {
    std::uint32_t type = 0;
    std::string bytes;

    std::uint32_t u32(std::size_t at) const {
        std::uint32_t value = 0;
        // Builds the value from the highest byte down, as the file stores the lowest first: C8 00
        // 00 00 gives 0xC8. The cast keeps bytes of 0x80 and up from spreading their sign, and
        // at() throws when the record is too short.
        for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes.at(at + k));
        return value;
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::int16_t i16(std::size_t at) const {
        // The shift binds before the or; the result is then taken as signed, so FF FF reads as -1.
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                         static_cast<unsigned char>(bytes.at(at + 1)) << 8);
    }
    std::vector<int> i32s(std::size_t at, int n) const {
        std::vector<int> values;
        for (int k = 0; k < n; ++k) values.push_back(i32(at + 4 * k));
        return values;
    }
    std::u16string utf16(std::size_t at, std::size_t chars) const {
        std::u16string s;
        for (std::size_t k = 0; k < chars; ++k) s.push_back(static_cast<char16_t>(i16(at + 2 * k)));
        return s;
    }
};

/// A drawing record with what was in force when it came: the records that made the selected pen, brush and font
/// (none for a stock object), the text colour and the background mode.
struct Drawing {
    Record record;
    // These are copies, so a drawing keeps its pen after the file deletes the object or reuses its
    // handle.
    std::optional<Record> pen, brush, font;
    std::uint32_t text_colour = 0;
    std::uint32_t background_mode = 2;
    std::optional<Record> clip;
};

/// Reads a metafile the way a player would, failing the test on any record that breaks the format's rules.
class Playback {
public:
    // The reading is in a void function because it uses fatal ASSERT checks, which googletest does
    // not allow in a constructor.
    explicit Playback(const std::string& file) { play(file); }

    std::vector<Drawing> of_type(std::uint32_t type) const {
        std::vector<Drawing> found;
        for (const Drawing& d : drawings) {
            if (d.record.type == type) found.push_back(d);
        }
        return found;
    }

    std::vector<Record> records;
    std::vector<Drawing> drawings;
    /// As the header must count them: the highest handle used, plus the one reserved.
    std::uint32_t handles = 1;

private:
    void play(const std::string& file) {
        std::size_t at = 0;
        while (at < file.size()) {
            Record r;
            r.bytes = file.substr(at, 8);
            r.type = r.u32(0);
            const std::uint32_t size = r.u32(4);
            EXPECT_EQ(size % 4, 0u) << "record " << records.size();
            EXPECT_LE(at + size, file.size());
            // The checks above only report, so the loop must also stop here: a size of 0 would
            // never move it on.
            if (size < 8 || size % 4 != 0 || at + size > file.size()) return;
            r.bytes = file.substr(at, size);
            records.push_back(r);
            at += size;
        }
        // Objects made and not yet deleted, by handle. Deleting one frees its handle to be made
        // again.
        std::map<std::uint32_t, Record> live;
        std::uint32_t highest = 0;
        std::optional<Record> pen, brush, font, clip;
        std::uint32_t text_colour = 0, mode = 2;
        for (const Record& r : records) {
            switch (r.type) {
                case create_pen:
                case create_brush:
                case create_font:
                    EXPECT_FALSE(live.contains(r.u32(8))) << "handle " << r.u32(8) << " made twice";
                    live[r.u32(8)] = r;
                    highest = std::max(highest, r.u32(8));
                    break;
                case select_object: {
                    const std::uint32_t handle = r.u32(8);
                    // The top bit marks a stock object and the low byte is its number: 0 to 5
                    // clear the brush, 6 to 8 the pen, 10 and up the font. 0x80000008, for
                    // example, leaves no recorded pen.
                    if (handle & 0x80000000) {
                        const std::uint32_t stock = handle & 0xFF;
                        if (stock <= 5) brush.reset();
                        if (stock >= 6 && stock <= 8) pen.reset();
                        if (stock >= 10) font.reset();
                        break;
                    }
                    ASSERT_TRUE(live.contains(handle)) << "handle " << handle << " selected unmade";
                    // Only three types of record enter live, so one that is neither pen nor brush
                    // is a font. The conditional below yields the variable itself, which is then
                    // assigned.
                    const std::uint32_t kind = live[handle].type;
                    (kind == create_pen ? pen : kind == create_brush ? brush : font) = live[handle];
                    break;
                }
                case delete_object:
                    ASSERT_TRUE(live.contains(r.u32(8))) << "handle " << r.u32(8) << " deleted unmade";
                    // A selected object has to give way to another, or to a stock one, before it
                    // is deleted.
                    for (const std::optional<Record>* selected : {&pen, &brush, &font}) {
                        EXPECT_FALSE(*selected && (*selected)->u32(8) == r.u32(8))
                            << "handle " << r.u32(8) << " deleted while selected";
                    }
                    live.erase(r.u32(8));
                    break;
                case set_text_colour: text_colour = r.u32(8); break;
                case set_background_mode: mode = r.u32(8); break;
                // A length of 0 for the region takes the clip away.
                case clip_region: clip = r.u32(8) == 0 ? std::nullopt : std::optional(r); break;
                case header:
                case end_of_file:
                case 19:  // fill mode
                case 22:  // text alignment
                case 25:  // background colour
                    break;
                // Any type not named above counts as a drawing. A new record that only sets state
                // needs a case of its own, or it will turn up among the drawings and upset tests
                // that count them.
                default: drawings.push_back({r, pen, brush, font, text_colour, mode, clip});
            }
        }
        EXPECT_THAT(live, IsEmpty()) << "objects left undeleted";
        handles = highest + 1;
    }
};

std::vector<int> header_bounds(const std::string& file) { return Playback(file).records.at(0).i32s(8, 4); }

class Metafile : public CommandTest {};

TEST_F(Metafile, ALineARectangleAndTextsBecomeTheirRecords) {
    const std::string file = metafile_bytes(QSize(200, 100), [](QPainter& p) {
        p.fillRect(QRect(0, 0, 200, 100), Qt::white);
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawLine(10, 10, 90, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        p.drawRect(QRect(20, 30, 40, 20));
        p.setPen(QColor(0, 128, 0));
        p.setFont(QFont("Serif", 12));
        p.drawText(QPointF(15, 80), QString::fromUtf16(u"Ab \u0109"));
        p.setFont(QFont("Serif", 8));
        p.drawText(QPointF(100, 80), "x");
        p.setFont(QFont("Serif", 12));
        p.drawText(QPointF(120, 80), "y");
    });
    const Playback play(file);
    ASSERT_GE(play.records.size(), 2u);
    const Record& head = play.records.front();
    EXPECT_EQ(head.type, header);
    EXPECT_EQ(head.u32(40), 0x464D4520u);
    EXPECT_EQ(head.u32(48), file.size());
    EXPECT_EQ(head.u32(52), play.records.size());
    EXPECT_EQ(head.u32(56) & 0xFFFF, play.handles);
    // Bounds in pixels, the frame in hundredths of a millimetre at 96 dots per inch, both with their far edges.
    EXPECT_THAT(head.i32s(8, 4), ElementsAre(0, 0, 199, 99));
    // 200 pixels are 200 * 2540 / 96 = 5291.67 and 100 are 2645.83, both cut down to whole
    // numbers.
    EXPECT_THAT(head.i32s(24, 4), ElementsAre(0, 0, 5291, 2645));
    EXPECT_EQ(play.records.back().type, end_of_file);

    const std::vector<Drawing> lines = play.of_type(polyline16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].record.u32(24), 2u);
    EXPECT_THAT(std::vector<int>({lines[0].record.i16(28), lines[0].record.i16(30), lines[0].record.i16(32),
                                  lines[0].record.i16(34)}),
                ElementsAre(10, 10, 90, 10));
    ASSERT_TRUE(lines[0].pen);
    // The pen's own fields follow the 12 bytes up to its handle and four more words, which puts
    // the width at 32 and the colour at 40.
    EXPECT_EQ(lines[0].pen->u32(12 + 4 * 4 + 4), 1u);          // width
    EXPECT_EQ(lines[0].pen->u32(12 + 4 * 4 + 12), 0x0000C8u);  // red as 0x00bbggrr

    const std::vector<Drawing> boxes = play.of_type(rectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_THAT(boxes[0].record.i32s(8, 4), ElementsAre(0, 0, 200, 100));
    EXPECT_EQ(boxes[0].brush->u32(16), 0xFFFFFFu);
    EXPECT_THAT(boxes[1].record.i32s(8, 4), ElementsAre(20, 30, 60, 50));
    // The line's red pen was selected before, so NoPen has to replace it or the box would get an
    // outline.
    EXPECT_FALSE(boxes[1].pen);
    ASSERT_TRUE(boxes[1].brush);
    EXPECT_EQ(boxes[1].brush->u32(12), 0u);  // solid
    EXPECT_EQ(boxes[1].brush->u32(16), 0xFF0000u);

    const std::vector<Drawing> texts = play.of_type(text);
    ASSERT_EQ(texts.size(), 3u);
    const Record& first = texts[0].record;
    EXPECT_THAT(first.i32s(36, 2), ElementsAre(15, 80));
    ASSERT_EQ(first.u32(44), 4u);
    // The string and the advances lie at offsets that the record itself gives, counted from its
    // start.
    EXPECT_EQ(first.utf16(first.u32(48), 4), u"Ab \u0109");
    int width = 0;
    for (int k = 0; k < 4; ++k) width += first.i32(first.u32(72) + 4 * k);
    EXPECT_GT(width, 20);
    EXPECT_EQ(texts[0].text_colour, 0x008000u);
    EXPECT_EQ(texts[0].background_mode, 1u);  // transparent
    // 12 and 8 points at 96 dots per inch, as the height of the characters themselves.
    std::vector<int> heights;
    for (const Drawing& t : texts) heights.push_back(t.font->i32(12));
    // 12 * 96 / 72 = 16, and 8 * 96 / 72 = 10.67, which rounds to 11.
    EXPECT_THAT(heights, ElementsAre(-16, -11, -16));
    // The s suffix keeps the closing zero in the expected string, so the name must end after its
    // fifth letter.
    EXPECT_EQ(texts[0].font->utf16(12 + 28, 6), u"Serif\0"s);
    // The first font is still held when it comes back.
    EXPECT_EQ(std::ranges::count(play.records, create_font, &Record::type), 2);
}

TEST_F(Metafile, AnOpaqueBackgroundIsAFilledBoxBeneathTheText) {
    const Playback play(metafile_bytes(QSize(100, 50), [](QPainter& p) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor(255, 255, 0));
        p.drawText(QPointF(10, 30), "Ann");
    }));
    ASSERT_EQ(play.drawings.size(), 2u);
    const Drawing& box = play.drawings[0];
    const Drawing& label = play.drawings[1];
    EXPECT_EQ(box.record.type, rectangle);
    EXPECT_EQ(box.brush->u32(16), 0x00FFFFu);
    EXPECT_EQ(label.record.type, text);
    // The background has its own box, so the text record must be transparent even though the
    // painter is opaque.
    EXPECT_EQ(label.background_mode, 1u);
    // The box spans the text from above its letters to below them.
    const std::vector<int> around = box.record.i32s(8, 4), letters = label.record.i32s(8, 4);
    EXPECT_EQ(around[0], 10);
    EXPECT_LT(around[1], 30);
    EXPECT_GT(around[3], 30);
    EXPECT_NEAR(around[2], letters[2], 1);
}

TEST_F(Metafile, TransformsAndClipsReachTheDeviceUnits) {
    const std::string file = metafile_bytes(QSize(300, 200), [](QPainter& p) {
        p.translate(100, 50);
        p.scale(2, 2);
        p.setClipRect(QRect(0, 0, 10, 10));
        // The clip stays where it was set.
        p.translate(5, 0);
        // The scale of 2 makes this pen 3 wide and turns the shift of 5 into 10, so the line runs
        // from 100 + 10 = 110 to 110 + 20 = 130.
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(0, 0), QPointF(10, 0));
        p.setClipping(false);
        p.resetTransform();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPainterPath path;
        path.addRect(10, 10, 20, 20);
        path.addRect(40, 10, 20, 20);
        p.drawPath(path);
        p.setPen(Qt::black);
        // 40000 does not fit in 16 signed bits, so this line needs the record with 32-bit points.
        p.drawLine(0, 5, 40000, 5);
        p.translate(50, 150);
        p.rotate(90);
        p.drawText(QPointF(0, 0), "up");
    });
    const Playback play(file);

    const std::vector<Drawing> clipped = play.of_type(polyline16);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_THAT(std::vector<int>({clipped[0].record.i16(28), clipped[0].record.i16(30), clipped[0].record.i16(32),
                                  clipped[0].record.i16(34)}),
                ElementsAre(110, 50, 130, 50));
    EXPECT_EQ(clipped[0].pen->u32(12 + 4 * 4 + 4), 3u);
    ASSERT_TRUE(clipped[0].clip);
    // One rectangle, whose far edges are left out.
    EXPECT_EQ(clipped[0].clip->u32(16 + 8), 1u);
    EXPECT_THAT(clipped[0].clip->i32s(16 + 32, 4), ElementsAre(100, 50, 120, 70));

    const std::vector<Drawing> paths = play.of_type(polypolygon16);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FALSE(paths[0].clip);
    const Record& polygons = paths[0].record;
    // One path of two rectangles gives two polygons; the count of all points comes before the
    // count for each.
    ASSERT_EQ(polygons.u32(24), 2u);
    const std::uint32_t first_count = polygons.u32(32);
    EXPECT_EQ(polygons.u32(28), first_count + polygons.u32(36));
    EXPECT_THAT(polygons.i32s(8, 4), ElementsAre(10, 10, 60, 30));

    const std::vector<Drawing> long_lines = play.of_type(polyline32);
    ASSERT_EQ(long_lines.size(), 1u);
    EXPECT_THAT(long_lines[0].record.i32s(28, 4), ElementsAre(0, 5, 40000, 5));

    const std::vector<Drawing> texts = play.of_type(text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0].record.i32s(36, 2), ElementsAre(50, 150));
    // Qt turns clockwise here, while the font counts tenths of a degree the other way, so 90
    // becomes 270.0.
    EXPECT_EQ(texts[0].font->i32(12 + 8), 2700);  // turned a quarter clockwise
}

TEST_F(Metafile, AnImageIsABitmapFromTheBottomRowUpOnWhite) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const Playback play(metafile_bytes(QSize(50, 50), [&](QPainter& p) { p.drawImage(QRect(10, 20, 8, 4), image); }));
    const std::vector<Drawing> bitmaps = play.of_type(stretch_bits);
    ASSERT_EQ(bitmaps.size(), 1u);
    const Record& r = bitmaps[0].record;
    EXPECT_THAT(r.i32s(24, 6), ElementsAre(10, 20, 0, 0, 2, 2));  // where, and the source's corner and size
    EXPECT_THAT(r.i32s(72, 2), ElementsAre(8, 4));
    const std::size_t bits = r.u32(56);
    // Four pixels of 4 bytes: the bitmap keeps its own 2 by 2 size, and stretching it to 8 by 4 is
    // left to the player.
    ASSERT_EQ(r.u32(60), 16u);
    EXPECT_EQ(r.i32(r.u32(48) + 8), 2);  // rows from the bottom up
    // Blue, green, red and a zero, the bottom row first; the transparent pixel is white.
    EXPECT_THAT(std::vector<std::uint32_t>({r.u32(bits), r.u32(bits + 4), r.u32(bits + 8), r.u32(bits + 12)}),
                ElementsAre(0x0000FFu, 0xFFFFFFu, 0xFF0000u, 0x00FF00u));
}

TEST_F(Metafile, ManyColoursKeepAFewObjectsAtATime) {
    const Playback play(metafile_bytes(QSize(100, 100), [](QPainter& p) {
        // The second round asks again for colours whose brushes may be gone by then, and they must
        // still come out right.
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 20; ++k) p.fillRect(QRect(k, k, 10, 10), QColor(k, 0, 255 - k));
        }
    }));
    const std::vector<Drawing> boxes = play.of_type(rectangle);
    ASSERT_EQ(boxes.size(), 40u);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const std::uint32_t shade = static_cast<std::uint32_t>(k % 20);
        EXPECT_EQ(boxes[k].brush->u32(16), shade | (255 - shade) << 16) << k;
    }
    // Twenty colours pass through at most nine handles and the reserved one, so brushes are
    // deleted on the way and their handles used again.
    EXPECT_LE(play.handles, 10u);
}

TEST_F(Metafile, BoundsHoldWhatWasDrawnWithinThePicture) {
    // With nothing drawn, the right and bottom edges are -1, before the left and top. A pen 3 wide
    // adds one pixel on each side of the line, so 10 to 50 becomes 9 to 51. The box would reach
    // 249 by 179 and is cut at 199 by 99.
    const struct {
        const char* what;
        Paint paint;
        std::vector<int> bounds;
    } cases[] = {
        {"nothing", [](QPainter&) {}, {0, 0, -1, -1}},
        {"a wide line",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 3));
             p.drawLine(10, 10, 50, 30);
         },
         {9, 9, 51, 31}},
        {"a box beyond the corner",
         [](QPainter& p) { p.fillRect(QRect(150, 80, 100, 100), Qt::red); },
         {150, 80, 199, 99}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(header_bounds(metafile_bytes(QSize(200, 100), c.paint)), c.bounds) << c.what;
}

TEST_F(Metafile, ASaveIsWholeOrNothing) {
    const Paint paint = [](QPainter& p) { p.drawLine(0, 0, 10, 10); };
    save_metafile("chart.emf", QSize(20, 20), paint);
    // This holds only while the same painting gives the same bytes each time, so nothing like a
    // time of saving may enter the file.
    EXPECT_EQ(read_file("chart.emf"), metafile_bytes(QSize(20, 20), paint));

    EXPECT_THROW(save_metafile("missing/chart.emf", QSize(20, 20), paint), Error);
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_THROW(save_metafile("empty.emf", QSize(0, 20), paint), Error);
    // Only the first file may be listed, so a failed save leaves neither an empty file nor a
    // temporary one. The test needs a working directory that holds nothing else.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) left.push_back(entry.path().filename());
    EXPECT_THAT(left, ElementsAre("chart.emf"));
}

}  // namespace metafile_reading
}  // namespace
}  // namespace kovalt::test
