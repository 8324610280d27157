#include "table/xls_decryption.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <nettle/arcfour.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>

#include "table/biff_records.h"

namespace kovalt {
namespace {

using namespace biff;

/// Each block of so many bytes of the stream has a key of its own.
constexpr std::size_t block_bytes = 1024;

using Bytes = std::vector<std::uint8_t>;

Bytes utf16le(std::u16string_view text) {
    Bytes bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t c : text) bytes.push_back(std::uint8_t(c & 0xFF)), bytes.push_back(std::uint8_t(c >> 8));
    return bytes;
}

std::array<std::uint8_t, 4> little_endian(std::uint32_t x) {
    return {std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(x >> 16), std::uint8_t(x >> 24)};
}

/// The digest of these bytes, end to end, by nettle's MD5 or SHA-1.
Bytes digest(const nettle_hash& kind, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    // Room that new aligns for any of nettle's contexts.
    Bytes context(kind.context_size);
    kind.init(context.data());
    for (const auto piece : pieces) kind.update(context.data(), piece.size(), piece.data());
    Bytes out(kind.digest_size);
    kind.digest(context.data(), out.size(), out.data());
    return out;
}

/// How the key of each block follows from the password and the salt: a digest of a hash of them and the block's
/// number, cut to the key's size.
class BlockKeys {
public:
    /// The standard form: MD5 of the password, cut to 40 bits, and the salt, sixteen times over, cut to 40 bits
    /// again, gives keys of 128 bits.
    static BlockKeys standard(std::u16string_view password, std::span<const std::uint8_t, 16> salt) {
        const Bytes password_hash = digest(nettle_md5, {utf16le(password)});
        Bytes repeated;
        for (int k = 0; k < 16; ++k) {
            repeated.insert(repeated.end(), password_hash.begin(), password_hash.begin() + 5);
            repeated.insert(repeated.end(), salt.begin(), salt.end());
        }
        Bytes base = digest(nettle_md5, {repeated});
        base.resize(5);
        return BlockKeys(nettle_md5, std::move(base), 16);
    }

    /// The CryptoAPI form: SHA-1 of the salt and the password gives keys of `key_bits`, where one of 40 bits is
    /// followed by zeros to 128.
    static BlockKeys crypto_api(std::u16string_view password, std::span<const std::uint8_t> salt, int key_bits) {
        return BlockKeys(nettle_sha1, digest(nettle_sha1, {salt, utf16le(password)}), std::size_t(key_bits / 8));
    }

    const nettle_hash& hash() const { return *hash_; }

    Bytes key(std::uint32_t block) const {
        Bytes key = digest(*hash_, {base_, little_endian(block)});
        key.resize(key_bytes_);
        if (key_bytes_ == 5) key.resize(16, 0);
        return key;
    }

private:
    BlockKeys(const nettle_hash& hash, Bytes base, std::size_t key_bytes)
        : hash_(&hash), base_(std::move(base)), key_bytes_(key_bytes) {}

    const nettle_hash* hash_;
    Bytes base_;
    std::size_t key_bytes_;
};

/// The RC4 key stream over the whole workbook stream, applied to bytes at their places in it, from its start onwards.
class KeyStream {
public:
    explicit KeyStream(BlockKeys keys) : keys_(std::move(keys)) {}

    void apply(std::span<std::uint8_t> bytes, std::size_t at) {
        while (!bytes.empty()) {
            const std::size_t block = at / block_bytes, within = at % block_bytes;
            if (!keyed_ || block != block_ || within < used_) {
                const Bytes key = keys_.key(std::uint32_t(block));
                arcfour_set_key(&rc4_, key.size(), key.data());
                keyed_ = true, block_ = block, used_ = 0;
            }
            // The key stream of the bytes passed over, as of the records' headers, is used up all the same.
            arcfour_crypt(&rc4_, within - used_, passed_.data(), passed_.data());
            const std::size_t n = std::min(bytes.size(), block_bytes - within);
            arcfour_crypt(&rc4_, n, bytes.data(), bytes.data());
            used_ = within + n, at += n;
            bytes = bytes.subspan(n);
        }
    }

private:
    BlockKeys keys_;
    arcfour_ctx rc4_{};
    bool keyed_ = false;
    std::size_t block_ = 0, used_ = 0;
    std::array<std::uint8_t, block_bytes> passed_{};
};

/// Whether the password opens the encryption that a FILEPASS record's body describes: its verifier, decrypted by
/// the key of block 0, has the digest that follows it, decrypted on.
bool verifies(const BlockKeys& keys, std::span<const std::uint8_t> encrypted_verifier,
              std::span<const std::uint8_t> encrypted_digest) {
    Bytes verifier(encrypted_verifier.begin(), encrypted_verifier.end());
    Bytes verifier_digest(encrypted_digest.begin(), encrypted_digest.end());
    KeyStream stream(keys);
    stream.apply(verifier, 0);
    stream.apply(verifier_digest, verifier.size());
    return verifier_digest == digest(keys.hash(), {verifier});
}

/// The keys of the blocks, when the FILEPASS record's body describes RC4 encryption that the password opens.
std::optional<BlockKeys> keys_of(std::span<const std::uint8_t> body, std::u16string_view password) {
    // The kind of encryption, 1 for RC4, and the version of its description.
    if (body.size() < 6 || u16(body.data()) != 1) return std::nullopt;
    const std::uint16_t major = u16(body.data() + 2), minor = u16(body.data() + 4);
    if (major == 1 && minor == 1) {
        if (body.size() < 54) return std::nullopt;
        BlockKeys keys = BlockKeys::standard(password, body.subspan<6, 16>());
        if (!verifies(keys, body.subspan(22, 16), body.subspan(38, 16))) return std::nullopt;
        return keys;
    }
    if (major < 2 || major > 4 || minor != 2 || body.size() < 14) return std::nullopt;
    // Flags, the size of the header that follows, the header, then the verifier.
    const std::uint32_t header_size = u32(body.data() + 10);
    const std::size_t header = 14, verifier = header + header_size;
    if (header_size < 32 || verifier > body.size()) return std::nullopt;
    const std::uint32_t algorithm = u32(body.data() + header + 8), hash = u32(body.data() + header + 12);
    std::uint32_t key_bits = u32(body.data() + header + 16);
    if (key_bits == 0) key_bits = 40;
    constexpr std::uint32_t rc4 = 0x6801, sha_1 = 0x8004;
    if ((algorithm != rc4 && algorithm != 0) || (hash != sha_1 && hash != 0) || key_bits < 40 || key_bits > 128 ||
        key_bits % 8 != 0) {
        return std::nullopt;
    }
    if (body.size() - verifier < 4) return std::nullopt;
    const std::uint32_t salt_size = u32(body.data() + verifier);
    const std::size_t salt = verifier + 4, encrypted_verifier = salt + salt_size;
    if (salt_size != 16 || body.size() < encrypted_verifier + 16 + 4) return std::nullopt;
    const std::uint32_t hash_size = u32(body.data() + encrypted_verifier + 16);
    const std::size_t encrypted_hash = encrypted_verifier + 16 + 4;
    if (hash_size != SHA1_DIGEST_SIZE || body.size() < encrypted_hash + hash_size) return std::nullopt;
    BlockKeys keys = BlockKeys::crypto_api(password, body.subspan(salt, salt_size), int(key_bits));
    if (!verifies(keys, body.subspan(encrypted_verifier, 16), body.subspan(encrypted_hash, hash_size)))
        return std::nullopt;
    return keys;
}

/// How many bytes at the start of a record's body stay plain, of `length`.
std::size_t plain_bytes(std::uint16_t type, std::size_t length) {
    constexpr std::uint16_t interface_header = 0x00E1, exclusive_user = 0x0194, file_lock = 0x0195,
                            revisions_info = 0x0196, revisions_header = 0x0138;
    switch (type) {
        case bof:
        case filepass:
        case interface_header:
        case exclusive_user:
        case file_lock:
        case revisions_info:
        case revisions_header: return length;
        // The position of the sheet's substream.
        case boundsheet: return std::min<std::size_t>(length, 4);
        default: return 0;
    }
}

}  // namespace

std::optional<std::string> decrypted_workbook_stream(std::string stream, std::size_t filepass,
                                                     std::u16string_view password) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(stream.data());
    const std::size_t size = stream.size();
    if (filepass + 4 > size || u16(bytes + filepass) != biff::filepass) return std::nullopt;
    const std::size_t removed = 4 + u16(bytes + filepass + 2);
    if (filepass + removed > size) return std::nullopt;
    std::optional<BlockKeys> keys = keys_of({bytes + filepass + 4, removed - 4}, password);
    if (!keys) return std::nullopt;

    KeyStream key_stream(std::move(*keys));
    for (std::size_t at = filepass + removed; at + 4 <= size;) {
        const std::uint16_t type = u16(bytes + at);
        const std::size_t length = u16(bytes + at + 2), begin = at + 4, end = std::min(begin + length, size);
        const std::size_t plain = std::min(plain_bytes(type, length), end - begin);
        key_stream.apply({bytes + begin + plain, end - begin - plain}, begin + plain);
        at = begin + length;
    }

    stream.erase(filepass, removed);
    bytes = reinterpret_cast<std::uint8_t*>(stream.data());
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t type = u16(bytes + at), length = u16(bytes + at + 2);
        if (type == eof || at + 4 + length > stream.size()) break;
        if (type == boundsheet && length >= 4) {
            const std::uint32_t position = u32(bytes + at + 4);
            if (position > filepass) set32(stream, at + 4, std::uint32_t(position - removed));
        }
        at += 4 + length;
    }
    return stream;
}

}  // namespace kovalt
