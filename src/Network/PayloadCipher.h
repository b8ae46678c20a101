#pragma once
// The message payload cipher: RC4 keyed by the MD5 digest of a text the server sends at login.
// One key stream serves both directions and every link, in the order the client uses it.
#include <openssl/rc4.h>

#include <cstddef>
#include <cstdint>

class Rc4Stream;

namespace PayloadCipher {

// Keys the stream from a fixed text field: the text up to its first NUL (the whole field without one).
void SetKeyFromText(const char* field, size_t fieldSize);
// Enciphers or deciphers in place, continuing the shared stream.
void Apply(uint8_t* bytes, size_t length);
// Back to the initial all-zero state (a zero key stream): used by tests and at process start.
void ResetState();
// The stream position, so that a body enciphered for a frame that never left can be taken back.
Rc4Stream SaveState();
void RestoreState(const Rc4Stream& saved);

// True for a body that travels enciphered: bit 15 when sent, bit 14 when received.
inline bool SendsEnciphered(uint32_t opcode) { return (opcode & 0x8000u) != 0; }
inline bool ReceivesEnciphered(uint32_t opcode) { return (opcode & 0x4000u) != 0; }
// A kind whose flags equal this value is exempt from the cipher.
constexpr uint32_t kCipherExemptFlags = 8;

}  // namespace PayloadCipher

// One RC4 key schedule of libcrypto. A copy is a saved position of the stream.
class Rc4Stream {
public:
    Rc4Stream() { Clear(); }
    void Clear();  // all-zero state: RC4 over it gives a zero key stream
    void SetKey(const uint8_t* key, size_t length);
    // The key is the MD5 digest of the text up to its first NUL (the whole field without one).
    void SetKeyFromText(const char* field, size_t fieldSize);
    void Apply(uint8_t* bytes, size_t length);

private:
    RC4_KEY m_key;
};
