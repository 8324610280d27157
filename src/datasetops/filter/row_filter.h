#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

enum class FieldType { integer, text, single };

struct FilterField {
    std::string name;
    FieldType type;
};

/// What a filter reads of one record. A missing single (1E38 and above) satisfies no comparison.
class FilterRecord {
public:
    virtual ~FilterRecord() = default;
    virtual double number(int field) const = 0;
    virtual std::string_view text(int field) const = 0;
};

/// A condition over the fields of a table, in the manner of a WHERE clause:
///
///     age >= 40 AND NOT ([home town] LIKE 'B%' OR dept = "sales")
///
/// Operands are numbers, texts in single or double quotes (a doubled quote stands for one), and field names, in
/// brackets if they hold blanks; names and the words AND, OR, NOT and LIKE ignore case. Comparisons are = <> < <= > >=;
/// in a LIKE pattern % stands for any text and _ for one character. Numbers meet a field of singles rounded as its
/// cells are. A comparison with a missing value is unknown, and so is a combination that its other side does not
/// settle; a record passes only where the condition is true.
class RowFilter {
public:
    /// Throws Error, saying what is wrong, for a text that is no condition over these fields.
    RowFilter(std::string_view expression, std::span<const FilterField> fields);
    ~RowFilter();
    RowFilter(RowFilter&&) noexcept;
    RowFilter& operator=(RowFilter&&) noexcept;

    /// Costs a walk over the condition.
    bool passes(const FilterRecord& record) const;

    struct Node;

private:
    std::vector<Node> nodes_;
    int root_ = 0;
};

}  // namespace kovalt
