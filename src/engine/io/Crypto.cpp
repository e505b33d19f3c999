/*
 * Wraps OpenSSL for digests, random bytes, Ed25519 signatures and AES-256-GCM, with hexadecimal
 * and Base64 beside them. Smart pointers own the library's objects, so they are freed when a call
 * throws too. Failures go through Require and throw, except where a bad input is an expected
 * answer: VerifySignature then gives false and Decrypt gives none. Encrypt and Decrypt share
 * RunCipher and FinishCipher and must agree on the layout of the sealed bytes.
 */
#include "engine/io/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine::Crypto {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// This is OpenSSL's default nonce length for GCM, which is why RunCipher never sets one; another
// size would need an extra control call.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void Require(bool succeeded, std::string_view operation) {
  if (succeeded) return;
  // OpenSSL queues its errors per thread. Emptying the queue keeps this failure from being taken
  // for that of a later call.
  ERR_clear_error();
  throw Error(fmt::format("{} failed", operation));
}

std::string DigestHex(const EVP_MD* algorithm, ByteView bytes) {
  // The buffer has room for the largest digest and `size` tells how much was filled: 16 bytes for
  // MD5, 32 for SHA-256, hence 32 or 64 digits of text.
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned size = 0;
  Require(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, algorithm, nullptr) == 1, "Hashing");
  return ToHex({digest.data(), size});
}

Key ReadPrivateKey(ByteView bytes) {
  // A raw key of any length but 32 bytes gives null here, which the next line turns into an
  // exception.
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()), EVP_PKEY_free);
  Require(key != nullptr, "Reading the private key");
  return key;
}

// The values are passed straight to EVP_CipherInit, which takes 1 for encrypting and 0 for
// decrypting.
enum class Direction { Decrypt = 0, Encrypt = 1 };

// Runs `input` through the cipher into `output`, which has its size, and leaves the tag to the caller.
CipherContext RunCipher(Direction direction, ByteView key, ByteView nonce, ByteView input, std::uint8_t* output) {
  CipherContext cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  // The key's size is tested before the cipher starts, because the library reads 32 bytes from the
  // pointer whatever the view's length. It likewise reads just 12 bytes of nonce, so callers may
  // pass the whole sealed buffer, which begins with it.
  Require(
      cipher && key.size() == kKeySize &&
          EVP_CipherInit(cipher.get(), EVP_aes_256_gcm(), key.data(), nonce.data(), static_cast<int>(direction)) == 1 &&
          EVP_CipherUpdate(cipher.get(), output, &written, input.data(), static_cast<int>(input.size())) == 1,
      "Running the cipher");
  return cipher;
}

// When encrypting, this completes the tag so that it can be fetched. When decrypting, it compares
// the tag set beforehand, and false means a mismatch.
bool FinishCipher(const CipherContext& cipher) {
  std::array<std::uint8_t, EVP_MAX_BLOCK_LENGTH> nothing{};  // a stream mode holds no bytes back
  int written = 0;
  return EVP_CipherFinal_ex(cipher.get(), nothing.data(), &written) == 1;
}

}  // namespace

std::string ToHex(ByteView bytes) { return fmt::format("{:02x}", fmt::join(bytes, "")); }

std::string Md5Hex(ByteView bytes) { return DigestHex(EVP_md5(), bytes); }

std::string Md5Hex(std::string_view text) { return Md5Hex(AsBytes(text)); }

std::string Sha256Hex(ByteView bytes) { return DigestHex(EVP_sha256(), bytes); }

std::string ToBase64(ByteView bytes) {
  // Each started group of three bytes takes four digits, so 4 bytes need (4 + 2) / 3 * 4 = 8. The
  // encoder also writes a closing zero, which lands on the string's own terminator.
  std::string text((bytes.size() + 2) / 3 * 4, '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  return text;
}

// Not the library's decoder, which takes padding in the middle of a text and counts it as data.
Bytes FromBase64(std::string_view text) {
  Bytes bytes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  size_t digits = 0;
  size_t padding = 0;
  for (const char character : text) {
    if (std::string_view(" \t\r\n").contains(character)) continue;
    if (character == '=') {
      ++padding;
      continue;
    }
    const size_t value = kBase64Digits.find(character);
    // Once padding has begun only more padding or white space may follow, so "TQ==TQ==" throws.
    if (value == std::string_view::npos || padding > 0) throw FormatError("The text is not valid Base64");
    ++digits;
    // At most 6 bits are still waiting here, so the mask loses none of them and keeps the number
    // small. For "TWE=", 19 and 22 make 1238, whose top 8 of 12 bits are 77 ('M'); the 4 left over
    // and the next digit, 4, give 97 ('a').
    bits = (bits & 0xFF) << 6 | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
    }
  }
  // Digits and padding together must fill groups of four: "TWE=" has 3 + 1 and passes, while "TWE"
  // throws.
  if (padding > 2 || (digits + padding) % 4 != 0) throw FormatError("The text is not valid Base64");
  return bytes;
}

Bytes RandomBytes(size_t count) {
  Bytes bytes(count);
  Require(RAND_bytes(bytes.data(), static_cast<int>(count)) == 1, "Drawing random bytes");
  return bytes;
}

Bytes PublicKeyOf(ByteView privateKey) {
  Bytes publicKey(kKeySize);
  // Goes in as the room available and comes back as the length written.
  size_t size = publicKey.size();
  Require(EVP_PKEY_get_raw_public_key(ReadPrivateKey(privateKey).get(), publicKey.data(), &size) == 1,
          "Deriving the public key");
  return publicKey;
}

Bytes Sign(ByteView privateKey, ByteView message) {
  const Key key = ReadPrivateKey(privateKey);
  const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Bytes signature(kSignatureSize);
  size_t size = signature.size();
  // Ed25519 hashes the message itself, so no digest is named, and the message must be given whole
  // in one call.
  Require(context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
              EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) == 1,
          "Signing");
  return signature;
}

bool VerifySignature(ByteView publicKey, ByteView message, ByteView signature) {
  // The calls below pass these sizes as constants, so a shorter view would be read past its end.
  if (publicKey.size() != kKeySize || signature.size() != kSignatureSize) return false;
  const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), kKeySize), EVP_PKEY_free);
  const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const bool valid =
      key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), signature.data(), kSignatureSize, message.data(), message.size()) == 1;
  // A signature that does not match can leave errors queued, and this path does not go through
  // Require to clear them.
  ERR_clear_error();
  return valid;
}

// The layout is nonce, cipher text, tag.
Bytes Encrypt(ByteView key, ByteView plain) {
  // Each message draws a fresh nonce; using one twice under the same key would break both the
  // secrecy and the tag of GCM.
  Bytes sealed = RandomBytes(kNonceSize);
  // A plain text of 100 bytes seals to 12 + 100 + 16 = 128.
  sealed.resize(kNonceSize + plain.size() + kTagSize);
  const auto cipher = RunCipher(Direction::Encrypt, key, sealed, plain, sealed.data() + kNonceSize);
  std::uint8_t* tag = sealed.data() + kNonceSize + plain.size();
  Require(FinishCipher(cipher) && EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1,
          "Encrypting");
  return sealed;
}

std::optional<Bytes> Decrypt(ByteView key, ByteView sealed) {
  // The shortest sealed form is 28 bytes, for an empty plain text. Anything less would make the
  // subtraction below wrap round to a huge size.
  if (key.size() != kKeySize || sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  Bytes plain(sealed.size() - kNonceSize - kTagSize);
  Bytes tag(sealed.end() - kTagSize, sealed.end());
  const auto cipher =
      RunCipher(Direction::Decrypt, key, sealed, sealed.subspan(kNonceSize, plain.size()), plain.data());
  // The tag has to be set before finishing, since finishing is what checks it. `plain` is already
  // filled by then but unproven, so a mismatch drops it.
  if (EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 || !FinishCipher(cipher)) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace engine::Crypto
