#pragma once

// Older workbooks encrypted with RC4 as a spreadsheet program encrypts them, in its CryptoAPI form, which the office
// suite at hand cannot save. Header-only: a test program that includes it links the cryptographic library.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nettle/arcfour.h>
#include <nettle/sha1.h>

#include "support/biff.h"

namespace kovalt::test {

/// SHA-1 of these bytes, end to end.
inline std::string sha1_of(const std::vector<std::string>& pieces) {
    sha1_ctx context;
    sha1_init(&context);
    for (const std::string& piece : pieces)
        sha1_update(&context, piece.size(), reinterpret_cast<const std::uint8_t*>(piece.data()));
    std::string digest(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&context, digest.size(), reinterpret_cast<std::uint8_t*>(digest.data()));
    return digest;
}

/// The first `n` bytes of the RC4 key stream of a key.
inline std::string rc4_stream(const std::string& key, std::size_t n) {
    arcfour_ctx context;
    arcfour_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    std::string bytes(n, '\0');
    arcfour_crypt(&context, n, reinterpret_cast<std::uint8_t*>(bytes.data()),
                  reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return bytes;
}

/// A workbook stream of these sheets encrypted with `password` in the CryptoAPI form of RC4, with a key of
/// `key_bits`. The key of the stream's block b of 1,024 bytes is SHA-1 of (SHA-1 of the salt and the password in
/// UTF-16) and b in four bytes, cut to the key's size, a key of 40 bits followed by zeros to 128; each byte of the
/// stream that is encrypted is the byte of the key stream of its block at its place in the block. They are the
/// bodies of the records after FILEPASS, but for those of BOF and INTERFACEHDR records and the sheets' positions.
inline std::string crypto_api_encrypted_stream(const std::vector<BiffSheet>& sheets, const std::string& more_globals,
                                               const std::string& password, int key_bits) {
    const std::string salt = "made-up salt 16b";
    std::string password_bytes;
    for (const char c : password) password_bytes += c, password_bytes += '\0';
    const std::string base = sha1_of({salt, password_bytes});
    const auto key = [&](std::uint32_t block) {
        std::string number;
        Biff::put32(number, block);
        std::string k = sha1_of({base, number}).substr(0, std::size_t(key_bits / 8));
        if (key_bits == 40) k.resize(16, '\0');
        return k;
    };

    const std::string verifier = "verifier 16 byte";
    const std::string verifier_bytes = verifier + sha1_of({verifier});
    const std::string first_keys = rc4_stream(key(0), verifier_bytes.size());
    std::string encrypted_verifier;
    for (std::size_t k = 0; k < verifier_bytes.size(); ++k)
        encrypted_verifier += char(verifier_bytes[k] ^ first_keys[k]);
    std::string header;
    Biff::put32(header, 0x24), Biff::put32(header, 0), Biff::put32(header, 0x6801), Biff::put32(header, 0x8004);
    Biff::put32(header, std::uint32_t(key_bits)), Biff::put32(header, 1), Biff::put32(header, 0),
        Biff::put32(header, 0);
    for (const char c : std::string("Made-up Provider")) header += c, header += '\0';
    header += std::string(2, '\0');
    std::string filepass;
    Biff::put16(filepass, 1), Biff::put16(filepass, 4), Biff::put16(filepass, 2);
    Biff::put32(filepass, 0x24), Biff::put32(filepass, std::uint32_t(header.size()));
    filepass += header;
    Biff::put32(filepass, 16), filepass += salt;
    filepass += encrypted_verifier.substr(0, 16);
    Biff::put32(filepass, 20), filepass += encrypted_verifier.substr(16);
    Biff opening;
    opening.record(0x002F, filepass);
    opening.record(0x00E1, std::string("\xB0\x04", 2));
    std::string stream = biff_stream(sheets, more_globals, opening.bytes());

    bool after_filepass = false;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const auto type = std::uint16_t(std::uint8_t(stream[at]) | std::uint8_t(stream[at + 1]) << 8);
        const std::size_t length = std::uint8_t(stream[at + 2]) | std::uint8_t(stream[at + 3]) << 8;
        const std::size_t plain = type == 0x0809 || type == 0x002F || type == 0x00E1 ? length : type == 0x0085 ? 4 : 0;
        for (std::size_t k = at + 4 + plain; after_filepass && k < at + 4 + length; ++k)
            stream[k] ^= rc4_stream(key(std::uint32_t(k / 1024)), k % 1024 + 1).back();
        after_filepass = after_filepass || type == 0x002F;
        at += 4 + length;
    }
    return stream;
}

/// A workbook that every reader refuses, and what it is told.
struct RefusedWorkbook {
    std::string file, told;
    /// Whether the names of its sheets are read, as for a list that fills as the name is typed.
    bool lists_sheets = true;
};

/// Writes workbooks of the two waves (two_waves) cut short: within a record's header in either sheet, also under the
/// key that opens without a password, and at the end of a record of the second sheet; and workbooks of no sheet: a
/// first record alone, and with a FILEPASS record that that key opens.
inline std::vector<RefusedWorkbook> write_cut_workbooks() {
    const std::string plain = biff_stream(two_waves());
    const std::string locked = crypto_api_encrypted_stream(two_waves(), {}, "VelvetSweatshop", 40);
    const std::string record_cut = " has a damaged workbook stream: a record runs past its end.";
    const std::string sheet_cut = " has a damaged workbook stream: it ends before a sheet's EOF record.";
    const std::string none = " holds no sheet.";
    const std::vector<std::pair<RefusedWorkbook, std::string>> made = {
        {{"cut-ties.xls", record_cut}, cut_within_sheet(plain, 1, 3, 2)},
        {{"cut-wave2.xls", record_cut}, cut_within_sheet(plain, 2, 5, 1)},
        {{"cut-locked.xls", record_cut}, cut_within_sheet(locked, 1, 5, 3)},
        {{"unended.xls", sheet_cut}, cut_within_sheet(plain, 2, -1, 0)},
        {{"bof.xls", none, false}, plain.substr(0, record_starts(plain)[1])},
        {{"bof-locked.xls", none, false}, locked.substr(0, record_starts(locked)[2])},
    };
    std::vector<RefusedWorkbook> written;
    for (const auto& [refused, stream] : made) {
        write_compound_document(refused.file, stream);
        written.push_back({refused.file, refused.file + refused.told, refused.lists_sheets});
    }
    return written;
}

}  // namespace kovalt::test
