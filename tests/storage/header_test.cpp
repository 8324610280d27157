/*
 * Checks the dataset header in the five versions 4010, 4020, 5000, 6000 and 6404, by comparing it
 * with bytes composed by hand and by encoding and reading back. The version written results from
 * the requested format, the settings, the labels and the sizes, and several tests change the
 * settings between two encodings to separate these influences. Further tests feed ufile truncated,
 * random and oversized headers, which must be refused with a message that names the file. The last
 * ones compare the announced cells with the length of the data file: too few bytes are an error,
 * too many only a warning.
 */
#include "storage/header.h"

#include <random>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "storage/ufile.h"
#include "support/address_space_cap.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
using Texts = std::vector<std::string>;
using Header = Sandbox;

// The stamp is five 16-bit words: year of the century, month, day, day of the week and the type of
// the labels. The expected bytes contain the current date because the writers put it there too.
std::string today(std::uint16_t labtype) {
    const LocalTime now = local_time();
    const auto word = [](int x) { return static_cast<std::uint16_t>(x); };
    return stored({word(now.year % 100), word(now.month), word(now.day), word(now.day_of_week), labtype});
}

// Fills a label up to its fixed width with zero bytes; a longer text would be cut.
std::string slot(std::string text, std::size_t size) { return text.resize(size), text; }

DatasetHeader read(const std::string& bytes) {
    write_bytes("h.##h", bytes);
    InputFile file("h.##h");
    return read_header(file);
}

// The version is taken from the bytes by reading them back, not from what was requested.
int version_written(const DatasetHeader& header, const HeaderFormat& format = {}) {
    return read(encode_header(header, format)).version;
}

/// Two labelled columns and three unlabelled rows of single cells, titled "Café".
std::map<int, std::string> headers_by_hand() {
    // After the datatype byte come the number of dimensions, then columns before rows, the title
    // behind a length byte, and one flag per dimension that tells whether labels follow. Here the
    // columns have labels (1) and the rows have none (0).
    const std::string narrow = "\7\2\0\2\0\3\0\4Caf\xE9\1\0"s;
    // The count before each label is in bytes, not characters: the three letters of Zoë take 6.
    const std::string utf16 = "\6\0Z\0o\0\xEB\0\2\0\xAC\x20"s;
    // Versions 4010 and 4020 keep labels in slots of 10 and 20 bytes, 5000 puts a 16-bit count
    // before each, and 6000 changes the text to UTF-16. 6404 keeps those labels but widens the
    // sizes to 32 bits; the number of dimensions stays at 16. The dated versions before 6404 share
    // one marker, and the label type 1, 2 or 3 in the stamp tells them apart.
    return {
        {4010, narrow + slot("\3Zo\xEB", 10) + slot("\1\x80", 10)},
        {4020, "\5DATE:" + today(1) + narrow + slot("\3Zo\xEB", 20) + slot("\1\x80", 20)},
        {5000, "\5DATE:" + today(2) + narrow + "\3\0Zo\xEB\1\0\x80"s},
        {6000, "\5DATE:" + today(3) + narrow + utf16},
        {6404, "\5V6404" + today(3) + "\7\2\0\2\0\0\0\3\0\0\0\4Caf\xE9\1\0"s + utf16},
    };
}

TEST_F(Header, EveryVersionIsReadAndWrittenByteForByte) {
    for (const auto& [version, bytes] : headers_by_hand()) {
        SCOPED_TRACE(version);
        const DatasetHeader header = read(bytes);
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(std::tuple(header.dt, header.nr(), header.nc(), header.nm()),
                  std::tuple(datatype::singledt, 3, 2, 1));
        EXPECT_EQ(header.title, "Café");
        EXPECT_EQ(header.columns.labels, (Texts{"Zoë", "€"}));
        EXPECT_TRUE(header.rows.labels.empty());
        // The format passed next is empty, so this setting alone decides the version written.
        settings.FileVersion = version;
        EXPECT_EQ(encode_header(header, {}), bytes);
    }
}

TEST_F(Header, TheOlderWritersChooseTheirVersionByLabels) {
    const std::map<int, std::string> by_hand = headers_by_hand();
    const DatasetHeader header = read(by_hand.at(6000));
    EXPECT_EQ(encode_header(header, {HeaderStyle::older}), by_hand.at(6000));
    // The labels Zoë and € both have a one-byte form, so this style can use version 5000.
    EXPECT_EQ(encode_header(header, {HeaderStyle::tkv5dataset}), by_hand.at(5000));
    // Without Unicode labels the older style also falls back from 6000 to 5000.
    settings.UnicodeLabels = false;
    EXPECT_EQ(encode_header(header, {HeaderStyle::older}), by_hand.at(5000));
}

TEST_F(Header, ThreeWayHeadersWithRowAndMatrixLabelsAreByteForByte) {
    // Byte cells, 2 columns, 3 labelled rows and 2 labelled matrices, no title.
    const std::string sizes16 = "\1\3\0\2\0\3\0\2\0\0\0\1\1"s;
    // Columns, rows and matrices take four bytes each here. The empty title and the three flags
    // (no column labels, then row and matrix labels) are the same as in the 16-bit form.
    const std::string sizes32 = "\1\3\0\2\0\0\0\3\0\0\0\2\0\0\0\0\0\1\1"s;
    // The count is that of the bytes, so UTF-16 text is passed in as bytes already.
    const auto counted16 = [](std::string_view text) {
        return stored<std::int16_t>({std::int16_t(text.size())}) + std::string(text);
    };
    // The third row has an empty label. It still takes its count of 0, or the labels after it
    // would be read from the wrong place.
    const std::string rows16 = counted16("a\0"s) + counted16("b\0\xE9\0"s) + counted16(""),
                      levels16 = counted16("t\0\x31\0"s) + counted16("t\0\x32\0"s);
    const std::map<int, std::string> bytes{
        {4010, sizes16 + slot("\1a", 10) + slot("\2b\xE9", 10) + slot("", 10) + slot("\2t1", 10) + slot("\2t2", 10)},
        {5000, "\5DATE:" + today(2) + sizes16 + "\1\0a\2\0b\xE9\0\0\2\0t1\2\0t2"s},
        {6000, "\5DATE:" + today(3) + sizes16 + rows16 + levels16},
        {6404, "\5V6404" + today(3) + sizes32 + rows16 + levels16},
    };
    for (const auto& [version, expected] : bytes) {
        SCOPED_TRACE(version);
        const DatasetHeader header = read(expected);
        EXPECT_EQ(std::tuple(header.dt, header.nr(), header.nc(), header.nm()), std::tuple(datatype::bytedt, 3, 2, 2));
        EXPECT_EQ(header.rows.labels, (Texts{"a", "bé", ""}));
        EXPECT_EQ(header.matrices.labels, (Texts{"t1", "t2"}));
        EXPECT_TRUE(header.columns.labels.empty());
        // The version comes through the format here, while the two-way test sets it in the
        // settings.
        EXPECT_EQ(encode_header(header, {.version = version}), expected);
    }
}

TEST_F(Header, ReadsWhatNoWriterOfOursProduces) {
    // A dated 4010 header in lower case, with no matrices, a labelled fourth dimension and an overlong length byte.
    const DatasetHeader header =
        read("\5date:" + today(0) + "\1\4\0\1\0\1\0\0\0\1\0\0\0\1\0\1"s + "\x40" + "123456789" + slot("\1x", 10));
    EXPECT_EQ(header.version, 4010);
    // The header says 0 matrices, which is read as one.
    EXPECT_EQ(header.nm(), 1);
    // The length byte says 64, but a slot of 10 bytes has room for 9 characters. The reader must
    // stop there, or it would take in the label of the fourth dimension.
    EXPECT_EQ(header.rows.labels, Texts{"123456789"});
}

TEST_F(Header, LabelsAreFittedToTheVersion) {
    const DatasetHeader header{.columns = {1, {"a\tlabel of Ω and some length"}}, .matrices = {1, {"only"}}};
    const auto label = [&](const HeaderFormat& format) {
        return read(encode_header(header, format)).columns.labels[0];
    };
    // The narrow versions drop the tab and then cut: 9 characters fit beside the length byte of a
    // 10-byte slot, and 19 in a slot of 20. Ω has no one-byte form and becomes a question mark.
    EXPECT_EQ(label({.version = 4010}), "alabel of");
    EXPECT_EQ(label({.version = 4020}), "alabel of ? and som");
    EXPECT_EQ(label({.version = 5000}), "alabel of ? and some length");
    // UTF-16 labels keep both the tab and the Ω.
    EXPECT_EQ(label({HeaderStyle::older}), "a\tlabel of Ω and some length");
    // A label on a single matrix must not get lost just because the data are two-way.
    EXPECT_EQ(read(encode_header(header, {})).matrices.labels, Texts{"only"});
}

TEST_F(Header, PlainLabelsAreCutToTheVersionToo) {
    const DatasetHeader header{.columns = {2, {std::string(40000, 'x'), "short"}}};
    // 16383 units of UTF-16 are 32766 bytes, the most whole units that a signed 16-bit count can
    // state; one more would make 32768.
    const std::map<int, std::size_t> longest{{4010, 9}, {4020, 19}, {5000, 255}, {6000, 16383}, {6404, 16383}};
    for (const auto& [version, length] : longest) {
        SCOPED_TRACE(version);
        // The second label shows that the count written matches the text as cut, since a wrong
        // count would shift all that follows.
        EXPECT_EQ(read(encode_header(header, {.version = version})).columns.labels,
                  (Texts{std::string(length, 'x'), "short"}));
    }
}

TEST_F(Header, AWideLabelIsCutAfterItsLastWholeCharacter) {
    // 16,383 units of UTF-16 hold 8,191 characters of two units and half of another, which is left out.
    const std::string emoji = "\U0001F600", e_acute = "\u00e9";
    // In the second case the letter takes one unit and 8191 pairs take 16382, which fills the
    // limit exactly. In the third, one unit is left and the pair does not fit. The accented letter
    // is two bytes in UTF-8 but one unit here, so a limit counted in UTF-8 bytes would cut the
    // last case too early.
    const std::pair<std::string, std::string> cases[] = {
        {RepeatStr(emoji, 9000), RepeatStr(emoji, 8191)},
        {"a" + RepeatStr(emoji, 9000), "a" + RepeatStr(emoji, 8191)},
        {RepeatStr(e_acute, 16382) + emoji, RepeatStr(e_acute, 16382)},
        {RepeatStr(e_acute, 20000), RepeatStr(e_acute, 16383)},
    };
    for (const auto& [label, kept] : cases) {
        SCOPED_TRACE(label.substr(0, 8));
        const DatasetHeader header{.columns = {1, {label}}};
        for (const int version : {6000, 6404}) {
            EXPECT_EQ(read(encode_header(header, {.version = version})).columns.labels, Texts{kept}) << version;
        }
    }
}

TEST_F(Header, RowLabelsGivenOneAtATimeMakeTheSameBytes) {
    DatasetHeader header{.columns = {2, {"from", "to"}},
                         .rows = {4, {"plain", "tab\tbed", "Ω and €", std::string(20000, 'y')}},
                         .matrices = {2, {"first", "2nd\t"}},
                         .title = "Ties"};
    // The order is fixed: head, then the row labels in their sequence, then tail, which follows
    // the rows because matrix labels are stored after them.
    const auto streamed = [](const DatasetHeader& whole, const HeaderFormat& format) {
        const HeaderEncoder encoder(whole, format);
        std::string bytes = encoder.head();
        for (const std::string& label : whole.rows.labels) encoder.append_row_label(bytes, label);
        return bytes + encoder.tail();
    };
    for (const HeaderFormat format :
         {HeaderFormat{.version = 4010}, HeaderFormat{.version = 4020}, HeaderFormat{.version = 5000}, HeaderFormat{},
          HeaderFormat{HeaderStyle::older}, HeaderFormat{.version = 6404}}) {
        SCOPED_TRACE(format.version.value_or(0));
        EXPECT_EQ(streamed(header, format), encode_header(header, format));
        // With no rows at all, head and tail alone must make up the whole header.
        EXPECT_EQ(streamed(DatasetHeader{.rows = {0}}, format), encode_header(DatasetHeader{.rows = {0}}, format));
    }
    // 40000 rows exceed a signed 16-bit size, so this covers the wide sizes as well.
    header.rows.size = 40000;
    header.rows.labels.assign(40000, "wide");
    EXPECT_EQ(streamed(header, {}), encode_header(header, {}));
    // This style picks 5000 or 6000 by the characters in the labels, and the encoder that takes
    // row labels one by one refuses it.
    EXPECT_THROW(HeaderEncoder(header, {HeaderStyle::tkv5dataset}), std::logic_error);
}

TEST_F(Header, StopIsHeardAmongMillionsOfLabels) {
    // The labels of each side, before the rows, among them and after them.
    for (DatasetHeader::Side DatasetHeader::*side :
         {&DatasetHeader::columns, &DatasetHeader::rows, &DatasetHeader::matrices}) {
        DatasetHeader header{.columns = {1}, .rows = {1}, .matrices = {1}};
        DatasetHeader::Side& labelled = header.*side;
        labelled.size = 100000;
        labelled.labels.assign(100000, "node");
        // The header is first encoded in full, before the wait begins. The size shows that the
        // labels really are written: at least the four letters of each, so more than 400000 bytes.
        const std::size_t bytes = encode_header(header, {}).size();
        const Waiting waiting("Calculating ...");
        seen.presses_stop = true;
        EXPECT_THROW((void)encode_header(header, {}), Stopped);
        EXPECT_GT(bytes, 100000u * 4);
    }
}

TEST_F(Header, VersionFollowsStyleSettingsAndSize) {
    const auto with_rows = [](int nr) { return DatasetHeader{.rows = {nr}}; };
    // 32767 is the largest signed 16-bit number, so the requested 4020 can still hold it.
    EXPECT_EQ(version_written(with_rows(32767), {.version = 4020}), 4020);
    EXPECT_EQ(version_written(with_rows(2), {HeaderStyle::older}), 6000);
    EXPECT_EQ(version_written({.rows = {1, {"Zoë"}}}, {HeaderStyle::tkv5dataset}), 5000);
    // Ω does not fit the one-byte labels of 5000, so this style moves up to 6000 instead of losing
    // the letter.
    EXPECT_EQ(version_written({.rows = {1, {"Ω"}}}, {HeaderStyle::tkv5dataset}), 6000);
    // One row more than 16 bits allow overrides the requested 5000 in all three styles, and the
    // count survives.
    for (const HeaderStyle style : {HeaderStyle::newer, HeaderStyle::older, HeaderStyle::tkv5dataset})
        EXPECT_EQ(read(encode_header(with_rows(32768), {style, 5000})).nr(), 32768);

    settings.UnicodeLabels = false;
    EXPECT_EQ(version_written(with_rows(2), {HeaderStyle::older}), 5000);
    // Under this method the requested 4020 is not followed, and the step to 6404 comes at 32767
    // rows, a size that the 16-bit versions could still store.
    settings.FileVersionMethod = 1;
    EXPECT_EQ(version_written(with_rows(32766), {.version = 4020}), 6000);
    EXPECT_EQ(version_written(with_rows(32767)), 6404);
}

// Opening the dataset must fail with a message that names one of its files and contains the
// phrase. The empty default matches any text, so then only the file name counts.
void expect_refused(const std::string& phrase = "") {
    EXPECT_THAT([] { ufile("bad"); }, ThrowsMessage<FileError>(AllOf(HasSubstr("bad.##"), HasSubstr(phrase))));
}

TEST_F(Header, EveryTruncationAndRandomBytesAreRefusedByName) {
    // These are exactly the 3 x 2 cells of 4 bytes that the complete headers announce, so a
    // refusal must come from the header.
    write_bytes("bad.##d", std::string(24, '\0'));
    // The fixed seed repeats the same bytes in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const AddressSpaceCap cap;
    for (const auto& [version, bytes] : headers_by_hand()) {
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(fmt::format("version {}, {} bytes", version, length));
            write_bytes("bad.##h", bytes.substr(0, length));
            expect_refused();

            std::string noise(300, '\0');
            // The reference lets the generator advance from round to round; a copy would start
            // again and give the same noise each time.
            std::ranges::generate(noise, std::ref(random));
            // Up to two genuine bytes stay in front of the noise, so that some rounds get past the
            // start of a header before the nonsense begins.
            write_bytes("bad.##h", bytes.substr(0, std::min<std::size_t>(length, 2)) + noise);
            expect_refused();
        }
    }
}

TEST_F(Header, SizesAreCheckedAgainstTheFilesBeforeAnythingIsAllocated) {
    constexpr int huge = 2'000'000'000;
    using enum datatype;
    // The first case needs 2 x 2 x 2 x 4 = 32 bytes and finds 31. Three times huge multiplies to
    // 8e27 cells, far beyond 64 bits, so a product that wrapped round could look small enough.
    // With 0 columns the product is 0, and the header is refused all the same.
    const std::vector<std::tuple<datatype, int, int, int, std::string>> cases{
        {singledt, 2, 2, 2, "too short"},          {singledt, huge, 1, 1, "too short"},
        {doubledt, huge, huge, huge, "too short"}, {singledt, huge, 0, 1, "too short"},
        {nodelistdt, 1, huge, 1, "too short"},     {singledt, -1, 1, 1, "Problems reading data dimensions"},
        {compdt, 1, 1, 1, "Illegal datatype"},
    };
    for (const auto& [dt, nr, nc, nm, phrase] : cases) {
        write_raw_dataset("bad", dt, nr, nc, nm, std::string(31, '\0'));
        const AddressSpaceCap cap;
        expect_refused(phrase);
    }
    // Two billion row labels are announced and one is present, so the label count has to be
    // doubted before room is made for it.
    write_bytes("bad.##h", "\5V6404" + today(3) + "\7\2\0"s + stored({1, huge}) + "\0\0\1\2\0a\0"s);
    expect_refused();
    write_bytes("bad.##h", "\5V7000" + today(3));
    expect_refused(") . Was it created by a later version of KOVALT?");

    // The header is complete here and only its data file is gone, so the message must name the
    // .##d file.
    write_raw_dataset("bad", singledt, 1, 1, 1, stored({1.f}));
    std::filesystem::remove("bad.##d");
    expect_refused("ERROR: Unable to open file bad.##d for INPUT.");
}

TEST_F(Header, DataBeyondTheAnnouncedCellsAreLeftUnreadWithAWarningThatNamesTheFile) {
    using enum datatype;
    // The bytes of 2 x 3 x 2 cells, or of the 4 rows of a set file.
    const std::vector<std::pair<datatype, int>> cases{{bytedt, 12},        {smallintdt, 24}, {integerdt, 48},
                                                      {singledt, 48},      {doubledt, 96},   {extendeddt, 120},
                                                      {labeldt, 12 * 256}, {setdt, 4 * 32}};
    const std::string warning =
        "The data file bad.##d holds more than the 2 x 3 x 2 cells that bad.##h announces; only those are read.";
    for (const auto& [dt, bytes] : cases) {
        SCOPED_TRACE(static_cast<int>(dt));
        // The messages gather over the rounds, so each type starts with an empty list.
        seen.messages.clear();
        write_raw_dataset("bad", dt, 2, 3, 2, std::string(bytes, '\0'));
        EXPECT_NO_THROW(ufile("bad"));
        EXPECT_THAT(seen.messages, IsEmpty());

        write_raw_dataset("bad", dt, 2, 3, 2, std::string(bytes + 1, '\0'));
        EXPECT_EQ(ufile("bad").header().nm(), 2);
        // With the notice withheld the surplus is still accepted but adds no message, so the list
        // below holds just the one from the opening before.
        EXPECT_NO_THROW(ufile("bad", Generation::newer, SurplusNotice::withheld));
        EXPECT_THAT(seen.messages, ElementsAre(warning));

        // In a single file the cells follow the header directly, so the surplus is what remains
        // after both, and the message gives the same name twice.
        write_bytes("one.kov", read_bytes("bad.##h") + std::string(bytes, '\0') + "x");
        EXPECT_NO_THROW(ufile("one.kov"));
        EXPECT_THAT(seen.messages.back(), HasSubstr("one.kov holds more than the 2 x 3 x 2 cells that one.kov"));

        // One byte too few is an error, while one too many was only a warning.
        write_raw_dataset("bad", dt, 2, 3, 2, std::string(bytes - 1, '\0'));
        expect_refused("The data file bad.##d is too short for the 2 x 3 x 2 cells that bad.##h announces.");
    }
    // Rows of node lists vary in length, so their header cannot announce the size: four empty rows, then a fifth.
    seen.messages.clear();
    write_raw_dataset("lists", nodelistdt, 2, 3, 2, std::string(5 * 4, '\0'));
    EXPECT_NO_THROW(ufile("lists"));
    EXPECT_THAT(seen.messages, IsEmpty());
}

TEST_F(Header, OnlyTheAnnouncedCellsOfALongerDataFileAreRead) {
    write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
    // The data file holds more cells than the header announces. Both the sequential load and the
    // load by column must keep to the announced 2 x 3.
    ufile file("fewer");
    std::vector<float> cells(6);
    file.loadtyped<float>(cells);
    EXPECT_THAT(cells, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(file.loadcol<float>(3), ElementsAre(3, 6));
    float beyond = 0;
    // Cells do follow on disk, but the read position is at the end of the only announced matrix,
    // so even a single further cell is refused.
    EXPECT_THAT([&] { file.loadtyped(std::span(&beyond, 1)); },
                ThrowsMessage<FileError>(HasSubstr("fewer.##d has no more matrices")));
}

}  // namespace
}  // namespace kovalt::test
