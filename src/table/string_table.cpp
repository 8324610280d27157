/*
 * Keeps a table's cells in columns that grow on demand, over an optional matrix that answers for a
 * rectangle of cells nobody has written. Reads of a cell's contents come together in `snapshot`,
 * which looks at the stored cell first, then the matrix, then reports empty. Writes go through
 * `at`, which grows the storage without touching the row and column counts, so stored cells may
 * lie beyond them. Operations that shift stored rows or columns call `materialize` first, because
 * the matrix stays at a fixed position. Names, special columns, sorting and display are built on
 * these few primitives.
 */
#include "table/string_table.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/shell_sort.h"
#include "base/strings.h"
#include "base/values.h"
#include "platform/error.h"

namespace kovalt {
namespace {

/// A number as a single-precision cell would hold it; none beyond the singles' range.
std::optional<float> as_single(std::string_view text) {
    const std::optional<double> x = parse_real(text);
    // The range is tested in double precision before the cast, since converting a double outside
    // the range of float is undefined.
    if (!x || std::abs(*x) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*x);
}

}  // namespace

std::string single_text(double x) {
    if (!std::isfinite(x)) return FloatToStr(x);
    const float target = static_cast<float>(x);
    // The shortest decimal that reads back as the single has as many digits as its shortest scientific form; the
    // correctly rounded decimal of that many digits is then the one. The search goes on from there should it not be.
    char shortest[32];
    const auto [end, failed] =
        std::to_chars(shortest, shortest + sizeof shortest, target, std::chars_format::scientific);
    // One digit is the start of the search if `to_chars` fails; the loop below then tries every
    // count up to eight.
    int fewest = 1;
    if (failed == std::errc{}) {
        fewest = 0;
        // Counts the digits before the exponent and passes over sign and point: 123456792 is
        // written "1.2345679e+08", which gives 8.
        for (const char* p = shortest; p != end && *p != 'e'; ++p) fewest += *p >= '0' && *p <= '9';
        fewest = std::clamp(fewest, 1, 9);
    }
    // Nine significant digits identify any single, so this text stands when no shorter one reads
    // back. That is also why the loop stops at eight.
    std::string text = FloatToStr(target, 9);
    for (int digits = fewest; digits < 9; ++digits) {
        std::string candidate = FloatToStr(target, digits);
        if (const std::optional<double> back = parse_real(candidate); back && static_cast<float>(*back) == target) {
            text = std::move(candidate);
            break;
        }
    }
    // Few digits push the general format into exponents ("3E1"); a number that the full general format writes
    // without one keeps that notation, with every digit before the point ("30", "1000", "123456792").
    if (const auto e = text.find('E'); e != std::string::npos && text[e + 1] != '-') {
        // For 30 the search ends with "3E1": the exponent is 1, so two digits are asked for and
        // the text becomes "30". An exponent of 15 or more, or one that does not parse, leaves the
        // text as it is.
        const int exponent = parse_integer(std::string_view(text).substr(e + 1)).value_or(15);
        if (exponent < 15) text = FloatToStr(target, exponent + 1);
    }
    return text;
}

std::string double_text(double x) {
    if (!std::isfinite(x)) return FloatToStr(x);
    // The general format drops the zeros that end a fraction, so the first count of digits that reads back is the
    // shortest text; fifteen digits hold every text of fewer.
    for (int digits = 15; digits < 17; ++digits) {
        std::string text = FloatToStr(x, digits);
        if (parse_real(text) == x) return text;
    }
    // Seventeen digits identify any double. The sum 0.1 + 0.2 gets here: 15 and 16 digits both
    // round it to 0.3, which reads back as another double.
    return FloatToStr(x, 17);
}

tstringdb::tstringdb() : measure([](std::string_view text) { return 7 * text_width(text); }) {}

void tstringdb::require_count(std::int64_t count, bool rows) {
    // A count equal to `most_lines` passes. The function only tests, so a caller asks before it
    // changes the count; the 64-bit parameter lets a number too large for int be tested unharmed.
    if (count <= most_lines) return;
    throw Error(fmt::format("A sheet holds at most {} {}, so this one was left as it was.", most_lines,
                            rows ? "rows" : "columns"));
}

void tstringdb::setrowcount(int rows) {
    // Only the count changes, not the storage. The fixed rows stay fewer than the rows and the
    // current row stays inside: going from 5 rows to 2 with 3 fixed and row 4 current leaves 1
    // fixed and row 1 current.
    rows_ = std::max(rows, 1);
    if (fixedrows >= rows_) fixedrows = rows_ - 1;
    row_ = std::min(row_, rows_ - 1);
}

void tstringdb::setcolcount(int columns) {
    columns_ = std::max(columns, 1);
    if (fixedcols >= columns_) fixedcols = columns_ - 1;
    col_ = std::min(col_, columns_ - 1);
}

tstringdb::Cell& tstringdb::at(int c, int r) {
    if (c < 0 || r < 0) throw Error("A cell of a table was addressed before its first row or column.");
    // Either resize may move existing cells, so a reference from an earlier call must not be used
    // after this one. New cells start as unset, which lets the block show through them.
    if (c >= std::ssize(store_)) store_.resize(std::size_t(c) + 1);
    std::vector<Cell>& cells = store_[c].cells;
    if (r >= std::ssize(cells)) cells.resize(std::size_t(r) + 1);
    return cells[r];
}

const tstringdb::Cell* tstringdb::cell(int c, int r) const {
    const Column* in = column(c);
    return in && r >= 0 && r < std::ssize(in->cells) ? &in->cells[r] : nullptr;
}

tstringdb::Cell tstringdb::snapshot(int c, int r) const {
    // Any stored cell that is not unset wins over the block, and so an edit covers the matrix's
    // number without changing the matrix.
    if (const Cell* in = cell(c, r); in && in->kind != Cell::Kind::unset) {
        // An empty text is stored where a cell of the block was erased. It reads as empty here,
        // before the block is consulted, so the old number does not come back.
        if (in->kind == Cell::Kind::text && in->text.empty()) return {};
        return *in;
    }
    // The offsets are compared after subtraction, once c and r are known to be at or past the
    // block's corner, so no sum can overflow.
    if (block_ && c >= block_->c && r >= block_->r && r - block_->r < block_->nr() && c - block_->c < block_->nc()) {
        if (block_->is_wide) {
            // The matrix counts from 1 and the table from 0, hence the added ones: the block's own
            // corner cell is element (1, 1).
            const double x = block_->wide(r - block_->r + 1, c - block_->c + 1);
            if (is_missing(x) && !block_->missing_as_number) return {};
            // A wide number comes out as a text, so `held` gives nothing for it and `getreal`
            // parses it back to the same double.
            return {.text = double_text(x), .kind = Cell::Kind::text};
        }
        const float x = block_->m(r - block_->r + 1, c - block_->c + 1);
        if (is_missing(x) && !block_->missing_as_number) return {};
        return {.number = x, .kind = Cell::Kind::number};
    }
    return {};
}

void tstringdb::setcell(int c, int r, const Cell& value) {
    if (value.kind == Cell::Kind::unset) {
        // Storing an unset cell would let the block's number show again, so emptiness is written
        // as an empty text, and only where the cell holds something.
        if (!isempty(c, r)) setvalue(c, r, {});
        return;
    }
    at(c, r) = value;
}

std::string tstringdb::getvalue(int c, int r) const {
    const Cell in = snapshot(c, r);
    return in.kind == Cell::Kind::number ? single_text(in.number) : in.text;
}

bool tstringdb::isempty(int c, int r) const { return snapshot(c, r).kind == Cell::Kind::unset; }

void tstringdb::edit_texts(const std::function<void(std::string& text)>& edit) {
    // The walk covers stored cells only, so numbers that still come from the block are not handed
    // over. An edited text keeps the kind a workbook gave it.
    for (int c = 0; c < std::min<int>(columns_, std::ssize(store_)); ++c) {
        std::vector<Cell>& cells = store_[c].cells;
        for (int r = 0; r < std::min<int>(rows_, std::ssize(cells)); ++r) {
            if (cells[r].kind == Cell::Kind::text && !cells[r].text.empty()) edit(cells[r].text);
        }
    }
}

void tstringdb::setvalue(int c, int r, std::string_view text) {
    if (text.empty() && isempty(c, r)) return;  // no storage for an empty cell
    Cell& in = at(c, r);
    in.text = text;
    // The kind decides which member counts, so an old `number` may stay behind. When the cell lies
    // in the block, an empty text stored here is what hides the matrix's number.
    in.kind = Cell::Kind::text;
    in.read = SheetValue::empty;
}

void tstringdb::set_read_value(int c, int r, std::string_view text, SheetValue kind) {
    setvalue(c, r, text);
    // The kind is set after the text because `setvalue` resets it. An empty text carries no kind,
    // and skipping it avoids storage for an empty cell.
    if (!text.empty()) at(c, r).read = kind;
}

SheetValue tstringdb::read_kind(int c, int r) const {
    const Cell* in = cell(c, r);
    return in && in->kind == Cell::Kind::text && !in->text.empty() ? in->read : SheetValue::empty;
}

void tstringdb::setsingle(int c, int r, float x) {
    Cell& in = at(c, r);
    in.text.clear();
    in.number = x;
    in.kind = Cell::Kind::number;
    in.read = SheetValue::empty;
}

std::optional<float> tstringdb::held(int c, int r) const {
    const Cell in = snapshot(c, r);
    return in.kind == Cell::Kind::number ? std::optional<float>(in.number) : std::nullopt;
}

std::optional<float> tstringdb::single(int c, int r) const {
    const Cell in = snapshot(c, r);
    if (in.kind == Cell::Kind::unset) return std::nullopt;
    // A text is parsed on each call: "2.5" gives 2.5, while a word or "1E39" gives nothing.
    return in.kind == Cell::Kind::number ? std::optional<float>(in.number) : as_single(in.text);
}

void tstringdb::place_block(Block block) {
    if (block.c < 0 || block.r < 0) throw Error("A cell of a table was addressed before its first row or column.");
    // The earlier block must get storage first, or its numbers outside the new block would be
    // lost. Stored cells under the new block are then reset, as they would otherwise win over it
    // in `snapshot`.
    materialize();
    // The block answers for its cells from now on.
    for (int column = block.c; column < std::min<int>(block.c + block.nc(), int(store_.size())); ++column) {
        std::vector<Cell>& cells = store_[column].cells;
        for (int row = block.r; row < std::min<int>(block.r + block.nr(), int(cells.size())); ++row)
            cells[row] = Cell{};
    }
    block_ = std::move(block);
}

void tstringdb::setblock(int c, int r, tsmat m, bool missing_as_number) {
    place_block({.c = c, .r = r, .m = std::move(m), .missing_as_number = missing_as_number});
}

void tstringdb::setblock(int c, int r, tdmat m, bool missing_as_number) {
    place_block({.c = c, .r = r, .wide = std::move(m), .is_wide = true, .missing_as_number = missing_as_number});
}

std::optional<tstringdb::BlockView> tstringdb::block() const {
    // The view points into the table's own block, so it holds only until the block is replaced,
    // dropped or given storage, which inserting or deleting a row or column does.
    if (!block_) return std::nullopt;
    if (block_->is_wide) return BlockView{block_->c, block_->r, nullptr, &block_->wide, block_->missing_as_number};
    return BlockView{block_->c, block_->r, &block_->m, nullptr, block_->missing_as_number};
}

bool tstringdb::written(int c, int r) const {
    const Cell* in = cell(c, r);
    // An erased cell of the block counts as written, since its empty text is not unset;
    // `materialize` relies on that.
    return in && in->kind != Cell::Kind::unset;
}

int tstringdb::written_rows(int c) const {
    const Column* in = column(c);
    // This is the length of the column's storage, which may include unset cells and may exceed the
    // row count.
    return in ? int(in->cells.size()) : 0;
}

int tstringdb::filled_columns() const {
    const int block_end = block_ ? block_->c + block_->nc() : 0;
    // With 3 stored columns, a block over columns 1 to 5 and a count of 4, the ends are 3 and 6,
    // and the count cuts the result to 4.
    return std::min(columns_, std::max(int(std::ssize(store_)), block_end));
}

int tstringdb::filled_rows(int c) const {
    const bool blocked = block_ && c >= block_->c && c < block_->c + block_->nc();
    return std::min(rows_, std::max(written_rows(c), blocked ? block_->r + block_->nr() : 0));
}

void tstringdb::materialize() {
    if (!block_) return;
    const Block was = std::move(*block_);
    // The block is taken out before any cell is stored, so that `setvalue` and its test for
    // emptiness see stored cells alone.
    block_.reset();
    for (int j = 1; j <= was.nc(); ++j) {
        for (int i = 1; i <= was.nr(); ++i) {
            const int c = was.c + j - 1, r = was.r + i - 1;
            // Cells written or erased since the block was set keep what they have. Cells beyond
            // the counts are stored too, so hidden numbers survive.
            if (written(c, r)) continue;
            if (was.is_wide) {
                const double x = was.wide(i, j);
                // A missing number is left unset, so it goes on reading as empty. With
                // `missing_as_number` it is stored like any other.
                if (!is_missing(x) || was.missing_as_number) setvalue(c, r, double_text(x));
                continue;
            }
            const float x = was.m(i, j);
            if (!is_missing(x) || was.missing_as_number) setsingle(c, r, x);
        }
    }
}

double tstringdb::getreal(int c, int r) const {
    if (const std::optional<float> x = held(c, r)) return *x;
    // The namespace has to be spelled out, because the member `missing`, a list of words, hides
    // the numeric constant of that name.
    return parse_real_or_missing(getvalue(c, r)).value_or(kovalt::missing);
}

// The cell gets a text, not a held number, so x is rounded to single precision here and `held`
// gives nothing afterwards.
void tstringdb::setreal(int c, int r, double x) { setvalue(c, r, single_text(x)); }

bool tstringdb::isemptyrow(int r) const {
    for (int c = 0; c < columns_; ++c) {
        if (!isempty(c, r)) return false;
    }
    return true;
}

bool tstringdb::ismissing(int c, int r) const {
    const std::string text = getvalue(c, r);
    return text.empty() || text == "?" || MatchKeywords(text, missing);
}

bool tstringdb::isnumeric(int c, int r) const {
    const Cell in = snapshot(c, r);
    return in.kind == Cell::Kind::number || parse_real_or_missing(in.text).has_value();
}

bool tstringdb::isnumericvar(int c) const {
    const std::string name = getvarname(c);
    if (name.starts_with('#')) return true;
    if (name.starts_with('$')) return false;
    // Row 0 is the name, so cases start at 1; a table without cases counts as numeric.
    for (int r = 1; r < rows_; ++r) {
        if (!isnumeric(c, r)) return false;
    }
    return true;
}

int tstringdb::getvarnum(std::string_view varname, bool addifabsent, std::string_view defaultvalue,
                         bool ignoreswitches) {
    const std::string word = ignoreswitches ? StripSwitch(varname) : std::string(varname);
    for (int c = 0; c < columns_; ++c) {
        const std::string name = ignoreswitches ? StripSwitch(getvarname(c)) : getvarname(c);
        // The leftmost matching column wins, and unnamed columns are passed over. The column's
        // name stands where `special_column` passes its keyword list, so this is a keyword match
        // and not a plain comparison.
        if (!name.empty() && MatchKeywords(word, name)) return c;
    }
    if (!addifabsent) return -1;
    // The new column is named by `varname` in full: switches are stripped for the comparison only.
    addvariable(varname, defaultvalue);
    return columns_ - 1;
}

int tstringdb::findvariable(std::string_view varname) const {
    // The cast holds because `addifabsent` is false: the call then returns before `addvariable`,
    // the one step that would change the table.
    return const_cast<tstringdb*>(this)->getvarnum(varname, false, {}, true);
}

int tstringdb::findorcreatevariable(std::string_view varname) {
    const int c = findvariable(varname);
    if (c >= 0) return c;
    addvariable(varname);
    return columns_ - 1;
}

void tstringdb::addvariable(std::string_view varname, std::string_view defaultvalue) {
    setcolcount(columns_ + 1);
    const int c = columns_ - 1;
    setvarname(c, varname);
    hasvars = true;
    if (rows_ > 1 && !defaultvalue.empty()) {
        for (int r = 1; r < rows_; ++r) setvalue(c, r, defaultvalue);
    }
}

void tstringdb::deletevariable(std::string_view name) {
    const int c = findvariable(name);
    // Column 0, the case ids, is never deleted by name. The test also stops the -1 of an absent
    // name, which `deletecol` would take as the current column.
    if (c > 0) deletecol(c);
}

void tstringdb::cleanvarnames() {
    for (int c = 0; c < columns_; ++c) {
        std::string name = getvarname(c);
        std::replace(name.begin(), name.end(), ' ', '_');
        setvarname(c, name);
    }
}

int tstringdb::special_column(std::string_view keywords) const {
    for (int c = 0; c < columns_; ++c) {
        if (MatchKeywords(StripSwitch(getvarname(c)), keywords)) return c;
    }
    return -1;
}

int tstringdb::lookupidcol(int def) {
    const int c = special_column("@id");
    // The result is remembered, so `getid` and `setid` use the column found here.
    idcol = c < 0 ? def : c;
    return idcol;
}
// Like its two neighbours, this sets the field that the node readers use. When no name matches,
// the field becomes -1 and those readers return empty texts.
int tstringdb::getfromcol() { return fromcol = special_column("@from|@member|@alter1"); }
int tstringdb::getegocol() { return egocol = special_column("@ego"); }
int tstringdb::gettocol() { return tocol = special_column("@to|@alter|@leader|@alter2"); }

int tstringdb::findfromto(std::string_view fromstr, std::string_view tostr) const {
    for (int r = 0; r < rows_; ++r) {
        // The from and to columns must have been looked up or set beforehand. While either is -1
        // its side reads as empty and matches only an empty argument.
        if (fromnode(r) == fromstr && tonode(r) == tostr) return r;
    }
    return -1;
}

bool tstringdb::addcase(std::string_view idstr, std::string_view active) {
    try {
        setrowcount(rows_ + 1);
        // The count has already grown, so `rows_ - 1` is the new row. A column of -1 with a text
        // to write makes `at` throw, which is reported as false.
        setvalue(idcol, rows_ - 1, idstr);
        setvalue(activecol, rows_ - 1, active);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void tstringdb::setactive(std::string_view v) {
    // The column is found with switches ignored, or added, and remembered for `isactive`, which
    // looks for the text "Yes".
    activecol = getvarnum("active", true, {}, true);
    for (int r = 1; r < rows_; ++r) setvalue(activecol, r, v);
}

void tstringdb::setcoldec(int c, int decimals) {
    // Called for its effect: it makes sure that `store_[c]` exists, and throws for a negative
    // column. `setcolwidth` does the same.
    at(c, 0);
    store_[c].decimals = decimals;
}

int tstringdb::getcoldec(int c) const {
    const Column* in = column(c);
    return in && in->decimals ? *in->decimals : d;
}

void tstringdb::setcolwidth(int c, int width) {
    at(c, 0);
    store_[c].width = width;
}

int tstringdb::getcolwidth(int c) const {
    const Column* in = column(c);
    return in ? in->width : 64;
}

int tstringdb::getmaxwidth(int c, bool includefirst) const {
    int width = 1;
    for (int r = includefirst ? 0 : 1; r < rows_; ++r) {
        const std::optional<float> x = usenumeric && c > 0 ? single(c, r) : std::nullopt;
        // Every row is measured, so the cost grows with the table. With the default measure, a
        // longest text of 5 characters takes 35 pixels, and the margin below makes 45.
        width = std::max(width, measure(x ? FloatToStrDecimals(*x, d) : getvalue(c, r)));
    }
    return width + 10;
}

std::string tstringdb::shown(int c, int r) const {
    if (!usenumeric || c == 0 || r == 0) return getvalue(c, r);
    const std::optional<float> x = single(c, r);
    // The count may be negative, as the default `d` of -3 is; its absolute value gives three
    // decimals.
    return x ? FloatToStrDecimals(*x, std::abs(getcoldec(c))) : getvalue(c, r);
}

int tstringdb::setautowidth(int c) {
    int width = getmaxwidth(c, true);
    // Columns 0 and 1 may be as wide as their texts need. From column 2 on, a text of 20
    // characters, 150 pixels with the margin, is cut to 100.
    if (c >= 2) width = std::min(width, 100);
    setcolwidth(c, width);
    return width;
}

int tstringdb::setautodec(int c) {
    int decimals = 0;
    for (int r = 1; r < rows_; ++r) {
        const std::optional<float> x = single(c, r);
        // One fraction is enough to settle the column: 2 and 3.5 give three decimals under the
        // default `d`, while 2 and 3 give none. Words are passed over.
        if (x && *x != std::trunc(*x)) {
            decimals = std::abs(d);
            break;
        }
    }
    setcoldec(c, decimals);
    return decimals;
}

void tstringdb::insertcol(int c) {
    // The block's position would not move along with the stored columns, so its cells need storage
    // of their own before anything shifts.
    materialize();
    setcolcount(columns_ + 1);
    // Past the stored columns there is nothing to move: the larger count alone makes the new,
    // empty column.
    if (c < 0 || c >= std::ssize(store_)) return;
    // Cells of hidden columns beyond the count go on being hidden, one place further.
    store_.insert(store_.begin() + c, Column{});
}

void tstringdb::insertrow(int r) {
    materialize();
    setrowcount(rows_ + 1);
    if (r < 0) return;
    for (Column& in : store_) {
        // A column stored only up to a row above r needs no change, as its cells from there on
        // already read as empty.
        if (r < std::ssize(in.cells)) in.cells.insert(in.cells.begin() + r, Cell{});
    }
}

void tstringdb::deletecol(int c) {
    if (c == -1) c = col_;
    // An invalid column returns before `materialize`, so a refused request does not cost the block
    // its compact form.
    if (!validcol(c)) return;
    materialize();
    // Hidden columns move left with the rest, and the count falls after that, so they stay hidden
    // as long as more than one column was shown.
    if (c < std::ssize(store_)) store_.erase(store_.begin() + c);
    setcolcount(columns_ - 1);
}

void tstringdb::deleterow(int r) {
    if (!validrow(r)) return;
    materialize();
    for (Column& in : store_) {
        if (r < std::ssize(in.cells)) in.cells.erase(in.cells.begin() + r);
    }
    setrowcount(rows_ - 1);
}

void tstringdb::Deleteselection() {
    const Selection s = selection_;
    if (s.top == 0 && s.bottom == rows_ - 1) {
        // Deleting from right to left keeps the numbers of the columns still to be deleted
        // unchanged.
        for (int c = s.right; c >= s.left; --c) deletecol(c);
    } else {
        for (int c = s.left; c <= s.right; ++c) {
            for (int r = s.top; r <= s.bottom; ++r) setvalue(c, r, {});
        }
    }
}

void tstringdb::setselection(int left, int top, int right, int bottom) {
    // The corners may come in any order and lie outside: (5, 3) and (1, -2) select columns 1 to 5
    // and rows 0 to 3 in a table large enough.
    selection_ = {std::clamp(std::min(left, right), 0, columns_ - 1), std::clamp(std::min(top, bottom), 0, rows_ - 1),
                  std::clamp(std::max(left, right), 0, columns_ - 1), std::clamp(std::max(top, bottom), 0, rows_ - 1)};
}

void tstringdb::setcurrent(int c, int r) {
    col_ = std::clamp(c, 0, columns_ - 1);
    row_ = std::clamp(r, 0, rows_ - 1);
}

void tstringdb::clear() {
    // A block within the counts is emptied whole; one that reaches beyond them keeps its hidden cells.
    if (block_ && block_->c + block_->nc() <= columns_ && block_->r + block_->nr() <= rows_) block_.reset();
    materialize();
    for (int c = 0; c < std::min<int>(columns_, int(store_.size())); ++c) {
        std::vector<Cell>& cells = store_[c].cells;
        for (int r = 0; r < std::min<int>(rows_, int(cells.size())); ++r) cells[r] = Cell{};
        // The column's own count of decimals goes, so it falls back to `d`; its width stays.
        store_[c].decimals.reset();
    }
}

void tstringdb::clear_all() {
    store_.clear();
    block_.reset();
}

void tstringdb::copycolumn(const tstringdb& from, int source, int target) {
    const int shared_rows = std::min(from.rows_, rows_);
    // Cells are copied with their kind, so a held number stays a number and a text keeps its
    // workbook kind. An empty source cell empties the target; rows beyond the shorter table are
    // left alone.
    for (int r = 0; r < shared_rows; ++r) setcell(target, r, from.snapshot(source, r));
    if (const Column* in = from.column(source)) {
        at(target, 0);
        // An unset count is copied as unset. The width is not copied, and a source column without
        // storage leaves the target's decimals as they were.
        store_[target].decimals = in->decimals;
    }
}

void tstringdb::copygrid(const tstringdb& grid) {
    // The counts come first, because `copycolumn` stops at the smaller of the two row counts.
    setrowcount(grid.rows_);
    setcolcount(grid.columns_);
    for (int c = 0; c < columns_; ++c) copycolumn(grid, c, c);
}

void tstringdb::moveselectionto(tstringdb& grid) const {
    int left = selection_.left, right = selection_.right;
    if (left == right) left = 1, right = columns_ - 1;
    // Column 0 is left out of a wider selection too: columns 0 to 2 give copies of 1 and 2. The
    // target's row count is not raised, so rows beyond it are not copied.
    left = std::max(left, 1);
    for (int c = left; c <= right; ++c) {
        grid.setcolcount(grid.colcount() + 1);
        grid.copycolumn(*this, c, grid.colcount() - 1);
    }
}

void tstringdb::mergefrom(const tstringdb& src) {
    // Columns are paired by name, but rows by position: row 3 of the source lands in row 3 here
    // whatever the case ids say.
    for (int c = 0; c < src.columns_; ++c) copycolumn(src, c, findorcreatevariable(src.getvarname(c)));
}

void tstringdb::swapcolumns(int i, int j) {
    for (int r = 0; r < rows_; ++r) {
        // The first cell is saved before it is overwritten. Only contents within the row count
        // change places; widths and decimals stay with their positions.
        const Cell t = snapshot(i, r);
        setcell(i, r, snapshot(j, r));
        setcell(j, r, t);
    }
}

void tstringdb::swaprows(int i, int j) {
    materialize();
    for (int c = 0; c < std::min<int>(columns_, int(store_.size())); ++c) {
        std::vector<Cell>& cells = store_[c].cells;
        const int last = std::max(i, j);
        if (last >= std::ssize(cells)) {
            // A column stored too short for the lower row is left alone when both cells are empty;
            // otherwise it grows so that both can be swapped in place.
            if (isempty(c, i) && isempty(c, j)) continue;
            cells.resize(std::size_t(last) + 1);
        }
        std::swap(cells[i], cells[j]);
    }
}

void tstringdb::getuseddimensions(int& nr, int& nc) const {
    nr = nc = 0;
    for (int c = 0; c < filled_columns(); ++c) {
        for (int r = 0; r < filled_rows(c); ++r) {
            // The results are indexes from 0, not counts, so a table with only its corner filled
            // gives 0 and 0, just as an empty one does.
            if (!isempty(c, r)) nr = std::max(nr, r), nc = std::max(nc, c);
        }
    }
}

bool tstringdb::rowslessthan(int c, int i, int j) const {
    const std::optional<float> x = single(c, i), y = single(c, j);
    // Numbers are compared only when both cells have one, so 9 comes before 10; against "9a" the
    // texts decide, and "10" comes first.
    return x && y ? *x < *y : getvalue(c, i) < getvalue(c, j);
}

bool tstringdb::rowsmorethan(int c, int i, int j) const {
    const std::optional<float> x = single(c, i), y = single(c, j);
    return x && y ? *x > *y : getvalue(c, i) > getvalue(c, j);
}

void tstringdb::sortrows(int c, char dir) {
    // The direction is kept for `DblClick`, which sorts the other way next time.
    sortedascending = dir != 'd';
    const bool ascending = sortedascending;
    shell_sort(
        rows_ - 1, [&](int i, int j) { return ascending ? rowslessthan(c, i, j) : rowsmorethan(c, i, j); },
        [&](int i, int j) { swaprows(i, j); });
}

void tstringdb::sortcolumnsalphabetically() {
    shell_sort(
        columns_ - 1, [&](int i, int j) { return columnslessthan(i, j); }, [&](int i, int j) { swapcolumns(i, j); });
}

void tstringdb::click() {
    // The text of column 2, row 5 goes to column 5, row 2. The current cell must still be the one
    // to mirror when this is called, and a held number arrives as its text.
    if (symmetricmode && rows_ == columns_) setvalue(row_, col_, getvalue(col_, row_));
}

void tstringdb::FixedCellClick(int c, int r) {
    // A table of one row keeps 0 fixed rows, since the rows must outnumber the fixed ones. A click
    // on the corner meets both conditions and toggles both.
    if (r == 0) fixedrows = fixedrows <= 0 ? std::min(1, rows_ - 1) : 0;
    if (c == 0) fixedcols = fixedcols <= 0 ? std::min(1, columns_ - 1) : 0;
}

void tstringdb::DblClick() {
    // `sortedascending` starts as false, so the first double click sorts ascending and the second
    // descending.
    if (sortondblclick && row_ == 0) sortrows(col_, sortedascending ? 'd' : 'a');
}

}  // namespace kovalt
