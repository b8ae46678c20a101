/*
 * Checks the low-level pieces that network messages are built on: the bounded packet buffer and
 * its pool, identity and vector helpers, the timed request locks, and the payload cipher on both
 * the client's and the server double's side. The tests share no fixture; each builds its own
 * objects. Buffer calls return 0 on success and 1 on refusal, and a refusal must leave lengths,
 * positions and destinations as they were. Cipher objects must be keyed before use, since without
 * a key they pass data through unchanged.
 */
#include "Network/NetLocker.h"
#include "Network/NuvorID.h"
#include "Network/PayloadCipher.h"
#include "support/PeerCipher.h"
#include "Network/ProtocolData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

TEST(ProtocolData, WritesStopAtCapacityAndChangeNothingOnRefusal) {
    CProtocolData p(1024);
    // One byte more than the capacity, so the refused write still has a valid source to point at.
    std::vector<uint8_t> block(1025, 0xAB);
    EXPECT_EQ(p.WriteBytes(1025, block.data()), 1);
    EXPECT_EQ(p.length, 0);
    EXPECT_EQ(p.WriteBytes(1024, block.data()), 0);
    EXPECT_EQ(p.length, 1024);
    EXPECT_EQ(p.WriteU16(1), 1);
    EXPECT_EQ(p.WriteBytes(1, block.data()), 1);
    EXPECT_EQ(p.length, 1024);

    // With three bytes, the first U16 leaves one free. The second is refused whole, and the
    // single-byte write that follows proves that it did not use up the last byte.
    CProtocolData q(3);
    EXPECT_EQ(q.WriteU16(0x11234), 0);  // only the low 16 bits, little-endian
    EXPECT_EQ(q.data[0], 0x34);
    EXPECT_EQ(q.data[1], 0x12);
    EXPECT_EQ(q.WriteU16(5), 1);
    EXPECT_EQ(q.WriteBytes(1, block.data()), 0);
    // A negative size needs its own check: 3 - 1 = 2 is within the capacity, so a signed sum
    // compared with the limit would let it through.
    EXPECT_EQ(q.WriteBytes(-1, block.data()), 1);
}

TEST(ProtocolData, ReadsStopAtLengthAndLeaveDestinationAlone) {
    const uint8_t body[10] = {0x34, 0x12, 3, 4, 5, 6, 7, 8, 9, 10};
    CProtocolData w = CProtocolData::Wrap(10, body);
    // All bits are set beforehand to show that ReadU16 fills the whole 32-bit destination and
    // clears the upper half.
    uint32_t v = 0xFFFFFFFF;
    EXPECT_EQ(w.ReadU16(&v), 0);
    EXPECT_EQ(v, 0x1234u);
    w.readPos = 0;
    uint8_t out[11];
    EXPECT_EQ(w.ReadBytes(10, out), 0);
    uint8_t b = 0x77;
    EXPECT_EQ(w.ReadU8(&b), 1);
    EXPECT_EQ(b, 0x77);

    CProtocolData fresh = CProtocolData::Wrap(10, body);
    // The pattern would reveal a partial copy: 10 of the 11 bytes asked for do exist.
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(fresh.ReadBytes(11, out), 1);
    EXPECT_EQ(fresh.readPos, 0);
    for (uint8_t byte : out) EXPECT_EQ(byte, 0xEE);
    EXPECT_EQ(fresh.WriteBytes(1, body), 1);  // a borrowed body is never written

    CProtocolData owned(1024);
    owned.WriteBytes(6, body);
    // Two of the six written bytes remain, too few for a U32. The limit is the written length, not
    // the capacity of 1024.
    owned.readPos = 4;
    uint32_t u = 42;
    EXPECT_EQ(owned.ReadU32(&u), 1);
    EXPECT_EQ(u, 42u);
    EXPECT_EQ(owned.readPos, 4);
    owned.readPos = 0;
    EXPECT_EQ(owned.ReadU32(&u), 0);
    EXPECT_EQ(u, 0x04031234u);
}

TEST(ProtocolDataPool, GrowsByStepsAndHonoursUseCounts) {
    CProtocolDataPool pool(300, 50);
    std::vector<CProtocolData*> taken;
    for (int i = 0; i < 300; ++i) taken.push_back(pool.Get());
    EXPECT_EQ(pool.GetFreeCount(), 0);
    // An empty pool makes the caller's buffer and 50 spare ones, so the free count is 50 and not
    // 49. That is why 300 + 1 + 50 = 351 are free at the end.
    CProtocolData* extra = pool.Get();
    EXPECT_EQ(pool.GetFreeCount(), 50);
    EXPECT_EQ(extra->capacity, 1024);
    EXPECT_EQ(extra->timeStamp, -1.0f);

    // With two users, the first Release only lowers the count; the buffer goes back to the pool on
    // the second.
    extra->useCount = 2;
    pool.Release(extra);
    EXPECT_EQ(extra->useCount, 1);
    EXPECT_EQ(pool.GetFreeCount(), 50);
    pool.Release(extra);
    EXPECT_EQ(pool.GetFreeCount(), 51);
    for (CProtocolData* p : taken) pool.Release(p);
    EXPECT_EQ(pool.GetFreeCount(), 351);

    CProtocolData* again = pool.Get();
    again->WriteBytes(3, "abc");
    pool.Release(again);
    EXPECT_EQ(pool.Get()->length, 0);  // reset when handed out
}

TEST(Identity, OrderEqualityAndGroups) {
    EXPECT_TRUE(NuvorID2(0x30001, 5) < NuvorID2(0x30001, 6));
    EXPECT_TRUE(NuvorID2(0x30001, 6) < NuvorID2(0x30002, 0));
    // The type word is compared first and as unsigned. As a signed value 0xFFFFFFFF would be -1
    // and sort before 1.
    EXPECT_TRUE(NuvorID2(1, 0) < NuvorID2(0xFFFFFFFF, 0));
    EXPECT_FALSE(NuvorID2(0xFFFFFFFF, 0) < NuvorID2(1, 0));
    EXPECT_EQ(NuvorID2(0x10000, 5101), NuvorID2(0x10000, 5101));
    EXPECT_NE(NuvorID2(0x10000, 5101), NuvorID2(0x10000, 5102));
    EXPECT_TRUE(g_NullNuvorID2.IsNull());
    EXPECT_EQ(StateId().code, 0x10002u);

    // Where bits of both groups are set, group 2 wins: 0x0900 holds 0x0100 and 0x0800 and gives 2.
    struct {
        uint32_t word;
        int group;
    } groups[] = {{0x0800, 2}, {0x0100, 1}, {0x0900, 2}, {0x00FF, 0}, {0x4000, 1}, {0x8000, 2}};
    for (auto& g : groups) EXPECT_EQ(GetTypeWordGroup(g.word), g.group) << std::hex << g.word;

    AffectRecord affect;
    for (int i = 0; i < AffectRecord::kSize; ++i) EXPECT_EQ(affect.bytes[i], i == 11 ? 5 : 0);
}

TEST(Identity, VectorHelpers) {
    Vector3 v(3, 0, 4);
    // Normalize scales in place and returns the former length: (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8). A zero vector returns 0 and is left alone, which avoids dividing by zero.
    EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Vector3 zero;
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_FALSE(Vector3Differs(Vector3(1, 1, 1), Vector3(1.00005f, 1, 1)));
    EXPECT_TRUE(Vector3Differs(Vector3(1, 1, 1), Vector3(1.0002f, 1, 1)));
    // Comparisons with NaN are false, so a plain "difference greater than tolerance" test would
    // call these equal. NaN has to count as different.
    EXPECT_TRUE(Vector3Differs(Vector3(1, 1, 1), Vector3(1, 1, std::nanf(""))));
    Vector3 sum, diff;
    Vector3Add(&sum, Vector3(1, 2, 3), Vector3(4, 5, 6));
    Vector3Subtract(&diff, Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_EQ(sum.y, 7.0f);
    EXPECT_EQ(diff.z, -3.0f);
    EXPECT_EQ(AbsF32(-2.5f), 2.5f);
}

TEST(NetLocker, LocksUnlocksAndExpiresAfterFortySeconds) {
    NetLocker locker;
    EXPECT_EQ(g_pNetLocker, &locker);
    locker.Update(1.0);  // empty list
    EXPECT_FALSE(locker.IsLocked(5200));
    // Locks are counted: two calls to Lock need two calls to Unlock.
    locker.Lock(5200);
    locker.Lock(5200);
    EXPECT_TRUE(locker.IsLocked(5200));
    locker.Unlock(5200);
    EXPECT_TRUE(locker.IsLocked(5200));
    locker.Unlock(5200);
    EXPECT_FALSE(locker.IsLocked(5200));
    // An Unlock too many must not leave a negative count, or the next Lock would not hold.
    locker.Unlock(5200);

    locker.Lock(5200);
    // Update takes elapsed seconds, not a clock time. Lock 5200 ages 10 + 20 + 10 = 40 and still
    // holds, then expires at 40.1, while lock 7, taken 10 seconds later, has reached only 30.1.
    locker.Update(10.0);
    locker.Lock(7);
    locker.Update(20.0);
    locker.Update(10.0);
    EXPECT_TRUE(locker.IsLocked(5200));  // exactly 40 seconds
    locker.Update(0.1);
    EXPECT_FALSE(locker.IsLocked(5200));
    EXPECT_TRUE(locker.IsLocked(7));
    EXPECT_EQ(locker.size(), 1u);
}

// The server double's cipher is checked on its own against published values, so that the tests
// that pair it with the client compare two independent implementations.
TEST(PeerCipher, PublishedRc4VectorsAndMd5) {
    struct Vector {
        std::string key, plain;
        std::vector<uint8_t> cipher;
    } vectors[] = {{"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
                   {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
                   {"Secret", "Attack at dawn",
                    {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}}};
    for (const Vector& v : vectors) {
        // Each vector needs a fresh cipher, because RC4 state moves on with every byte applied.
        kit::PeerCipher peer;
        peer.SetKey(reinterpret_cast<const uint8_t*>(v.key.data()), v.key.size());
        std::vector<uint8_t> bytes(v.plain.begin(), v.plain.end());
        peer.Apply(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, v.cipher) << v.key;
        // The client's libcrypto stream agrees.
        Rc4Stream client;
        client.SetKey(reinterpret_cast<const uint8_t*>(v.key.data()), v.key.size());
        std::vector<uint8_t> clientBytes(v.plain.begin(), v.plain.end());
        client.Apply(clientBytes.data(), clientBytes.size());
        EXPECT_EQ(clientBytes, v.cipher) << v.key;
    }
    const std::string digest = kit::PeerCipher::Md5("abc", 3);
    const uint8_t expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    // The digest is 16 raw bytes, not hex text. The size is asserted first because memcmp reads
    // all 16.
    ASSERT_EQ(digest.size(), 16u);
    EXPECT_EQ(std::memcmp(digest.data(), expected, 16), 0);
    // Keyed from a text: the digest of the text up to its first NUL is the RC4 key.
    char field[40] = "abc";
    kit::PeerCipher byText, byDigest;
    byText.SetKeyText(field, sizeof field);
    byDigest.SetKey(expected, 16);
    // RC4 XORs its stream into the data, so zero bytes come out as the bare key stream.
    uint8_t a[8] = {}, b[8] = {};
    byText.Apply(a, 8);
    byDigest.Apply(b, 8);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
    kit::PeerCipher unkeyed;  // all-zero state: bodies pass unchanged
    uint8_t body[3] = {7, 8, 9};
    unkeyed.Apply(body, 3);
    EXPECT_EQ(body[0], 7);
    EXPECT_EQ(body[2], 9);
}

TEST(PayloadCipher, KnownStreamAndKeyTextUpToFirstNul) {
    // RC4 with the key "Key" gives the classic stream EB 9F 77 81 B7 34 CA 72 A7 19.
    Rc4Stream rc4;
    rc4.SetKey(reinterpret_cast<const uint8_t*>("Key"), 3);
    uint8_t text[9] = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
    rc4.Apply(text, sizeof(text));
    const uint8_t expected[9] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    EXPECT_EQ(std::memcmp(text, expected, 9), 0);

    Rc4Stream zero;  // before any key: bodies pass unchanged
    uint8_t body[4] = {1, 2, 3, 4};
    zero.Apply(body, 4);
    EXPECT_EQ(body[3], 4);

    char field[172] = {};
    std::memcpy(field, "0123456789", 10);
    // Byte 10 keeps the NUL from the initializer, so the key text ends there.
    std::memcpy(field + 11, "tail", 4);  // past the first NUL: ignored
    Rc4Stream a, b;
    a.SetKeyFromText(field, sizeof(field));
    b.SetKeyFromText("0123456789", 10);
    uint8_t x[16] = {}, y[16] = {};
    a.Apply(x, 16);
    b.Apply(y, 16);
    EXPECT_EQ(std::memcmp(x, y, 16), 0);
    uint8_t zeros[16] = {};
    // Two ciphers left without a key would also agree, both leaving zeros, so the stream must be
    // shown to be non-zero.
    EXPECT_NE(std::memcmp(x, zeros, 16), 0);
}
