#pragma once
// The server's side of the payload cipher, written apart from the client's: a plain RC4 and the
// MD5 of the key text. Before a key it is in the all-zero state (a zero key stream), as the peer
// expects of a client that has not been keyed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

class PeerCipher {
public:
    PeerCipher() { Clear(); }
    void Clear();
    void SetKey(const uint8_t* key, size_t length);
    // Keys with the MD5 digest of the text up to its first NUL (the whole field without one).
    void SetKeyText(const char* field, size_t fieldSize);
    void Apply(uint8_t* bytes, size_t length);

    // The 16-byte MD5 digest of bytes.
    static std::string Md5(const void* bytes, size_t length);

private:
    uint8_t m_s[256];
    uint8_t m_i = 0, m_j = 0;
};

}  // namespace kit
