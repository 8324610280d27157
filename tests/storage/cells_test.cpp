/*
 * Checks how cells change between the types on file and the types in memory, in both directions
 * and for both generations of rules. Two helpers carry most of the work: one writes raw bytes as a
 * dataset and loads them through ufile, the other saves a row through StagedDataset and returns
 * the bytes that reached the disk. Expected bytes are spelled out by hand, so a matching mistake
 * in reader and writer cannot cancel out. The later tests turn to seeking within a dataset and to
 * node lists with impossible entries.
 */
#include "base/values.h"
#include "platform/error.h"
#include "storage/staged_dataset.h"
#include "storage/ufile.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using enum datatype;
using enum Generation;
using std::int16_t, std::uint8_t;
using testing::ElementsAre;
using Cells = Sandbox;

// The bytes become a dataset of one row, nc columns and one matrix, so row 1 is the whole content.
// The older generation applies unless a test asks for the newer.
template <class T>
std::vector<T> loaded(datatype dt, const std::string& bytes, int nc, Generation generation = older) {
    write_raw_dataset("d", dt, 1, nc, 1, bytes);
    return ufile("d", generation).loadrow<T>(1);
}

// The bytes can be read back only after commit, which also supplies the column count that
// savetyped is not given.
template <class T>
std::string saved(const std::vector<T>& row, datatype dt, Generation generation = older) {
    StagedDataset dataset("d", dt, generation);
    dataset.savetyped<T>(row);
    dataset.commit({.columns = {static_cast<int>(row.size())}});
    return read_bytes("d.##d");
}

std::string padded(std::string bytes, std::size_t size) { return bytes.resize(size), bytes; }

TEST_F(Cells, EveryStoredTypeIsReadAndWrittenByteForByte) {
    // The ones stand in columns 2 and 9, so that a set needs a bit in its second byte: column 2 is
    // bit 2 of byte 0 (value 4) and column 9 is bit 1 of byte 1 (value 2). The node list holds the
    // count 2 and then the columns 2 and 9.
    const std::vector<double> row{0, 1, 0, 0, 0, 0, 0, 0, 1};
    const auto cells = [](const std::string& zero, const std::string& one) {
        return zero + one + zero + zero + zero + zero + zero + zero + one;
    };
    const std::map<datatype, std::string> files{
        {bytedt, cells("\0"s, "\1")},
        {smallintdt, cells("\0\0"s, "\1\0"s)},
        {integerdt, cells("\0\0\0\0"s, "\1\0\0\0"s)},
        {singledt, cells("\0\0\0\0"s, "\0\0\x80\x3F"s)},
        {doubledt, cells(std::string(8, '\0'), "\0\0\0\0\0\0\xF0\x3F"s)},
        {extendeddt, cells(std::string(10, '\0'), "\0\0\0\0\0\0\0\x80\xFF\x3F"s)},
        {nodelistdt, "\2\0\0\0\2\0\0\0\x09\0\0\0"s},
        {setdt, padded("\4\2", 32)},
    };
    for (const auto& [dt, bytes] : files) {
        SCOPED_TRACE(static_cast<int>(dt));
        EXPECT_EQ(loaded<double>(dt, bytes, 9), row);
        EXPECT_EQ(saved(row, dt), bytes);
    }
    // A boolean byte other than 0 loads as 1, here also 0xFF.
    EXPECT_THAT(loaded<float>(booleandt, "\0\1\xFF"s, 3, newer), ElementsAre(0, 1, 1));
    // A label cell is a length byte and its text, filled up to 256 bytes. The literal is split
    // after \x0A because a hex escape would otherwise take in the digit 2 that follows.
    EXPECT_EQ(saved<float>({2.5, missing}, labeldt), padded("\x0A"
                                                            "2.50000000",
                                                            256) +
                                                         padded("\2NA", 256));
    // The two refusals depend on the generation: the newer one does not load sets, and the older
    // one does not save booleans.
    EXPECT_THROW(loaded<float>(setdt, files.at(setdt), 9, newer), FileError);
    EXPECT_THROW(saved(row, booleandt), FileError);
}

TEST_F(Cells, ExtendedPrecisionKeepsEveryDoubleThatACellHolds) {
    EXPECT_EQ(saved<double>({-2.5}, extendeddt), "\0\0\0\0\0\0\0\xA0\x00\xC0"s);
    // 5e-324 is the smallest positive double, and the two values of 3.4e38 lie just inside the
    // single range, so none of them may turn into missing on the way.
    const std::vector<double> values{0.1, -3.4e38, 5e-324, missing, 3.4e38};
    EXPECT_EQ(loaded<double>(extendeddt, saved(values, extendeddt), 5), values);
    EXPECT_TRUE(std::isnan(loaded<double>(extendeddt, saved<double>({NAN}, extendeddt), 1)[0]));
}

// A cell holds a number of the single range or the missing code, so whatever lies beyond that range, infinities
// included, loads and saves as missing, whichever types the file and the memory have.
TEST_F(Cells, NumbersBeyondTheSingleRangeAreMissing) {
    constexpr double largest = 3.4028234663852886e38;  // the largest single
    const std::vector<double> reals{
        1e300, -1e300, 1.7976931348623157e308, -1.7976931348623157e308, INFINITY, -INFINITY, largest, -largest,
        3e38,  -2.5};
    const std::vector<double> held{missing, missing, missing, missing, missing, missing, largest, -largest, 3e38, -2.5};
    const std::vector<float> held_single(held.begin(), held.end());
    for (const datatype dt : {doubledt, extendeddt}) {
        SCOPED_TRACE(static_cast<int>(dt));
        // The doubles go to disk as they are, so there the loading has to find the values out of
        // range. The extended file comes from saved, which has already replaced them.
        const std::string file = dt == doubledt ? stored(reals) : saved(reals, extendeddt);
        EXPECT_EQ(loaded<float>(dt, file, 10, newer), held_single);
        EXPECT_EQ(loaded<double>(dt, file, 10, newer), held);
        EXPECT_THAT(loaded<int>(dt, file, 10, newer), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, -2));
        EXPECT_EQ(loaded<double>(dt, saved(reals, dt), 10, newer), held);
    }
    EXPECT_EQ(saved(reals, singledt), stored(held_single));
    const std::vector<float> overflows{INFINITY, -INFINITY, 2};
    // Missing is stored as 1e38f in a single cell, which lies within the range itself; that is why
    // 3e38 above stays a number.
    EXPECT_EQ(saved(overflows, singledt), stored({1e38f, 1e38f, 2.f}));
    EXPECT_EQ(saved(overflows, labeldt), padded("\2NA", 256) + padded("\2NA", 256) +
                                             padded("\x0A"
                                                    "2.00000000",
                                                    256));
    // Not-a-number is no number beyond the range: it stays what it is.
    EXPECT_TRUE(std::isnan(loaded<float>(doubledt, stored<double>({NAN}), 1)[0]));
    EXPECT_TRUE(std::isnan(loaded<float>(singledt, saved<float>({NAN}, singledt), 1)[0]));
}

TEST_F(Cells, TheGenerationsLoadRealsIntoIntegersDifferently) {
    const std::string reals = stored<float>({300, 255, 0.3f, 1e-8f, -5, 1e38f, 2.5, 3.5, 32767, -32768, 3e9f, -3e9f});
    // The older rules turn 0.3 into 1 but 1e-8 into 0, send negatives and missing to 0, and round
    // halves to the even neighbour (2.5 to 2, 3.5 to 4). What exceeds a byte becomes 254, one
    // below the limit, while 255 itself is kept.
    EXPECT_THAT(loaded<uint8_t>(singledt, reals, 12), ElementsAre(254, 255, 1, 0, 0, 0, 2, 4, 254, 0, 254, 0));
    EXPECT_THAT(loaded<int16_t>(singledt, reals, 12),
                ElementsAre(300, 255, 1, 0, 0, 0, 2, 4, 32766, -32767, 32766, -32767));
    EXPECT_THAT(loaded<int>(singledt, reals, 12),
                ElementsAre(300, 255, 1, 0, 0, 0, 2, 4, 32767, 0, 2147483646, -2147483647));
    // Only the first ten values are used, which leaves out the two of 3e9 that no int can hold.
    // The newer rules keep -5 and round 0.3 to 0.
    EXPECT_THAT(loaded<int>(singledt, reals.substr(0, 10 * 4), 10, newer),
                ElementsAre(300, 255, 0, 0, -5, 0, 2, 4, 32767, -32768));

    const std::string extended = saved<double>({300, 32767, -32768}, extendeddt);
    // From extended cells the limit itself is the result, 255 where single cells gave 254.
    EXPECT_THAT(loaded<uint8_t>(extendeddt, extended, 3), ElementsAre(255, 255, 0));
    EXPECT_THAT(loaded<int16_t>(extendeddt, extended, 3), ElementsAre(300, 32767, 0));
    // Between integer types the value wraps round: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_THAT(loaded<uint8_t>(smallintdt, stored<int16_t>({300, -1}), 2), ElementsAre(44, 255));
}

TEST_F(Cells, TheGenerationsSaveRealsAsIntegersDifferently) {
    const std::vector<float> reals{1.6f, 300, 70000, -1, missing};
    EXPECT_EQ(saved(reals, bytedt), stored<uint8_t>({2, 0, 0, 255, 0}));
    // The newer rules keep the low byte, 70000 - 273 * 256 = 112, where the older ones store 0 for
    // a value too large.
    EXPECT_EQ(saved(reals, bytedt, newer), stored<uint8_t>({2, 44, 112, 255, 0}));
    EXPECT_EQ(saved(reals, smallintdt), stored<int16_t>({2, 300, 0, -1, 0}));
    // Only the positive cells count as ties: columns 1 to 3 are listed, while -1 and missing are
    // left out.
    EXPECT_EQ(saved(reals, nodelistdt, newer), stored({3, 1, 2, 3}));
    EXPECT_EQ(saved<int>({7, missing_integer}, singledt, newer), stored({7.f, 1e38f}));
}

TEST_F(Cells, SeeksFindTheSameCellsInFixedAndVaryingRows) {
    write_raw_dataset("fixed", bytedt, 2, 3, 2, stored<uint8_t>({1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0}));
    // Each row is a count followed by its columns, in no particular order: 2, 3, 1 is the row 1 0
    // 1, and a lone 0 is an empty row. Rows differ in length, so a seek cannot multiply by a fixed
    // row size.
    write_raw_dataset("lists", nodelistdt, 2, 3, 2, stored({2, 3, 1, 2, 2, 3, 0, 1, 1}));
    for (const char* name : {"fixed", "lists"}) {
        ufile f(name);
        std::vector<int> second(6);
        f.seekmatrix(2);
        f.loadtyped<int>(second);
        EXPECT_THAT(second, ElementsAre(0, 0, 0, 1, 0, 0));
        // Matrix 2 was the last, so a further sequential load fails. The loads by row number that
        // follow still work after that failure.
        EXPECT_THROW(f.loadtyped<int>(second), FileError);
        EXPECT_THAT(f.loadrow<int>(2), ElementsAre(0, 1, 1));
        std::vector<int> start(2, 9), more(5, 9);
        f.loadrowstart<int>(2, start);
        // The span is longer than the row, and the cells past its third column keep their 9.
        f.loadrowstart<int>(1, more);
        EXPECT_THAT(start, ElementsAre(0, 1));
        EXPECT_THAT(more, ElementsAre(1, 0, 1, 9, 9));
        EXPECT_THAT(f.loadcol<float>(1), ElementsAre(1, 0));
        EXPECT_THAT(f.loaddiag<double>(), ElementsAre(1, 1));
        EXPECT_THROW(f.loadcol<int>(4), Error);
        EXPECT_THROW(f.seekmatrix(3), Error);
    }
}

TEST_F(Cells, DamagedNodeListsNeverWriteOutsideTheRow) {
    // In the older generation the entries 0 and 9 lie outside columns 1 to 2 and are skipped. The
    // newer one refuses such an entry, as well as a negative count or one larger than the data.
    EXPECT_THAT(loaded<int>(nodelistdt, stored({3, 0, 2, 9}), 2), ElementsAre(0, 1));
    for (const std::string& row : {stored({1, 9}), stored({-1, 1}), stored({2'000'000'000, 1})})
        EXPECT_THROW(loaded<int>(nodelistdt, row, 2, newer), FileError);
}

}  // namespace
}  // namespace kovalt::test
