/*
 * Puts a thin layer over a text table that is held by reference, so each edit goes straight into
 * the caller's table. The lookups for the sender, receiver, id and active columns also store what
 * they find in public fields, and later calls such as addcase write to whatever columns those
 * fields then name. A press on the heading row and the cut work together through the table's
 * selection: the first selects a full column, which the second then removes.
 */
#include "table/grid_wrapper.h"

#include "base/keywords.h"
#include "base/strings.h"
#include "platform/user.h"
#include "table/table_exchange.h"

namespace kovalt {
namespace {

int special_column(const tstringdb& grid, std::string_view keywords) {
    for (int c = 0; c < grid.colcount(); ++c) {
        if (MatchKeywords(StripSwitch(grid.getvarname(c)), keywords)) return c;
    }
    return -1;
}

}  // namespace

int tstringgriddb::findorcreatevariable(std::string_view varname) {
    const int c = findvariable(varname);
    if (c >= 0) return c;
    addvariable(varname);
    return grid.colcount() - 1;
}

int tstringgriddb::lookupidcol(int def) {
    const int c = special_column(grid, "@id");
    // The fallback is stored as well as returned, so getid, setid and addcase follow this call.
    return idcol = c < 0 ? def : c;
}

bool tstringgriddb::addcase(std::string_view idstr, std::string_view active) {
    grid.setrowcount(grid.rowcount() + 1);
    // The count has to grow first: the new row's index is the grown count less one.
    grid.setvalue(idcol, grid.rowcount() - 1, idstr);
    grid.setvalue(activecol, grid.rowcount() - 1, active);
    return true;
}

void tstringgriddb::setactive(std::string_view v) {
    activecol = getvarnum("active", true, true);
    for (int r = 1; r < grid.rowcount(); ++r) grid.setvalue(activecol, r, v);
}

int tstringgriddb::findfromto(std::string_view fromstr, std::string_view tostr) const {
    for (int r = 0; r < grid.rowcount(); ++r) {
        if (fromnode(r) == fromstr && tonode(r) == tostr) return r;
    }
    return -1;
}

int tstringgriddb::getvarnum(std::string_view varname, bool addifabsent, bool ignoreswitches) {
    // The table is asked only to look, so that a missing column goes through addvariable, which
    // also sets hasvars.
    const int c = grid.getvarnum(varname, false, {}, ignoreswitches);
    if (c >= 0 || !addifabsent) return c;
    addvariable(varname);
    return grid.colcount() - 1;
}

void tstringgriddb::addvariable(std::string_view varname) {
    grid.setcolcount(grid.colcount() + 1);
    grid.setvarname(grid.colcount() - 1, varname);
    hasvars = true;
}

// Without a match fromcol becomes -1; there is no fallback as for the id column.
int tstringgriddb::getfromcol() { return fromcol = special_column(grid, "@from|@ego|@member|@alter1"); }
int tstringgriddb::gettocol() { return tocol = special_column(grid, "@to|@alter|@leader|@alter2"); }

std::string tstringgriddb::fromnode(int r) const {
    const std::string id = grid.getvalue(0, r);
    const std::size_t arrow = id.find("->");
    return arrow == std::string::npos ? std::string() : id.substr(0, arrow);
}

std::string tstringgriddb::tonode(int r) const {
    const std::string id = grid.getvalue(0, r);
    const std::size_t arrow = id.find("->");
    // For "a->b/2" the arrow is at 1, so the text from 3 on is "b/2", which leaves "b".
    if (arrow != std::string::npos) return StripSwitch(std::string_view(id).substr(arrow + 2));
    // The empty id is tested first because substr(1) of an empty view throws.
    return id.empty() ? std::string() : StripSwitch(std::string_view(id).substr(1));
}

bool tstringgriddb::ismissing(int c, int r) const {
    const std::string text = grid.getvalue(c, r);
    return text.empty() || text == "." || text == "?";
}

void tstringgriddb::deletecol(int c) {
    if (!grid.validcol(c)) return;
    // Each later column moves one to the left with its decimals: deleting 1 of 4 columns copies 2
    // to 1 and 3 to 2, then drops 3.
    for (int k = c; k + 1 < grid.colcount(); ++k) {
        for (int r = 0; r < grid.rowcount(); ++r) grid.setvalue(k, r, grid.getvalue(k + 1, r));
        grid.setcoldec(k, grid.getcoldec(k + 1));
    }
    for (int r = 0; r < grid.rowcount(); ++r) grid.setvalue(grid.colcount() - 1, r, {});
    grid.setcolcount(grid.colcount() - 1);
}

void tstringgriddb::cutselection() {
    const tstringdb::Selection s = grid.selection();
    if (s.top == 0 && s.bottom == grid.rowcount() - 1) {
        // From right to left, so that a deletion does not shift the columns still to be deleted.
        for (int c = s.right; c >= s.left; --c) deletecol(c);
    } else {
        grid.Deleteselection();
    }
}

void tstringgriddb::MouseDown(int c, int r) {
    if (!columnselect || r != 0) return;
    grid.setselection(c, 0, c, grid.rowcount() - 1);
    grid.setcurrent(c, 0);
}

bool tstringgriddb::DblClick() {
    if (grid.row() != 0) return true;
    ShowMessage("Now pretend your data have been sorted.");
    return false;
}

void copyfromclipboard(tstringgriddb& table, std::string_view text) { PasteClipboardReshapingGrid(table.grid, text); }

void LoadFromText(tstringgriddb& table, std::string_view path) { LoadGridFromCommaText(table.grid, path); }

void loadfromexcel(tstringgriddb& table, std::string_view path, int maxnr, int maxnc) {
    loadfromexcel(table.grid, path, 1, maxnr, maxnc);
}

}  // namespace kovalt
