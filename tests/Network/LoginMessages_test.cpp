/*
 * Tests the login handlers in two ways: frames from a server double travel over a local connection
 * and through the dispatcher, or a body is handed straight to a handler. The fixture builds the
 * text tables, the dispatcher and the global login data, then a gate frame that connects to the
 * double while it is being built. Results are read from the sheets, the login data, the message
 * boxes, the recorders and the frames the double received. Handlers check which frame or sheet is
 * current, so tests switch to the right one first. Connect takes in the gate frame's own hello, so
 * that later frame counts start at zero.
 */
#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Frame/LoginFrames.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/PayloadCipher.h"
#include "Network/login_func.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/UILogin.h"
#include "Sheet3/SelectServerSheet.h"
#include "Sheet3/UISelectServer.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/UICreateCharSel.h"
#include "Interface/EditControl.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/GameServerDouble.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <climits>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sent behind the frames under test: once this opcode has been handled, the frames before it have
// been too.
constexpr uint16_t kSentinel = 0x0F01;
// Counts the sentinels handled, with or without a mark. It is global because the handler is a
// plain function without access to the fixture.
int g_sentinelSeen = 0;
uint32_t g_sentinelMark = 0;  // the mark of the last sentinel that carried one
// Reads the first four bytes as a little-endian mark. A shorter body, such as an empty one, only
// raises the count and leaves the last mark standing.
int Unflat_Sentinel(CProtocolData* packet) {
    if (packet->length >= 4)
        g_sentinelMark = uint32_t(packet->data[0]) | uint32_t(packet->data[1]) << 8 | uint32_t(packet->data[2]) << 16 |
                         uint32_t(packet->data[3]) << 24;
    return ++g_sentinelSeen, 0;
}

using LoginBytes = std::vector<uint8_t>;

// Writes the low byte first: -3 becomes FD FF FF FF. The shift is done on the unsigned value, so
// the sign plays no part. The caller makes sure that four bytes fit at that offset.
void PutI32(LoginBytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Writes no terminating zero. The text ends properly only because the callers' buffers are filled
// with zeros and the field is longer than the text.
void PutText(LoginBytes& b, size_t at, const std::string& s) { std::memcpy(b.data() + at, s.data(), s.size()); }
int32_t GetI32(const LoginBytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}
// Builds a body of plain 32-bit fields: {0, 88} gives eight bytes, with 88 at offset 4.
LoginBytes I32s(std::initializer_list<int32_t> values) {
    LoginBytes b(values.size() * 4);
    size_t at = 0;
    for (int32_t v : values) PutI32(b, at, v), at += 4;
    return b;
}

struct Equip {
    uint32_t type, value;
    uint8_t slot;
};
// What a test wants in one record of the character list. Style, variant, further and the two app
// bytes default to different values, so a handler that reads a neighbouring offset gives a wrong
// result the test can see.
struct CharRecord {
    int32_t id;
    std::string name;
    uint32_t typeWord = 0x00030000;
    uint8_t style = 2, variant = 5, further = 9, state = 0, app1 = 3, app2 = 4;
    uint16_t level = 40;
    float pos[3] = {1.5f, 2.0f, -3.0f};
    int32_t furtherValue = 1234;
    std::vector<Equip> equipment{};
    int32_t equipmentCount = -1;  // -1: the size of equipment
};

// Builds the list answer: result, count and kept value in 12 bytes, then records of 336 bytes. The
// count is written as given and not taken from chars, so a test can claim more characters than it
// supplies. At most four records are written; the rest stays zero.
LoginBytes CharacterList(int32_t result, int32_t count, const std::vector<CharRecord>& chars, int32_t kept = 55) {
    LoginBytes b(kCharacterListSize, 0);
    PutI32(b, 0, result);
    PutI32(b, 4, count);
    PutI32(b, 8, kept);
    for (size_t i = 0; i < chars.size() && i < 4; ++i) {
        const CharRecord& c = chars[i];
        // Record 0 starts at 12 and record 1 at 348. A record has 76 bytes of fixed fields and
        // room for 26 equipment entries of 10 bytes: 76 + 260 = 336.
        size_t at = 12 + i * 336;
        PutI32(b, at, c.id);
        // The next field starts at +25, which leaves 21 bytes here: 20 characters and a zero.
        PutText(b, at + 4, c.name);
        PutI32(b, at + 25, static_cast<int32_t>(c.typeWord));
        b[at + 29] = c.style;
        b[at + 33] = c.variant;
        b[at + 37] = c.further;
        b[at + 38] = c.state;
        b[at + 39] = c.app1;
        b[at + 40] = c.app2;
        b[at + 42] = static_cast<uint8_t>(c.level);
        b[at + 43] = static_cast<uint8_t>(c.level >> 8);
        for (int k = 0; k < 3; ++k) std::memcpy(b.data() + at + 45 + 4 * k, &c.pos[k], 4);
        PutI32(b, at + 68, c.furtherValue);
        // A count set by the test wins over the real number of entries, which lets a record claim
        // 27 entries while holding none.
        PutI32(b, at + 72, c.equipmentCount >= 0 ? c.equipmentCount : static_cast<int32_t>(c.equipment.size()));
        for (size_t e = 0; e < c.equipment.size(); ++e) {
            // An entry holds the type at +0, the value at +4 and the slot at +9; the byte at +8
            // stays zero.
            size_t entry = at + 76 + e * 10;
            PutI32(b, entry, static_cast<int32_t>(c.equipment[e].type));
            PutI32(b, entry + 4, static_cast<int32_t>(c.equipment[e].value));
            b[entry + 9] = c.equipment[e].slot;
        }
    }
    return b;
}

// Skips the connection, the cipher and the dispatcher, so the returned value is the handler's own.
int CallLogin(UnflatFunc handler, const LoginBytes& body) { return kit::CallUnflat(handler, body); }

// The text stored for an id spells out that id, so a wrong text in a popup shows at once which id
// was used.
std::string T(int id) { return "T" + std::to_string(id); }

// Holds everything a login handler touches. The login data, the cipher state and the sentinel
// counters live outside the fixture and outlast a test, so SetUp puts them back to a known start.
class LoginMessages : public ::testing::Test {
protected:
    // The order matters: the text files are written before the text manager is built on them, and
    // the login data and protocols are ready before the gate frame, which connects as soon as it
    // exists.
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {209, 211, 2025, 2026, 2027, 2028, 2029, 2031, 2068, 2069, 2070, 20023, 70440, 70442})
            text.Add().Set("ID", id).Set("Text", T(id));
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK");
        ui.WriteTo(root, "data/UIText.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        g_sentinelSeen = 0;
        g_sentinelMark = 0;
        // A key taken up in an earlier test must not carry over: this test's connection starts
        // without one.
        PayloadCipher::ResetState();
        // These switches start off; a test turns on the ones it needs.
        for (int n : {kContentAdapterAddress, kContentNoGateLoginBox, kContentLastCharacter}) Content(n, false);
        contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
        pool = std::make_unique<CProtocolDataPool>(300, 50);
        boxes = std::make_unique<CUIMsgBoxMgr>();
        core = std::make_unique<CDisposer>(0, 20000);
        RegisterLoginProtocols(*core);
        ProtocolRecord sentinel;
        sentinel.opcode = kSentinel;
        sentinel.unpack = Unflat_Sentinel;
        core->RegisterProtocol(sentinel);

        CClientLoginInfo& v = ClientLoginInfo;
        v = CClientLoginInfo{};
        v.AccountNo = 0x01020304;
        // 36 characters, so the key text fills offsets 4 to 39 of the gate login and its closing
        // zero falls on 40.
        v.LoginKey = std::string(36, 'k');
        v.LoginId = "wanderer";
        v.NationCode = "KR";
        v.ChosenServer.serverNo = 7;
        v.ChosenServer.worldNo = 9;
        v.ChosenServer.address = "127.0.0.1";
        // The port of the double, which has to be in place before SwitchTo builds the gate frame
        // below.
        v.ChosenServer.port = server.Port();

        // The gate frame connects to the chosen server and greets it as it is built.
        RegisterLoginFrames();
        frames = std::make_unique<DocFrameManagerClass2>();
        SwitchTo(DOCFRAME_GATE);
    }
    // Takes the dispatcher down first and the frames last, then empties the global login data so
    // that no account leaks into the next test.
    void TearDown() override {
        core.reset();
        boxes.reset();
        pool.reset();
        frames.reset();
        ClientLoginInfo = CClientLoginInfo{};
    }
    // Can be called again for the same switch, as the cases of GateLoginAnswers do. The tag is the
    // one SetUp gave the contents manager.
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }

    // Makes a new frame of that kind current with its entry sheet, as its first update does.
    void SwitchTo(int kind) {
        // The request alone changes nothing yet; the Input call carries it out, and the check
        // after it confirms that the frame is current.
        frames->RequestFrame(kind);
        frames->Input(0.0);
        ASSERT_EQ(frames->GetCurrentFrameId(), kind);
        // The gate frame enters on the character selection, the system frame on the login sheet.
        ChangeSheet(kind == DOCFRAME_GATE ? SHEET_SELECT_PLAYER : SHEET_LOGIN);
    }
    void ChangeSheet(int id) {
        frames->RequestSheet(id);
        // RequestSheet only notes the id, and this call makes the sheet current. Tests that read
        // GetRequestedSheet look at the state between the two.
        frames->GetCurrentFrame()->ProcessSheetRequest();
    }
    template <class Sheet>
    Sheet& FrameSheet(int id) {
        // Looked up on each call, so after a frame switch the caller gets the new frame's sheet.
        // The cast gives null for a missing sheet and for one of another class.
        Sheet* sheet = dynamic_cast<Sheet*>(frames->FindSheet(id));
        EXPECT_NE(sheet, nullptr) << "sheet " << id;
        return *sheet;
    }
    SelectPlayerSheetClass3& Select() { return FrameSheet<SelectPlayerSheetClass3>(SHEET_SELECT_PLAYER); }
    PlayerCreateSheet& Create() { return FrameSheet<PlayerCreateSheet>(SHEET_PLAYER_CREATE); }
    LoginSheetClass3& Login() { return FrameSheet<LoginSheetClass3>(SHEET_LOGIN); }
    // Gives the codes in the order the boxes are held, or an empty list when the current frame is
    // not the gate frame.
    std::vector<int> GateErrorCodes() const {
        std::vector<int> codes;
        if (auto* gate = dynamic_cast<GateDocFrameClass2*>(frames->GetCurrentFrame()))
            for (const auto& box : gate->GetErrorBoxes()) codes.push_back(box.code);
        return codes;
    }

    // The gate frame's connection, with its hello received and forgotten.
    void Connect() {
        // The hello is sent once per connection and forgotten below, so a second call would wait
        // for a frame that does not come.
        if (m_greeted) return;
        ASSERT_TRUE(server.WaitForClient());
        ASSERT_EQ(Sent(1)[0].opcode, RCM_GATE_HELLO);
        server.ClearReceived();
        m_greeted = true;
    }
    NetLocker& Locker() { return *frames->GetNetLocker(); }
    bool m_greeted = false;
    // Sends a frame from the server and dispatches until it was handled: until the sentinel sent
    // after it, with a mark of its own, was. A sentinel left over from an earlier step (one that
    // arrived after that step's own) must not end this step before its frame was dispatched.
    bool Deliver(uint16_t opcode, const LoginBytes& body) {
        // The first mark is 1, and SetUp cleared the last seen mark to 0, so a new mark never
        // matches before its own sentinel arrives.
        const uint32_t mark = ++m_sentinelMark;
        if (!server.SendFrame(opcode, body) || !server.SendFrame(kSentinel, I32s({int32_t(mark)}))) return false;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Waits two seconds at most, so a lost frame makes the step return false instead of
        // hanging the test.
        while (g_sentinelMark != mark && std::chrono::steady_clock::now() < end) {
            // The handlers run inside this call on the test's own thread, so once the loop ends
            // their effects can be read without locking.
            core->ProcessNetwork(kFrameGate);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return g_sentinelMark == mark;
    }
    uint32_t m_sentinelMark = 0;
    // The frames the client sent, once 'count' have arrived.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        // Frames still queued in the client must go out first, or the wait would be for something
        // that was never sent. The count is the total since the last ClearReceived, not the number
        // of new frames, and the returned list can be longer.
        core->FlushSend();
        EXPECT_TRUE(server.WaitForFrames(count)) << "frames: " << server.ReceivedCount();
        return server.Received();
    }
    // Looks for a part of the text in all reports since the test began, not just in the latest.
    bool ReportedBody(const std::string& text) {
        for (const auto& r : reports.Reports())
            if (r.body.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared first and so destroyed last: the directory outlives the text manager that was built
    // on it.
    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    CContentsManager contents;
    kit::BugReportRecorder reports;
    kit::EngineReportRecorder engine;
    std::unique_ptr<DocFrameManagerClass2> frames;
    kit::GameServerDouble server;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<CDisposer> core;
};

// The key body has a fixed size; whatever the text does not fill is zero.
LoginBytes KeyText(size_t size, const std::string& text) {
    LoginBytes key(size, 0);
    PutText(key, 0, text);
    return key;
}

}  // namespace

// Follows the hello both ways and checks the login request byte by byte after the double has
// deciphered it.
TEST_F(LoginMessages, HelloKeyAndTheEncipheredGateLogin) {
    Connect();
    ASSERT_EQ(core->SendProtocol(RCM_GATE_HELLO, nullptr, g_NullNuvorID2), 0);
    auto frames = Sent(1);
    EXPECT_EQ(frames[0].opcode, RCM_GATE_HELLO);
    EXPECT_TRUE(frames[0].body.empty());

    LoginBytes key = KeyText(kGateHelloKeySize, "gate-session-key-7f3a");
    // The key itself goes out in the clear, since the double takes it up only on the next line.
    // The client cannot answer in between, because it dispatches only in the loop below.
    ASSERT_TRUE(server.SendFrame(RCM_GATE_HELLO, key));
    server.SetKeyText(reinterpret_cast<const char*>(key.data()), key.size());  // before the client answers
    // Without a body it carries no mark, so the loop below watches the count of sentinels.
    ASSERT_TRUE(server.SendFrame(kSentinel, {}));
    while (g_sentinelSeen == 0) core->ProcessNetwork(kFrameGate), std::this_thread::sleep_for(std::chrono::milliseconds(1));

    frames = Sent(2);
    ASSERT_EQ(frames[1].opcode, RCM_GATE_LOGIN);
    const LoginBytes& b = frames[1].body;  // deciphered by the server's half of the stream
    // 71 bytes: account number 4, key text 37, server and world number 1 each, login id 21, nation
    // code 3 and a last field of 4.
    ASSERT_EQ(b.size(), 71u);
    EXPECT_EQ(GetI32(b, 0), 0x01020304);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 4)), std::string(36, 'k'));
    EXPECT_EQ(b[40], 0);
    EXPECT_EQ(b[41], 7);
    EXPECT_EQ(b[42], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 43)), "wanderer");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 64)), "KR");
    EXPECT_EQ(GetI32(b, 67), 0);
    EXPECT_EQ(GetLoginStepCount(), 20);
    EXPECT_EQ(GetLoginStepCode(0), 0xD101u);
    EXPECT_EQ(GetLoginStepCode(19), 0xD10Eu);

    // A second hello leaves the same twenty steps.
    EXPECT_EQ(CallLogin(Unflat_GateHello, key), 0);
    EXPECT_EQ(GetLoginStepCount(), 20);
    EXPECT_EQ(GetLoginStepCode(19), 0xD10Eu);
}

// Runs the gate login answer through success and failure under both switches. Success sends the
// next request; failure returns 1, writes a line to the engine log and shows a box unless the
// switch forbids it.
TEST_F(LoginMessages, GateLoginAnswers) {
    struct Case {
        int32_t result;
        bool adapterSwitch, noBoxSwitch;
        int expectReturn;
        uint16_t expectSent;  // 0: nothing
        int expectBoxCode;    // 0: no box
    };
    // The box code is the result combined with 3000 by a bitwise or, not a sum. For 5 both give
    // 3005, but -20 | 3000 is -4.
    const Case cases[] = {
        {0, false, false, 0, RCM_GATE_ALLCHARACTER, 0},
        {0, true, false, 0, RCM_GATE_ADAPTER_ADDRESS, 0},
        {5, false, false, 1, 0, 3005},
        {5, false, true, 1, 0, 0},
        {-20, false, false, 1, 0, -20 | 3000},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        server.ClearReceived();
        // A new manager for each case, so a box from the case before is not counted again.
        boxes = std::make_unique<CUIMsgBoxMgr>();
        engine.Clear();
        Content(kContentAdapterAddress, c.adapterSwitch);
        Content(kContentNoGateLoginBox, c.noBoxSwitch);
        LoginBytes body = I32s({c.result});
        // The body is the four-byte result and one flag byte, which a successful login keeps as
        // GateLoginFlag.
        body.push_back(0x42);
        EXPECT_EQ(CallLogin(Unflat_GateLogin, body), c.expectReturn);
        if (c.expectSent) {
            auto frames = Sent(1);
            EXPECT_EQ(frames[0].opcode, c.expectSent);
            EXPECT_EQ(frames[0].body.size(), c.expectSent == RCM_GATE_ADAPTER_ADDRESS ? 6u : 0u);
            EXPECT_EQ(ClientLoginInfo.GateLoginFlag, 0x42);
        } else {
            EXPECT_TRUE(engine.Any("Gate Login Fail (" + std::to_string(c.result) + ")"));
        }
        if (c.expectBoxCode) {
            ASSERT_EQ(boxes->GetBoxes().size(), 1u);
            // The second half of the identity is unsigned, so the code -4 is compared as
            // 0xFFFFFFFC.
            EXPECT_EQ(boxes->GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, static_cast<uint32_t>(c.expectBoxCode)));
        } else {
            EXPECT_TRUE(boxes->GetBoxes().empty());
        }
    }
    SwitchTo(DOCFRAME_SYSTEM);
    // Eight bytes are more than the five needed, so the refusal comes from the frame and not from
    // the length.
    EXPECT_EQ(CallLogin(Unflat_GateLogin, I32s({0, 0})), 1);  // not the gate frame
}

// Sends a list through the connection and checks each field's place, the equipment rules and the
// clearing of what was there before.
TEST_F(LoginMessages, CharacterListFillsTheSlots) {
    Connect();
    Content(kContentLastCharacter, true);
    // Moves the step index off its start, so the zero checked below proves that the list resets
    // it.
    AdvanceLoginStepIndex();
    Select().listMark = true;
    // Slot 3 is not in the new list; it must come out empty and not keep the old character.
    Select().slots[3].inUse = true;
    Select().slots[3].name = "old";
    CharRecord first{101, "Aria"};
    // The entries cover the edges: slot 29 is the last valid one, slot 30 is reported and dropped,
    // type 0 is reported and not stored, and the entry behind them must still arrive.
    first.equipment = {{5001, 11, 0}, {5002, 12, 29}, {5003, 13, 30}, {0, 14, 4}, {5005, 15, 7}};
    CharRecord second{102, "Bram"};
    second.app1 = 0;
    second.app2 = 6;
    second.state = 1;
    ASSERT_TRUE(Deliver(RCM_GATE_ALLCHARACTER, CharacterList(0, 2, {first, second})));

    const CharacterSlot& a = Select().slots[0];
    EXPECT_TRUE(a.inUse);
    EXPECT_EQ(a.id, 101);
    EXPECT_EQ(a.name, "Aria");
    EXPECT_EQ(a.typeWord, 0x00030000u);
    EXPECT_EQ(a.style, 2);
    EXPECT_EQ(a.variant, 5);
    EXPECT_EQ(a.furtherByte, 9);
    EXPECT_EQ(a.furtherValue, 1234);
    EXPECT_EQ(a.level, 40);
    EXPECT_EQ(a.appearance1, 3);
    EXPECT_EQ(a.appearance2, 4);
    EXPECT_FLOAT_EQ(a.position.z, -3.0f);
    EXPECT_EQ(a.equipment[0].itemType, 5001u);
    EXPECT_EQ(a.equipment[29].itemType, 5002u);  // slot 29 is stored
    EXPECT_EQ(a.equipment[29].itemValue, 12u);
    EXPECT_EQ(a.equipment[4].itemType, 0u);      // type 0 is not stored
    EXPECT_EQ(a.equipment[7].itemType, 5005u);   // entries after the overflow are still read
    EXPECT_TRUE(a.modelShown);
    const CharacterSlot& b = Select().slots[1];
    // A first appearance byte of 0 turns both into 0xFF, so the 6 in the second is dropped as
    // well. The first character, with 3 and 4, keeps its own.
    EXPECT_EQ(b.appearance1, 0xFF);
    EXPECT_EQ(b.appearance2, 0xFF);
    EXPECT_EQ(b.state, 1);
    EXPECT_FALSE(Select().slots[3].inUse);
    EXPECT_EQ(Select().slots[3].name, "");
    EXPECT_FALSE(Select().listMark);
    EXPECT_EQ(Select().keptListValue, 55);
    EXPECT_EQ(GetLoginStepIndex(), 0);
    EXPECT_TRUE(ReportedBody("ItemSlot Overflow... [nItemSlot:30]"));
    EXPECT_TRUE(ReportedBody("Character item type is zero"));

    auto frames = Sent(1);  // the last-character request with the account number
    EXPECT_EQ(frames[0].opcode, RCM_GATE_LAST_CHARACTER);
    EXPECT_EQ(frames[0].body, I32s({0x01020304}));

    // Count 0 empties every slot.
    ASSERT_TRUE(Deliver(RCM_GATE_ALLCHARACTER, CharacterList(0, 0, {})));
    for (const CharacterSlot& slot : Select().slots) EXPECT_FALSE(slot.inUse);
}

// Each refused list must leave slot 0, its id and the list mark as they are, which means the whole
// body is checked before anything is written.
TEST_F(LoginMessages, BadCharacterListsChangeNothing) {
    Select().slots[0].inUse = true;
    Select().slots[0].id = 9;
    Select().listMark = true;
    CharRecord many{1, "X"};
    // One more than the 26 entries that fit in a 336-byte record.
    many.equipmentCount = 27;
    LoginBytes full = CharacterList(0, 2, {CharRecord{1, "A"}, CharRecord{2, "B"}});
    // Keeps the header, the first record and 100 bytes of the second. The first record is
    // complete, yet it must not reach slot 0 either.
    LoginBytes truncated(full.begin(), full.begin() + 12 + 336 + 100);
    struct Case {
        const char* what;
        LoginBytes body;
        const char* report;
    };
    const Case cases[] = {
        {"truncated record", truncated, "Bad body of 0xE002"},
        {"header cut", LoginBytes(8, 0), "Bad body of 0xE002"},
        {"count above four", CharacterList(0, 5, {}), "Character count out of range (5)"},
        {"negative count", CharacterList(0, -1, {}), "Character count out of range (-1)"},
        {"equipment count above 26", CharacterList(0, 1, {many}), "equipment count out of range (27)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CallLogin(Unflat_GateAllCharacter, c.body), 1);
        EXPECT_TRUE(ReportedBody(c.report));
        EXPECT_TRUE(Select().slots[0].inUse);
        EXPECT_EQ(Select().slots[0].id, 9);
        EXPECT_TRUE(Select().listMark);
    }
    // A failed result is refused even though its count of 0 would otherwise empty the slots.
    EXPECT_EQ(CallLogin(Unflat_GateAllCharacter, CharacterList(-3, 0, {})), 1);
    EXPECT_TRUE(ReportedBody("Gate ALLCHARACTER_1 err (-3)"));
    EXPECT_TRUE(Select().slots[0].inUse);
    SwitchTo(DOCFRAME_SYSTEM);
    EXPECT_EQ(CallLogin(Unflat_GateAllCharacter, CharacterList(0, 0, {})), 1);
    EXPECT_TRUE(ReportedBody("It's not gate frame in ALLCHARACTER_1"));

    // A longer body than the records need is read as usual.
    SwitchTo(DOCFRAME_GATE);
    LoginBytes oversized = CharacterList(0, 1, {CharRecord{44, "Long"}});
    // The added bytes are not zero, so reading past the records would show up as wrong values.
    oversized.resize(3000, 0xEE);
    EXPECT_EQ(CallLogin(Unflat_GateAllCharacter, oversized), 0);
    EXPECT_EQ(Select().slots[0].id, 44);

    // Other short bodies fail without effect.
    int steps = GetLoginStepCount();
    // A key that is too short must not set up the login steps, so the step count stays as it was.
    EXPECT_EQ(CallLogin(Unflat_GateHello, LoginBytes(100, 'x')), 1);
    EXPECT_EQ(GetLoginStepCount(), steps);
    // The result alone is four bytes; the flag byte behind it is missing.
    EXPECT_EQ(CallLogin(Unflat_GateLogin, I32s({0})), 1);
    EXPECT_EQ(CallLogin(Unflat_CharCheckState1, I32s({0, 1})), 1);
}

// Handles one answer per case from the same start. A refusal also returns 0, since the answer was
// understood, and it shows a popup in place of emptying the slot.
TEST_F(LoginMessages, DeleteAnswers) {
    struct Case {
        int32_t result;
        std::string popup;  // empty: the slot is removed
    };
    // -1113 and -4 share one text, -3 has its own, and -77 gets text 2029.
    const Case cases[] = {{0, ""}, {-1113, T(2028)}, {-4, T(2028)}, {-3, T(2027)}, {-77, T(2029)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Select().slots[1].inUse = true;
        Select().slots[1].id = 5;
        Select().slots[1].typeWord = 0x30000;
        Select().selected = 1;
        Select().waiting = true;
        Select().popups.clear();
        // Stands in for the lock of a delete request under way. The answer must release it on
        // success and on refusal, or the player could not ask again.
        Locker().Lock(RCM_CHAR_DELETE);
        EXPECT_EQ(CallLogin(Unflat_CharDelete, I32s({c.result})), 0);
        EXPECT_FALSE(Select().waiting);
        EXPECT_FALSE(Locker().IsLocked(RCM_CHAR_DELETE));
        if (c.popup.empty()) {
            EXPECT_FALSE(Select().slots[1].inUse);
            // An emptied slot has a type word with all bits set, not zero.
            EXPECT_EQ(Select().slots[1].typeWord, 0xFFFFFFFFu);
            EXPECT_EQ(Select().selected, -1);
            EXPECT_TRUE(Select().popups.empty());
        } else {
            EXPECT_TRUE(Select().slots[1].inUse);
            ASSERT_EQ(Select().popups.size(), 1u);
            EXPECT_EQ(Select().popups[0].kind, 9);
            EXPECT_EQ(Select().popups[0].text, c.popup);
        }
    }
}

// Checks the mapping of results to codes first, then follows one character through the check, the
// state change and their answers.
TEST_F(LoginMessages, StateChangeResultsAndChecks) {
    struct Map {
        int32_t result;
        int code;
    };
    // Some results are renumbered, such as -1101 to 20, some pass unchanged, such as -6005 and 45,
    // and others, such as -6015 and 7, all become 19.
    for (Map m : {Map{-1101, 20}, Map{-1114, 33}, Map{-1124, 47}, Map{-6026, 46}, Map{-1225, -1125}, Map{-1121, -6023},
                  Map{-1122, -6024}, Map{-1123, -6019}, Map{-6005, -6005}, Map{-6014, -6014}, Map{-6020, -6020},
                  Map{-1116, -1116}, Map{45, 45}, Map{-9000001, -9000001}, Map{-6015, 19}, Map{-1119, 19}, Map{7, 19}})
        EXPECT_EQ(MapStateChangeResult(m.result), m.code) << m.result;

    Connect();
    Select().slots[2].inUse = true;
    Select().slots[2].id = 88;
    Select().selected = 2;
    ASSERT_TRUE(Select().SendCheckState(1));
    // Refused while the first request has no answer, and nothing is sent: the second frame checked
    // below is already the state change.
    EXPECT_FALSE(Select().SendCheckState(1));  // waiting
    // This result opens the first confirmation page and keeps the three values behind it; the 6 is
    // the last of them.
    EXPECT_EQ(CallLogin(Unflat_CharCheckState1, I32s({-1112, 4, 5, 6})), 0);
    EXPECT_EQ(Select().confirmationPage, 1);
    EXPECT_EQ(Select().keptValues[2], 6);
    // Result 0 needs no confirmation, so the handler itself sends the state change for the
    // selected character, with its id 88 as the body.
    EXPECT_EQ(CallLogin(Unflat_CharCheckState1, I32s({0, 0, 0, 0})), 0);  // sends the state change
    auto frames = Sent(2);
    EXPECT_EQ(frames[0].opcode, RCM_CHAR_CHECK_STATE1);
    EXPECT_EQ(frames[1].opcode, RCM_CHAR_SET_STATE1);
    EXPECT_EQ(frames[1].body, I32s({88}));

    EXPECT_EQ(CallLogin(Unflat_CharSetState1, I32s({-1105, 88})), 0);
    EXPECT_EQ(Select().messages.back(), 24);
    // -1003 adds no message, so the count stays at the one that -1105 left.
    EXPECT_EQ(CallLogin(Unflat_CharSetState1, I32s({-1003, 88})), 0);
    EXPECT_EQ(Select().messages.size(), 1u);
    // Success puts the slot into state 2, changes the model's animation, shows a text and drops
    // the selection.
    EXPECT_EQ(CallLogin(Unflat_CharSetState2, I32s({0, 88, 0})), 0);
    EXPECT_EQ(Select().slots[2].state, 2);
    EXPECT_EQ(Select().slots[2].modelAnimation, 3);
    EXPECT_EQ(Select().popups.back().text, T(70442));
    EXPECT_EQ(Select().selected, -1);
    EXPECT_EQ(CallLogin(Unflat_CharCheckState2, I32s({-6016, 1, 2, 3, 0})), 0);
    EXPECT_EQ(Select().confirmationPage, 2);
    EXPECT_EQ(CallLogin(Unflat_CharSetState1, I32s({0, 4444})), 0);  // no such character
    EXPECT_EQ(GateErrorCodes(), (std::vector<int>{24, 20}));  // the seal answer's box, then no such character
    // A state-1 character refuses selection with its text.
    Select().slots[2].state = 1;
    EXPECT_FALSE(Select().SelectById(88, 7));
    EXPECT_EQ(Select().popups.back().text, T(2025));
}

// Follows a character from creation through selection to a new name, then checks the small notices
// of the gate.
TEST_F(LoginMessages, CreationRenameAndNotices) {
    PlayerCreateSheet& create = Create();
    // No layouts here: the creation window holds no name (typed names: the creation sheet's tests).
    g_ChosenCharacterType = 213044;
    // The two choices come back below as the new slot's style and variant, since the answer
    // carries only a result and an id.
    create.SetFirstVariant(3);
    create.SetSecondVariant(11);
    // With slot 0 taken, the new character must go to slot 1, the first free one.
    Select().slots[0].inUse = true;
    Locker().Lock(RCM_CHAR_CREATE);
    // The answer reports success but arrives on the wrong sheet. No character is made, yet the
    // lock is released.
    EXPECT_EQ(CallLogin(Unflat_CharCreate, I32s({0, 300})), 1);  // the select sheet is current
    EXPECT_TRUE(engine.Any("current sheet is wrong"));
    EXPECT_FALSE(Select().slots[1].inUse);
    EXPECT_FALSE(Locker().IsLocked(RCM_CHAR_CREATE));

    ChangeSheet(SHEET_PLAYER_CREATE);
    // Clears the boxes left from before, so the counts below start at zero.
    boxes->CloseAllBoxes();
    EXPECT_EQ(CallLogin(Unflat_CharCreate, I32s({40, 0})), 0);
    EXPECT_FALSE(create.IsRequestSent());
    ASSERT_EQ(boxes->GetBoxes().size(), 1u);
    EXPECT_EQ(boxes->GetBoxes()[0]->openedWith, T(211));
    // A server repeating the refusal stacks no box (a fuzzed stream held a million of them): the box
    // that says it stands; another refusal has its own.
    for (int i = 0; i < 1000; ++i) CallLogin(Unflat_CharCreate, I32s({40, 0}));
    EXPECT_EQ(boxes->GetBoxes().size(), 1u);
    // A different result brings its own text, so a second box opens beside the first.
    CallLogin(Unflat_CharCreate, I32s({16, 0}));
    EXPECT_EQ(boxes->GetBoxes().size(), 2u);
    Content(kContentLastCharacter, true);
    EXPECT_EQ(CallLogin(Unflat_CharCreate, I32s({0, 300})), 0);
    const CharacterSlot& made = Select().slots[1];
    EXPECT_TRUE(made.inUse);
    EXPECT_EQ(made.id, 300);
    EXPECT_EQ(made.name, "");
    EXPECT_EQ(made.level, 1);
    EXPECT_EQ(made.typeWord, 213044u);
    EXPECT_EQ(made.style, 3);
    EXPECT_EQ(made.variant, 11);
    EXPECT_EQ(made.appearance1, 0xFF);
    // The sheet change is only requested here. The id waits in preselectId until the selection
    // sheet's next update.
    EXPECT_EQ(frames->GetRequestedSheet(), SHEET_SELECT_PLAYER);
    EXPECT_EQ(Select().preselectId, 300);
    // The update finds the slot with id 300, selects it and clears preselectId, so the selection
    // happens once.
    Select().Update();
    EXPECT_EQ(Select().selected, 1);
    EXPECT_EQ(Select().slots[1].modelAnimation, 7);
    EXPECT_EQ(Select().preselectId, 0);

    // Rename.
    Connect();
    // The name with a space is refused before anything is sent, so the one frame below belongs to
    // the valid name.
    EXPECT_FALSE(Select().SendRename("has space"));
    ASSERT_TRUE(Select().SendRename("Newname"));
    auto frames = Sent(1);
    EXPECT_EQ(frames[0].opcode, RCM_GATE_RENAME_CHARACTER);
    // Four bytes of character id, then 21 for the name.
    ASSERT_EQ(frames[0].body.size(), 25u);
    EXPECT_EQ(GetI32(frames[0].body, 0), 300);
    Select().renameWindowOpen = true;
    // The answer holds just a result. The new name therefore comes from what the sheet kept when
    // it sent the request.
    EXPECT_EQ(CallLogin(Unflat_GateRenameCharacter, I32s({0})), 0);
    EXPECT_EQ(Select().slots[1].name, "Newname");
    EXPECT_FALSE(Select().renameWindowOpen);
    EXPECT_FALSE(Select().waiting);

    // Wait count notice and the list mark.
    EXPECT_EQ(CallLogin(Unflat_GateMsgE008, LoginBytes{4}), 0);
    EXPECT_FALSE(Select().waitCountShown);
    EXPECT_EQ(CallLogin(Unflat_GateMsgE008, LoginBytes{9}), 0);
    ASSERT_TRUE(Select().waitCountShown);
    EXPECT_EQ(Select().waitCountDialog.windowId, 134);
    EXPECT_EQ(Select().waitCountDialog.title, T(2068));
    EXPECT_EQ(Select().waitCountDialog.lines[1], T(2070) + " 9 ");
    EXPECT_EQ(CallLogin(Unflat_GateMsgE006, {}), 0);
    EXPECT_TRUE(Select().listMark);
    EXPECT_EQ(CallLogin(Unflat_SystemError, I32s({-77})), 0);
    EXPECT_TRUE(engine.Any("error code : -77"));
}

// Walks the account answers in the order of a login: hello, code, account data, server list,
// waiting and the move to the gate.
TEST_F(LoginMessages, AccountLinkLogin) {
    // The account answers are taken only in the system frame. The sheet reference below belongs to
    // this frame and is not used after the switch back to the gate frame.
    SwitchTo(DOCFRAME_SYSTEM);
    LoginSheetClass3& sheet = Login();
    ClientLoginInfo.LoginPassword.Set("hunter2");
    LoginBytes key = KeyText(kAccountHelloKeySize, "account-key");
    EXPECT_EQ(CallLogin(Unflat_AccountHello, key), 0);
    EXPECT_TRUE(ClientLoginInfo.LoginPassword.Empty());  // wiped once the request was built

    // The same answer means two things. The first opens the second login window; when that window
    // is already open, it tells of a new code and restarts the timer.
    EXPECT_EQ(CallLogin(Unflat_AccountLogin, I32s({0})), 0);
    EXPECT_EQ(sheet.currentWindow, LoginSheetClass3::kSecondLoginWindow);
    EXPECT_EQ(CallLogin(Unflat_AccountLogin, I32s({0})), 0);
    ASSERT_NE(sheet.GetPopup(), nullptr);  // a new code was sent
    EXPECT_EQ(sheet.GetPopup()->GetLine(0), T(20023));
    EXPECT_EQ(sheet.timerRestarts, 1);

    // The account number is at 4, the key text at 8 and the link mark at 76. The result at 0 stays
    // zero, which is success.
    LoginBytes auth(kAccountAuthAnswerSize, 0);
    PutI32(auth, 4, 4242);
    PutText(auth, 8, std::string(36, 'z'));
    PutI32(auth, 76, 3);
    // Set to a value other than zero, so the check below proves that the answer clears it.
    ClientLoginInfo.ServerEntryValue = 8;
    EXPECT_EQ(CallLogin(Unflat_AccountAuth, auth), 0);
    EXPECT_EQ(ClientLoginInfo.AccountNo, 4242);
    EXPECT_EQ(ClientLoginInfo.LoginKey, std::string(36, 'z'));
    EXPECT_EQ(ClientLoginInfo.Link3LoginMark, 3);
    EXPECT_EQ(ClientLoginInfo.ServerEntryValue, 0);
    EXPECT_EQ(frames->GetRequestedSheet(), SHEET_SELECT_SERVER);

    // The count is at offset 4 and the entries start at 8. Within an entry the world number is at
    // +0, the server number at +1, the name at +2, the address at +23 and the port at +39.
    LoginBytes list(8 + 2 * kServerEntrySize, 0);
    PutI32(list, 4, 2);
    list[8] = 2;
    list[9] = 1;
    PutText(list, 10, "Northwind");
    PutText(list, 31, "10.0.0.5");
    // The low byte comes first: 0x39 and 0x30 give port 0x3039, which is 12345.
    list[47] = 0x39;
    list[48] = 0x30;
    PutI32(list, 53, 75);
    list[57] = 1;
    // The second entry starts at 8 + 162 = 170, and its name two bytes later.
    PutText(list, 8 + 162 + 2, "Second");
    EXPECT_EQ(CallLogin(Unflat_AccountServerList, list), 0);
    // A reference and not a copy, so the last size check sees whether the refused lists changed
    // the window's own servers.
    const auto& servers = dynamic_cast<SelectServerSheetClass2&>(*frames->FindSheet(SHEET_SELECT_SERVER)).Window()->GetServers();
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].name, "Northwind");
    EXPECT_EQ(servers[0].address, "10.0.0.5");
    EXPECT_EQ(servers[0].port, 0x3039);
    EXPECT_EQ(servers[0].serverNo, 1);
    EXPECT_EQ(servers[0].worldNo, 2);
    EXPECT_TRUE(servers[0].IsBusy());
    EXPECT_EQ(servers[1].name, "Second");
    // A count of 51 is refused, and so is the next one, which claims more entries than the body
    // holds. Neither may touch the two servers already listed.
    PutI32(list, 4, 51);
    EXPECT_EQ(CallLogin(Unflat_AccountServerList2, list), 1);
    PutI32(list, 4, 3);  // three entries claimed, two sent
    EXPECT_EQ(CallLogin(Unflat_AccountServerList2, list), 1);
    EXPECT_EQ(servers.size(), 2u);

    // One byte, then a 32-bit 5 with its low byte first. The wait becomes 5 * 12 * 60 = 3600
    // seconds.
    LoginBytes start{37, 5, 0, 0, 0};
    EXPECT_EQ(CallLogin(Unflat_AccountWaitStart, start), 0);
    EXPECT_TRUE(sheet.waitOpen);
    EXPECT_EQ(sheet.waitRemainingSeconds, 5 * 12 * 60);
    // The update takes 2 off the kept 5 and leaves 3; the time is then 30 * 3 * 60 = 5400 seconds.
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({2})), 0);
    EXPECT_EQ(sheet.waitKept, 3);
    EXPECT_EQ(sheet.waitRemainingSeconds, 30 * 3 * 60);
    // Hostile notices: extreme values neither overflow nor leave a negative wait.
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({INT32_MIN})), 0);
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({INT32_MIN})), 0);
    // Taking INT32_MIN away would pass the largest value, so the kept number stops at INT32_MAX.
    EXPECT_EQ(sheet.waitKept, INT32_MAX);
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({1})), 0);
    EXPECT_EQ(sheet.waitKept, INT32_MAX - 1);
    // Thirty minutes for each of INT32_MAX - 1 does not fit in 32 bits, so the seconds stop at the
    // maximum.
    EXPECT_EQ(sheet.waitRemainingSeconds, INT32_MAX);
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({INT32_MAX})), 0);
    // INT32_MAX - 1 less INT32_MAX would be -1, and the kept number stops at 0. Taking 3 more away
    // leaves it there.
    EXPECT_EQ(sheet.waitKept, 0);
    EXPECT_EQ(sheet.waitRemainingSeconds, 0);
    EXPECT_EQ(CallLogin(Unflat_AccountWaitUpdate, I32s({3})), 0);
    EXPECT_EQ(sheet.waitKept, 0);
    EXPECT_EQ(CallLogin(Unflat_AccountWaitStart, LoginBytes{52, 0, 0, 0, 0}), 0);
    EXPECT_EQ(sheet.waitMessageText, 20039);
    // Keeps the value and only requests the gate frame; the switch itself follows below.
    EXPECT_EQ(CallLogin(Unflat_AccountEnterGate, I32s({17})), 0);
    EXPECT_EQ(ClientLoginInfo.EnterGateValue, 17);
    EXPECT_EQ(frames->GetRequestedFrame(), DOCFRAME_GATE);

    SwitchTo(DOCFRAME_GATE);  // the account answers need the system frame
    EXPECT_EQ(CallLogin(Unflat_AccountLogin, I32s({0})), 1);
    EXPECT_EQ(CallLogin(Unflat_AccountMsgC00D, LoginBytes{0}), 1);
}

// Plays the gate login from the first hello to a picked character with the frames sent over the
// connection. It does not call Connect, so the hello stays in the received list and the counts run
// 1, 2, 3.
TEST_F(LoginMessages, TheWholeGateRoad) {
    // The gate frame connected and greeted when it was built.
    ASSERT_TRUE(server.WaitForClient());
    ASSERT_EQ(Sent(1)[0].opcode, RCM_GATE_HELLO);
    EXPECT_TRUE(Sent(1)[0].body.empty());

    // The key: both halves of the stream are keyed from it.
    LoginBytes key = KeyText(kGateHelloKeySize, "road-key-0042");
    ASSERT_TRUE(server.SendFrame(RCM_GATE_HELLO, key));
    // Set after the key was sent and before the client dispatches it, so the key goes out plain
    // and the login that answers it can be deciphered.
    server.SetKeyText(reinterpret_cast<const char*>(key.data()), key.size());
    // Delivers a sentinel without a mark, followed by Deliver's own marked one. When it returns,
    // the hello sent before them has been handled.
    ASSERT_TRUE(Deliver(kSentinel, {}));
    auto frames = Sent(2);
    ASSERT_EQ(frames[1].opcode, RCM_GATE_LOGIN);
    EXPECT_EQ(GetI32(frames[1].body, 0), 0x01020304);

    // The login answer travels enciphered; success asks for the character list.
    ASSERT_TRUE(Deliver(RCM_GATE_LOGIN, LoginBytes{0, 0, 0, 0, 1}));
    EXPECT_EQ(ClientLoginInfo.GateLoginFlag, 1);
    frames = Sent(3);
    EXPECT_EQ(frames[2].opcode, RCM_GATE_ALLCHARACTER);

    CharRecord hero{501, "Hero"};
    hero.equipment = {{7001, 1, 3}};
    ASSERT_TRUE(Deliver(RCM_GATE_ALLCHARACTER, CharacterList(0, 1, {hero})));
    ASSERT_TRUE(Select().slots[0].inUse);
    EXPECT_EQ(Select().slots[0].name, "Hero");
    EXPECT_EQ(Select().slots[0].equipment[3].itemType, 7001u);

    // Pick the character.
    EXPECT_TRUE(Select().SelectSlot(0, 7));
    EXPECT_EQ(Select().selected, 0);
    // Checked last, so it covers every step before it: a normal login leaves no report at all.
    EXPECT_TRUE(reports.Reports().empty());
}
