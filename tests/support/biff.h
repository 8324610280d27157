#pragma once

// Older workbooks (BIFF8 in a compound document), made record by record as a spreadsheet program of the 97 to 2003
// versions saves them. Header-only: a test program that includes it links the compound-document library.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Qt's keyword `signals`, where a test of windows has defined it, would rename a member in the GLib headers that the
// compound-document library includes.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")
#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace kovalt::test {

/// The characters of a text as UTF-16.
inline std::u16string utf16_of(const std::string& text) {
    std::u16string out;
    for (const char32_t code : to_code_points(text)) {
        if (code < 0x10000) {
            out += char16_t(code);
        } else {
            out += char16_t(0xD800 + ((code - 0x10000) >> 10)), out += char16_t(0xDC00 + (code & 0x3FF));
        }
    }
    return out;
}

class Biff {
public:
    void record(std::uint16_t type, const std::string& body) {
        put16(bytes_, type);
        put16(bytes_, std::uint16_t(body.size()));
        bytes_ += body;
    }
    static void put16(std::string& s, std::uint16_t x) { s += char(x & 0xFF), s += char(x >> 8); }
    static void put32(std::string& s, std::uint32_t x) { put16(s, std::uint16_t(x)), put16(s, std::uint16_t(x >> 16)); }
    static std::string cell(int row, int column, std::uint16_t format = 16) {
        std::string s;
        put16(s, std::uint16_t(row)), put16(s, std::uint16_t(column)), put16(s, format);
        return s;
    }
    static std::string number(double x) {
        std::string s(8, '\0');
        std::memcpy(s.data(), &x, 8);
        return s;
    }
    static std::string formula(int row, int column, const std::string& result) {
        using namespace std::string_literals;
        std::string s = cell(row, column) + result;
        put16(s, 0), put32(s, 0);
        put16(s, 3), s += "\x1E\x07\x00"s;  // the expression: the integer 7
        return s;
    }
    /// A NUMBER record.
    void number_cell(int row, int column, double x) { record(0x0203, cell(row, column) + number(x)); }
    /// A text as a cell's record holds it: its count of characters, a flag for two bytes each, then the characters,
    /// in single bytes where all of them allow it.
    static std::string text(const std::string& text) {
        const std::u16string characters = utf16_of(text);
        const bool wide = std::ranges::any_of(characters, [](char16_t c) { return c > 0xFF; });
        std::string s;
        put16(s, std::uint16_t(characters.size())), s += char(wide ? 1 : 0);
        for (const char16_t c : characters) {
            if (wide) {
                put16(s, std::uint16_t(c));
            } else {
                s += char(c);
            }
        }
        return s;
    }
    /// A LABEL record.
    void text_cell(int row, int column, const std::string& text) {
        record(0x0204, cell(row, column) + Biff::text(text));
    }
    /// An RSTRING record, with one formatting run from the first character. A record of more than 8,224 bytes goes
    /// on in CONTINUE records, its bytes split wherever they fall, as one spreadsheet program saves a long one.
    void rich_text_cell(int row, int column, const std::string& text) {
        std::string body = cell(row, column) + Biff::text(text);
        put16(body, 1), put16(body, 0), put16(body, 5);
        for (std::size_t at = 0; at == 0 || at < body.size(); at += 8224)
            record(at == 0 ? 0x00D6 : 0x003C, body.substr(at, 8224));
    }
    /// A BOOLERR record of an error value, such as 0x2A for #N/A.
    void error_cell(int row, int column, std::uint8_t code) { record(0x0205, cell(row, column) + char(code) + '\1'); }
    /// A BOOLERR record of a Boolean.
    void boolean_cell(int row, int column, bool value) {
        record(0x0205, cell(row, column) + char(value ? 1 : 0) + '\0');
    }
    /// A LABELSST record: the shared text `index`.
    void shared_text_cell(int row, int column, std::uint32_t index) {
        std::string body = cell(row, column);
        put32(body, index);
        record(0x00FD, body);
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

/// One sheet of a BIFF8 stream: its name, its cell records, and the rows and columns that its dimension record
/// claims, or none; and its kind as the list of sheets gives it, 0 for a worksheet (or a dialog sheet), 1 a macro
/// sheet, 2 a chart sheet, 6 a module.
struct BiffSheet {
    std::string name;
    std::string cells;
    std::uint32_t rows = 3;
    std::uint16_t columns = 3;
    std::uint8_t kind = 0;
    bool dimension = true;
};

/// The SST record of these texts and the CONTINUE records that it runs over, as a spreadsheet program splits them:
/// no record holds more than 8,224 bytes, a text is stored in single bytes where all its characters allow it and in
/// two bytes each otherwise, a text's header is never split, nor a character, and a text that runs over the end of a
/// record goes on in the next, which begins with the text's flags once more.
inline std::string shared_texts(const std::vector<std::string>& texts) {
    constexpr std::size_t most = 8224;
    std::vector<std::string> bodies(1);
    Biff::put32(bodies[0], std::uint32_t(texts.size())), Biff::put32(bodies[0], std::uint32_t(texts.size()));
    for (const std::string& text : texts) {
        const std::u16string characters = utf16_of(text);
        const bool wide = std::ranges::any_of(characters, [](char16_t c) { return c > 0xFF; });
        const std::size_t width = wide ? 2 : 1;
        if (bodies.back().size() + 3 + width > most) bodies.emplace_back();
        Biff::put16(bodies.back(), std::uint16_t(characters.size())), bodies.back() += char(wide ? 1 : 0);
        for (const char16_t c : characters) {
            if (bodies.back().size() + width > most) bodies.emplace_back(1, char(wide ? 1 : 0));
            if (wide) {
                Biff::put16(bodies.back(), std::uint16_t(c));
            } else {
                bodies.back() += char(c);
            }
        }
    }
    Biff records;
    for (std::size_t k = 0; k < bodies.size(); ++k) records.record(k == 0 ? 0x00FC : 0x003C, bodies[k]);
    return records.bytes();
}

/// A workbook stream of these sheets, with these global records (such as shared texts) after the list of sheets, and
/// `opening_globals` right after the first record. Cells of the extended format 15 show as dates, those of 16 as
/// numbers.
inline std::string biff_stream(const std::vector<BiffSheet>& sheets, const std::string& more_globals = {},
                               const std::string& opening_globals = {}) {
    const auto bof = [](std::uint16_t kind) {
        std::string body;
        Biff::put16(body, 0x0600), Biff::put16(body, kind), Biff::put32(body, 0), Biff::put32(body, 0),
            Biff::put32(body, 0);
        return body;
    };
    std::vector<std::string> substreams;
    for (const BiffSheet& sheet : sheets) {
        Biff records;
        // What its BOF record says it holds.
        records.record(0x0809, bof(sheet.kind == 1   ? 0x0040
                                   : sheet.kind == 2 ? 0x0020
                                   : sheet.kind == 6 ? 0x0006
                                                     : 0x0010));
        std::string dimension;
        Biff::put32(dimension, 0), Biff::put32(dimension, sheet.rows), Biff::put16(dimension, 0),
            Biff::put16(dimension, sheet.columns), Biff::put16(dimension, 0);
        if (sheet.dimension) records.record(0x0200, dimension);
        records.bytes() += sheet.cells;
        records.record(0x000A, "");
        substreams.push_back(records.bytes());
    }

    Biff globals;
    globals.record(0x0809, bof(0x0005));
    globals.bytes() += opening_globals;
    globals.record(0x0042, std::string("\xB0\x04", 2));  // code page 1200
    for (int xf = 0; xf <= 16; ++xf) {
        std::string body;
        Biff::put16(body, 0), Biff::put16(body, xf == 15 ? 14 : 0);  // font, then format: 14 is a built-in date
        Biff::put16(body, xf < 15 ? 0xFFF5 : 0x0001), body += std::string(14, '\0');
        globals.record(0x00E0, body);
    }
    std::size_t boundsheets = 0;
    for (const BiffSheet& sheet : sheets) boundsheets += 4 + 6 + 2 + sheet.name.size();
    std::uint32_t offset = std::uint32_t(globals.bytes().size() + boundsheets + more_globals.size() + 4);
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        std::string body;
        Biff::put32(body, offset), body += '\0', body += char(sheets[k].kind);
        body += char(sheets[k].name.size()), body += '\0', body += sheets[k].name;
        globals.record(0x0085, body);
        offset += std::uint32_t(substreams[k].size());
    }
    globals.bytes() += more_globals;
    globals.record(0x000A, "");
    std::string stream = globals.bytes();
    for (const std::string& substream : substreams) stream += substream;
    return stream;
}

/// Where each record of a workbook stream starts, in order, as far as its last whole header.
inline std::vector<std::size_t> record_starts(const std::string& stream) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 4 <= stream.size();
         at += 4 + (std::uint8_t(stream[at + 2]) | std::size_t(std::uint8_t(stream[at + 3])) << 8))
        starts.push_back(at);
    return starts;
}

/// Two sheets of a workbook of ties: "ties", a labelled 2 x 2 matrix (Ann, Bob; 1 and 2 in its first row, 3 and 4
/// in its second), and "wave2", the same matrix with 5 to 8.
inline std::vector<BiffSheet> two_waves() {
    std::vector<BiffSheet> sheets;
    for (const auto& [name, first] : {std::pair("ties", 1), std::pair("wave2", 5)}) {
        Biff cells;
        cells.text_cell(0, 1, "Ann"), cells.text_cell(0, 2, "Bob");
        cells.text_cell(1, 0, "Ann"), cells.number_cell(1, 1, first), cells.number_cell(1, 2, first + 1);
        cells.text_cell(2, 0, "Bob"), cells.number_cell(2, 1, first + 2), cells.number_cell(2, 2, first + 3);
        sheets.push_back({name, cells.bytes(), 3, 3});
    }
    return sheets;
}

/// The stream cut short `into` bytes into record `record` of sheet `sheet` (from 1, 0 for the global records; record
/// 0 is its BOF record, -1 its EOF record): 1 to 3 bytes end within the record's header, 0 before the record.
inline std::string cut_within_sheet(const std::string& stream, int sheet, int record, std::size_t into) {
    const std::vector<std::size_t> starts = record_starts(stream);
    std::vector<std::size_t> bofs, eofs;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::uint16_t type = std::uint8_t(stream[starts[k]]) | std::uint8_t(stream[starts[k] + 1]) << 8;
        if (type == 0x0809) bofs.push_back(k);
        if (type == 0x000A) eofs.push_back(k);
    }
    const std::size_t k = record < 0 ? eofs.at(std::size_t(sheet)) : bofs.at(std::size_t(sheet)) + std::size_t(record);
    return stream.substr(0, starts.at(k) + into);
}

/// A compound document of these streams, by their names.
inline void write_compound_streams(const std::string& path,
                                   const std::vector<std::pair<std::string, std::string>>& streams) {
    gsf_init();
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
    ASSERT_TRUE(file);
    GsfOutfile* document = gsf_outfile_msole_new(file);
    for (const auto& [name, bytes] : streams) {
        GsfOutput* stream = gsf_outfile_new_child(document, name.c_str(), FALSE);
        gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    gsf_output_close(GSF_OUTPUT(document));
    g_object_unref(document);
    g_object_unref(file);
}

/// The stream is named as a workbook of the 97 to 2003 versions names it, or as `stream_name` says.
inline void write_compound_document(const std::string& path, const std::string& stream,
                                    const char* stream_name = "Workbook") {
    write_compound_streams(path, {{stream_name, stream}});
}

/// A workbook of one sheet that a password protects, as a spreadsheet program saves one in the 97 to 2003 versions:
/// its FILEPASS record, of the RC4 kind, follows the first record, and the bodies of the records after it are
/// encrypted, but for those of BOF records and the positions of the sheets. Its salt, verifiers and encrypted bytes
/// are made up.
inline void write_password_protected_xls(const std::string& path) {
    Biff cells;
    cells.number_cell(0, 0, 1);
    std::string filepass;
    Biff::put16(filepass, 1), Biff::put16(filepass, 1), Biff::put16(filepass, 1);
    for (int k = 0; k < 48; ++k) filepass += char(0x11 * (k % 15) + 3);
    Biff opening;
    opening.record(0x002F, filepass);
    std::string stream = biff_stream({{"s", cells.bytes(), 1, 1}}, {}, opening.bytes());
    bool encrypted = false;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const auto type = std::uint16_t(std::uint8_t(stream[at]) | std::uint8_t(stream[at + 1]) << 8);
        const std::size_t length = std::uint8_t(stream[at + 2]) | std::uint8_t(stream[at + 3]) << 8;
        const std::size_t plain = type == 0x0809 ? length : type == 0x0085 ? 4 : 0;
        for (std::size_t k = plain; encrypted && k < length; ++k) stream[at + 4 + k] ^= char(0x5A + 13 * k);
        encrypted = encrypted || type == 0x002F;
        at += 4 + length;
    }
    write_compound_document(path, stream);
}

/// A newer workbook that a password protects, as it is saved: a compound document of the information on its
/// encryption and the encrypted package (its size in 8 bytes, then bytes that are made up here).
inline void write_password_protected_xlsx(const std::string& path) {
    std::string information("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
    information += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<encryption/>";
    std::string package;
    Biff::put32(package, 4096), Biff::put32(package, 0);
    for (int k = 0; k < 4096; ++k) package += char((k * 37 + 11) & 0xFF);
    write_compound_streams(path, {{"EncryptionInfo", information}, {"EncryptedPackage", package}});
}

/// Sheets named "s1", "s2" ... each with a labelled matrix at A1 (its corner "m", column labels "c1" ..., row labels
/// "r1" ..., and the number 10 * i + j + 100 * k in row i, column j of sheet k, from 1) and one number, -1, in the
/// sheet's last cell, IV65536.
inline std::string far_cell_stream(int sheets, int nodes) {
    std::vector<BiffSheet> made;
    for (int k = 1; k <= sheets; ++k) {
        Biff cells;
        cells.text_cell(0, 0, "m");
        for (int j = 1; j <= nodes; ++j) cells.text_cell(0, j, "c" + std::to_string(j));
        for (int i = 1; i <= nodes; ++i) {
            cells.text_cell(i, 0, "r" + std::to_string(i));
            for (int j = 1; j <= nodes; ++j) cells.number_cell(i, j, 10 * i + j + 100 * k);
        }
        cells.number_cell(65535, 255, -1);
        made.push_back({"s" + std::to_string(k), cells.bytes(), 65536, 256});
    }
    return biff_stream(made);
}

}  // namespace kovalt::test
