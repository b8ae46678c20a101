#include "Network/PayloadCipher.h"

#include <openssl/evp.h>

#include <cstring>

// RC4_set_key and RC4 are deprecated in OpenSSL 3 but still exported by libcrypto; the low-level key
// schedule is what the cipher needs: one stream shared by both directions, whose all-zero state
// before the first key gives a zero key stream.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void Rc4Stream::Clear() { std::memset(&m_key, 0, sizeof m_key); }

void Rc4Stream::SetKey(const uint8_t* key, size_t length) {
    if (!key || length == 0 || length > 256) return;
    RC4_set_key(&m_key, static_cast<int>(length), key);
}

void Rc4Stream::Apply(uint8_t* bytes, size_t length) {
    if (bytes && length) RC4(&m_key, length, bytes, bytes);
}

#pragma GCC diagnostic pop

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
