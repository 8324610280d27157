#pragma once

#include <string>
#include <string_view>

#include "table/string_table.h"

namespace kovalt {

/// Most of a text table's operations over a table that a form already has, with a few rules of its own: a tie's
/// sender and receiver are read from the id ("a->b/2"), only an empty text, "." and "?" are missing, a paste
/// reshapes the table, and text files are read as comma text. It holds the table but does not own it.
class tstringgriddb {
public:
    explicit tstringgriddb(tstringdb& grid) : grid(grid) {}

    // As the table does them, with this wrapper's special columns.
    void cleanvarnames() { grid.cleanvarnames(); }
    int findvariable(std::string_view varname) const { return grid.findvariable(varname); }
    int findorcreatevariable(std::string_view varname);
    int lookupidcol(int def);
    std::string getid(int r) const { return grid.getvalue(idcol, r); }
    void setid(int r, std::string_view id) { grid.setvalue(idcol, r, id); }
    std::string getvarname(int c) const { return grid.getvarname(c); }
    void setvarname(int c, std::string_view name) { grid.setvarname(c, name); }
    std::string getvalue(int c, int r) const { return grid.getvalue(c, r); }
    void setvalue(int c, int r, std::string_view text) { grid.setvalue(c, r, text); }
    bool addcase(std::string_view idstr, std::string_view active);
    bool isactive(int r) const { return grid.getvalue(activecol, r) == "Yes"; }
    void setactive(std::string_view v);
    bool isemptyrow(int r) const { return grid.isemptyrow(r); }
    bool isnumeric(int c, int r) const { return grid.isnumeric(c, r); }
    bool isnumericvar(int c) const { return grid.isnumericvar(c); }
    void selectall() { grid.selectall(); }
    int findfromto(std::string_view fromstr, std::string_view tostr) const;
    bool columnslessthan(int i, int j) const { return grid.columnslessthan(i, j); }
    void swapcolumns(int i, int j) { grid.swapcolumns(i, j); }
    void sortcolumnsalphabetically() { grid.sortcolumnsalphabetically(); }
    void copygrid(const tstringgriddb& other) { grid.copygrid(other.grid); }
    void mergefrom(const tstringgriddb& src) { grid.mergefrom(src.grid); }

    // Its own rules.
    /// A new column gets no data.
    int getvarnum(std::string_view varname, bool addifabsent, bool ignoreswitches);
    void addvariable(std::string_view varname);
    /// "@from|@ego|@member|@alter1".
    int getfromcol();
    int gettocol();
    /// The text before the id's "->"; empty without one.
    std::string fromnode(int r) const;
    /// The text after the id's "->" up to a "/"; without "->", the id from its second character.
    std::string tonode(int r) const;
    bool ismissing(int c, int r) const;
    void deletecol(int c);
    /// -1: the current row.
    void deleterow(int r) { grid.deleterow(r == -1 ? grid.row() : r); }
    /// As Deleteselection, with nothing on the clipboard.
    void cutselection();
    /// A press on row 0 selects its whole column, when column selection is on.
    void MouseDown(int c, int r);
    /// On row 0 shows a message and changes nothing; true when the cell may be edited.
    bool DblClick();

    tstringdb& grid;
    int fromcol = 0, tocol = 0, idcol = 0, activecol = 1;
    bool hasvars = false;
    bool ctrlclick = false;
    bool columnselect = true;
};

// Its exchange: a paste that reshapes, comma text in, and the first sheet of a workbook in.
void copyfromclipboard(tstringgriddb& table, std::string_view text);
void LoadFromText(tstringgriddb& table, std::string_view path);
void loadfromexcel(tstringgriddb& table, std::string_view path, int maxnr = 0, int maxnc = 0);

}  // namespace kovalt
