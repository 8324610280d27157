/*
 * Checks the filter that parses a condition once and then tests records against it. A RowFilter
 * gets the expression and the list of fields, and reads a record through the FilterRecord
 * interface by field index. The first test runs conditions over three people, one of them with a
 * missing age; the second expects the constructor itself to throw an Error with the reason.
 */
#include "datasetops/filter/row_filter.h"

#include <gmock/gmock.h>

#include "base/values.h"
#include "platform/error.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

// The position in this list is the index that Person::number receives, so 2 has to stay the age.
// Names match whatever their case, and one with a space goes in brackets.
const FilterField fields[] = {{"ID", FieldType::integer},
                              {"ROWLABEL", FieldType::text},
                              {"age", FieldType::single},
                              {"home town", FieldType::single}};

class Person final : public FilterRecord {
public:
    Person(int id, std::string name, double age) : id_(id), name_(std::move(name)), age_(age) {}
    double number(int field) const override { return field == 0 ? id_ : field == 2 ? age_ : 3; }
    std::string_view text(int) const override { return name_; }

private:
    int id_;
    std::string name_;
    double age_;
};

TEST(RowFilter, EvaluatesComparisonsConnectivesAndPatterns) {
    // The age of bob is a float widened to double, which differs from the double 0.1, so a single
    // field must be compared in single precision for age = 0.1 to hold.
    const Person ann(1, "Ann", 41), bob(2, "Bob", 0.1f), cy(3, "Ólafur's", missing);
    // A comparison with a missing age is unknown, NOT leaves it unknown, and an unknown result
    // does not pass. For cy, unknown AND false is false, so its negation passes, while unknown OR
    // false stays unknown and fails. In LIKE, _ stands for one character, here the Ó of two bytes,
    // and a doubled quote is one quote.
    const std::tuple<std::string, bool, bool, bool> cases[] = {
        {"age > 40", true, false, false},
        {"AGE <= 40", false, true, false},
        {"age = 0.1", false, true, false},
        {"NOT age > 40", false, true, false},
        {"age <> 41 OR id = 3", false, true, true},
        {"not (Age > 40 and ID = 1)", false, true, true},
        {"not (Age > 40 or ID = 1)", false, true, false},
        {"ID >= 2 AND (rowlabel = 'Bob' OR age > 40)", false, true, false},
        {"rowlabel LIKE 'A%'", true, false, false},
        {"rowlabel like '_ob'", false, true, false},
        {"rowlabel LIKE '_lafur''s'", false, false, true},
        {"rowlabel = \"Ann\"", true, false, false},
        {"[home town] = 3 AND id < -1e0 OR id = 1", true, false, false},
    };
    for (const auto& [expression, passes_ann, passes_bob, passes_cy] : cases) {
        const RowFilter filter(expression, fields);
        EXPECT_EQ(filter.passes(ann), passes_ann) << expression;
        EXPECT_EQ(filter.passes(bob), passes_bob) << expression;
        EXPECT_EQ(filter.passes(cy), passes_cy) << expression;
    }
}

TEST(RowFilter, RefusesWhatIsNoCondition) {
    const std::tuple<std::string, std::string> cases[] = {
        {"weight > 3", "no field weight"},
        {"age >", "incomplete"},
        {"age > 3 AND", "incomplete"},
        {"(age > 3", "not closed"},
        {"age > 'old'", "compared with a number"},
        {"age LIKE 'x%'", "LIKE compares texts"},
        {"rowlabel = 'Ann", "no closing quote"},
        {"age > 3 4", "should end"},
        {"age ! 3", "no meaning"},
        {"age", "incomplete"},
    };
    for (const auto& [expression, reason] : cases) {
        try {
            // Types are checked against the declared fields while parsing, so no record is needed
            // to refuse a text compared with a number.
            RowFilter(expression, fields);
            ADD_FAILURE() << expression;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason)) << expression;
        }
    }
}

}  // namespace
}  // namespace kovalt::test
