/*
 * Feeds a file piece by piece to OpenSSL's digest and spells the result as hex text.
 */
#include "utility/FileDigest.h"

#include <openssl/evp.h>

#include <fstream>
#include <vector>

std::string FileSha256(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        // Freeing a null context is allowed, so both failures share this exit.
        EVP_MD_CTX_free(context);
        return {};
    }
    std::vector<char> chunk(1 << 16);
    bool ok = true;
    while (ok && in) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        // The last, short read already sets the stream's fail state, yet its bytes still count.
        if (in.gcount() > 0) ok = EVP_DigestUpdate(context, chunk.data(), size_t(in.gcount())) == 1;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Reaching the end is normal; only bad() marks a read error.
    ok = ok && !in.bad() && EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}
