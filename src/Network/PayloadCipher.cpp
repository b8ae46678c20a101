#include "Network/PayloadCipher.h"

#include <openssl/evp.h>

#include <cstring>

// RC4 is kept here rather than taken from libcrypto: OpenSSL 3 moved it to the legacy provider, and
// the client relies on the all-zero state before the first key (a zero key stream), which a library
// context cannot represent. The digest of the key text comes from libcrypto.

void Rc4Stream::Clear() {
    std::memset(m_s, 0, sizeof(m_s));
    m_i = m_j = 0;
}

void Rc4Stream::SetKey(const uint8_t* key, size_t length) {
    for (int i = 0; i < 256; ++i) m_s[i] = static_cast<uint8_t>(i);
    m_i = m_j = 0;
    if (length == 0) return;
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + m_s[i] + key[static_cast<size_t>(i) % length]);
        uint8_t t = m_s[i];
        m_s[i] = m_s[j];
        m_s[j] = t;
    }
}

void Rc4Stream::SetKeyFromText(const char* field, size_t fieldSize) {
    size_t textLength = field ? strnlen(field, fieldSize) : 0;
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    static const char empty = 0;
    if (EVP_Digest(textLength ? field : &empty, textLength, digest, &digestLength, EVP_md5(), nullptr) != 1 ||
        digestLength != 16) {
        return;  // the digest cannot fail short of a broken library; the old key stays
    }
    SetKey(digest, 16);
}

void Rc4Stream::Apply(uint8_t* bytes, size_t length) {
    uint8_t i = m_i, j = m_j;
    uint8_t* s = m_s;
    for (size_t k = 0; k < length; ++k) {
        i = static_cast<uint8_t>(i + 1);
        uint8_t si = s[i];
        j = static_cast<uint8_t>(j + si);
        uint8_t sj = s[j];
        s[i] = sj;
        s[j] = si;
        bytes[k] ^= s[static_cast<uint8_t>(si + sj)];
    }
    m_i = i;
    m_j = j;
}

namespace PayloadCipher {

static Rc4Stream& State() {
    static Rc4Stream state;
    return state;
}

void SetKeyFromText(const char* field, size_t fieldSize) { State().SetKeyFromText(field, fieldSize); }
void Apply(uint8_t* bytes, size_t length) { State().Apply(bytes, length); }
void ResetState() { State().Clear(); }
Rc4Stream SaveState() { return State(); }
void RestoreState(const Rc4Stream& saved) { State() = saved; }

}  // namespace PayloadCipher
