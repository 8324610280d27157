#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/biff.h"
#include "support/biff_encryption.h"
#include "support/sandbox.h"
#include "support/workbook_files.h"
#include "table/workbook.h"

namespace kovalt {
namespace {

using namespace std::string_literals;

using LockedWorkbookTest = test::Sandbox;
using test::Biff;

TEST_F(LockedWorkbookTest, AnOlderWorkbookWithItsStructureProtectedIsEncryptedWithTheDefaultKey) {
    // Saved by an office suite with the workbook's structure protected, it reads as the spreadsheet programs show it
    // (KeptWorkbookTest): so under the key that opens without a password.
    const std::string file = test::kept_workbook("structure-locked.xls");
    // Its FILEPASS record of 54 bytes: RC4 in the standard form, version 1.1.
    EXPECT_NE(test::read_bytes(file).find("\x2F\x00\x36\x00\x01\x00\x01\x00\x01\x00"s), std::string::npos);
}

TEST_F(LockedWorkbookTest, TheCryptoApiFormOpensWithTheDefaultKeyAtEitherKeySize) {
    // Two sheets of a shared text and numbers, each sheet over a block of the key stream.
    const auto sheet = [](int k) {
        Biff cells;
        cells.shared_text_cell(0, 0, std::uint32_t(k));
        for (int i = 1; i <= 80; ++i) cells.number_cell(i, 1, 100 * k + i);
        return test::BiffSheet{"s" + std::to_string(k), cells.bytes(), 81, 2};
    };
    const std::vector<test::BiffSheet> sheets = {sheet(0), sheet(1)};
    const std::string texts = test::shared_texts({"first", "second"});
    const struct {
        std::string password;
        int key_bits;
        bool opens;
    } cases[] = {{"VelvetSweatshop", 40, true}, {"VelvetSweatshop", 128, true}, {"secret", 128, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + " " + std::to_string(c.key_bits));
        test::write_compound_document("api.xls",
                                      test::crypto_api_encrypted_stream(sheets, texts, c.password, c.key_bits));
        if (!c.opens) {
            EXPECT_THROW((void)Workbook::read("api.xls"), FileError);
            continue;
        }
        const Workbook book = Workbook::read("api.xls");
        ASSERT_EQ(book.sheets.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const Worksheet& read = book.sheets[std::size_t(k)];
            EXPECT_EQ(read.name, "s" + std::to_string(k));
            EXPECT_EQ(read.text(0, 0), k == 0 ? "first" : "second");
            ASSERT_EQ(read.rows(), 81);
            for (int i = 1; i <= 80; ++i) EXPECT_EQ(read.number(i, 1), 100 * k + i) << k << " " << i;
        }
    }
}

}  // namespace
}  // namespace kovalt
