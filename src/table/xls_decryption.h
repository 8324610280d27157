#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kovalt {

/// The password with which spreadsheet programs encrypt an older workbook that opens without asking for one: one
/// saved read-only, or with its structure or its sheets protected, whether or not that protection has a password.
inline constexpr std::u16string_view default_workbook_password = u"VelvetSweatshop";

/// A BIFF8 workbook stream whose FILEPASS record starts at `filepass`, decrypted with `password` into the stream that
/// the same workbook would have without encryption: the FILEPASS record is gone, and the positions of the sheets
/// that the BOUNDSHEET records give are moved to match. RC4 encryption is read in its standard form (MD5) and in its
/// CryptoAPI form (SHA-1). The bodies of the records after FILEPASS are encrypted by the stream's key for each block
/// of 1,024 bytes, at their places in the stream, but for the records that stay plain (BOF, FILEPASS, INTERFACEHDR,
/// USREXCL, FILELOCK, RRDINFO, RRDHEAD) and the sheets' positions in BOUNDSHEET records; the records' headers are
/// never encrypted.
/// Empty when the password does not verify against the record, and for encryption of another kind (the XOR
/// obfuscation, or a FILEPASS record that is damaged). Cost: linear in the stream.
std::optional<std::string> decrypted_workbook_stream(std::string stream, std::size_t filepass,
                                                     std::u16string_view password);

}  // namespace kovalt
