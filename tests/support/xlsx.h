#pragma once

// Office Open XML workbooks made of their parts, as programs other than spreadsheets write them. Header-only: a test
// program that includes it links the zip library.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

namespace kovalt::test {

/// A zip archive of these entries, in order, by their names.
inline void write_zip(const char* path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_TRUE(archive);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

/// A workbook of one sheet named "s": the sheet's part, the shared texts' part, the elements of the workbook's part
/// before its list of sheets (such as its properties), and the sheet's name as its attribute is written.
inline void write_xlsx(const char* path, const std::string& sheet, const std::string& shared_texts,
                       const std::string& book_elements = {}, const std::string& sheet_name = "s") {
    write_zip(path,
              {
                  {"xl/workbook.xml", R"(<workbook xmlns:r="r">)" + book_elements + R"(<sheets><sheet name=")" +
                                          sheet_name + R"(" r:id="rId1"/></sheets></workbook>)"},
                  {"xl/_rels/workbook.xml.rels",
                   R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
                   R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
                  {"xl/worksheets/sheet1.xml", sheet},
                  {"xl/sharedStrings.xml", shared_texts},
              });
}

/// An OpenDocument spreadsheet as an office suite saves one: its kind in its first entry, "mimetype", then its
/// content, which is encrypted when a password protects the file (the made-up bytes of `content`, then).
inline void write_ods(const char* path, const std::string& content = "<office:document-content/>") {
    write_zip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"content.xml", content},
                     {"META-INF/manifest.xml", "<manifest:manifest/>"}});
}

}  // namespace kovalt::test
