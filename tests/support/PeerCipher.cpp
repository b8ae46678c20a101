/*
 * Keeps one running RC4 state: keying shuffles the 256-byte table, and each byte ciphered then
 * moves the two indices and the table on. A text key goes through MD5 first, so the table is
 * filled from its digest.
 */
#include "support/PeerCipher.h"

#include <openssl/evp.h>

#include <cstring>

namespace kit {

void PeerCipher::Clear() {
    std::memset(m_s, 0, sizeof m_s);
    m_i = m_j = 0;
}

// The key repeats over the 256 steps, so length must not be 0; with 16 bytes, step 16 uses key[0]
// again.
void PeerCipher::SetKey(const uint8_t* key, size_t length) {
    for (int k = 0; k < 256; ++k) m_s[k] = uint8_t(k);
    m_i = m_j = 0;
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = uint8_t(j + m_s[k] + key[size_t(k) % length]);
        const uint8_t t = m_s[k];
        m_s[k] = m_s[j];
        m_s[j] = t;
    }
}

void PeerCipher::SetKeyText(const char* field, size_t fieldSize) {
    size_t n = 0;
    while (n < fieldSize && field[n]) ++n;
    const std::string digest = Md5(field, n);
    SetKey(reinterpret_cast<const uint8_t*>(digest.data()), digest.size());
}

// XOR makes the same call encrypt and decrypt. State carries over between calls, so bytes must
// pass in stream order.
void PeerCipher::Apply(uint8_t* bytes, size_t length) {
    for (size_t k = 0; k < length; ++k) {
        m_i = uint8_t(m_i + 1);
        m_j = uint8_t(m_j + m_s[m_i]);
        const uint8_t t = m_s[m_i];
        m_s[m_i] = m_s[m_j];
        m_s[m_j] = t;
        bytes[k] ^= m_s[uint8_t(m_s[m_i] + m_s[m_j])];
    }
}

std::string PeerCipher::Md5(const void* bytes, size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const char empty = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, length ? bytes : &empty, length) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest, &size) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? std::string(reinterpret_cast<const char*>(digest), size) : std::string();
}

}  // namespace kit
