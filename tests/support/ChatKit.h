#pragma once
// Test kit for the chat: a chat window that records what the sink hands it (registered with the real
// sink), a text table whose texts answer "T<n>", and a writer of chat answer bodies laid out from the
// message tables (not from the reader).
#include "Interface/ChattingLinkInfo.h"
#include "Interface3/Chat/UIChatBaseWindow.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class RecordingChatWindow : public CUIChatBaseWindow {
public:
    struct Line {
        short type;
        std::string text;
        int style;
        int linkCount;
        CChattingLinkInfo* links;
    };
    // Registers itself with the sink that exists (if any).
    explicit RecordingChatWindow(int id = 277);
    ~RecordingChatWindow() override;
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    EditTextInputClass* GetInputEditBox() override { return m_input.get(); }
    std::vector<Line> lines;

private:
    std::unique_ptr<EditTextInputClass> m_input;
};

// A text table holding "T<n>" for every listed number.
class ChatTexts {
public:
    explicit ChatTexts(std::initializer_list<int> numbers);
    explicit ChatTexts(const std::vector<int>& numbers);
    ~ChatTexts();
    CTextMgr& Texts() { return *m_texts; }

private:
    std::unique_ptr<CTextMgr> m_texts;
};

// Little-endian chat bodies.
class ChatBody {
public:
    ChatBody& U8(uint32_t v);
    ChatBody& U16(uint32_t v);
    ChatBody& U32(uint32_t v);
    ChatBody& Name(const std::string& name, size_t width = 21);
    ChatBody& Bytes(const std::string& text);
    // An item link record: kind 1, start, end, then a 61-byte item record of the given type.
    ChatBody& ItemLink(uint16_t start, uint16_t end, uint32_t itemType);
    // A kind-2 or kind-4 record: kind, start, end, u32 value.
    ChatBody& ValueLink(uint8_t kind, uint16_t start, uint16_t end, uint32_t value);
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// A chat line answer (types 0 to 3): id, name, GM flag, text length, link-block length, kinds, text,
// link block.
std::vector<uint8_t> ChatLineAnswer(uint32_t senderId, const std::string& name, uint8_t gm, const std::string& text,
                                    const uint8_t kinds[3], const std::vector<uint8_t>& linkBlock);

}  // namespace kit
