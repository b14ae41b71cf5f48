/*
 * Wraps OpenSSL's digests and random source as lowercase hex strings and bounded integers. The
 * hash functions all end in digestHex and toHex, and a failed digest or random draw throws rather
 * than returning a partial result.
 */
#include "devserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace devserver {
namespace {

std::string toHex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High nibble first: byte 0xAF becomes "af".
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

std::string digestHex(const EVP_MD* md, const std::string& data)
{
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), buf, &len, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return toHex(buf, len);
}

} // namespace

std::string md5Hex(const std::string& data) { return digestHex(EVP_md5(), data); }
std::string sha256Hex(const std::string& data) { return digestHex(EVP_sha256(), data); }

// The result has two characters per byte, so 16 gives 32.
std::string randomHex(int bytes)
{
    std::vector<unsigned char> buf(static_cast<size_t>(bytes));
    if (RAND_bytes(buf.data(), bytes) != 1)
        throw std::runtime_error("no randomness");
    return toHex(buf.data(), buf.size());
}

int randomBelow(int n)
{
    unsigned int v = 0;
    // Largest multiple of n within 32 bits; n must be positive. For n = 10 it is 4294967290, and
    // higher draws are repeated, since they would favour remainders 0 to 5.
    const unsigned int limit = 0xFFFFFFFFu - 0xFFFFFFFFu % static_cast<unsigned int>(n);
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
            throw std::runtime_error("no randomness");
    } while (v >= limit);
    return static_cast<int>(v % static_cast<unsigned int>(n));
}

// Each round hashes the previous 32 hex characters, not the raw 16 bytes.
std::string tripleMd5(const std::string& typed) { return md5Hex(md5Hex(md5Hex(typed))); }

std::string passwordHash(const std::string& salt, const std::string& sentHash)
{
    return sha256Hex(salt + ":" + sentHash);
}

bool constantTimeEqual(const std::string& a, const std::string& b)
{
    // Sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace devserver
