#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Bytes.h"

/// Digests, encodings and signatures. Safe on any thread.
namespace engine::Crypto {

/// Lower-case hexadecimal digits.
std::string ToHex(ByteView bytes);
std::string Md5Hex(ByteView bytes);
std::string Md5Hex(std::string_view text);
std::string Sha256Hex(ByteView bytes);

/// The standard alphabet, padded. Decoding skips white space and throws `FormatError` for anything else amiss.
std::string ToBase64(ByteView bytes);
Bytes FromBase64(std::string_view text);

/// Fit for keys.
Bytes RandomBytes(std::size_t count);

/// Ed25519, with raw keys.
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kSignatureSize = 64;
Bytes PublicKeyOf(ByteView privateKey);
Bytes Sign(ByteView privateKey, ByteView message);
/// False also for a key or signature of the wrong size.
bool VerifySignature(ByteView publicKey, ByteView message, ByteView signature);

/// AES-256-GCM under a key of `kKeySize` bytes. `Decrypt` gives none for another key or altered bytes.
Bytes Encrypt(ByteView key, ByteView plain);
std::optional<Bytes> Decrypt(ByteView key, ByteView sealed);

}  // namespace engine::Crypto
