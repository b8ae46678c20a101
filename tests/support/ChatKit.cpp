#include "support/ChatKit.h"

#include "Interface/EditTextInput.h"
#include "Interface3/Chat/ChatWindows.h"
#include "support/ItemKit.h"

namespace kit {

RecordingChatWindow::RecordingChatWindow(int id) : CUIChatBaseWindow(id), m_input(new EditTextInputClass(0, 0, 10, 10, 200, 0, 0)) {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(this);
}

RecordingChatWindow::~RecordingChatWindow() = default;

void RecordingChatWindow::AddChatText(short type, const std::string& text, int style, const uint8_t*,
                                      CChattingLinkInfo* linkInfo, int linkCount) {
    lines.push_back({type, text, style, linkCount, linkInfo});
}

ChatTexts::ChatTexts(std::initializer_list<int> numbers) : ChatTexts(std::vector<int>(numbers)) {}

ChatTexts::ChatTexts(const std::vector<int>& numbers) : m_texts(new CTextMgr("/nonexistent-chat-texts")) {
    for (int n : numbers) m_texts->AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
}

ChatTexts::~ChatTexts() = default;

ChatBody& ChatBody::U8(uint32_t v) {
    m_bytes.push_back(uint8_t(v));
    return *this;
}
ChatBody& ChatBody::U16(uint32_t v) { return U8(v).U8(v >> 8); }
ChatBody& ChatBody::U32(uint32_t v) { return U16(v).U16(v >> 16); }

ChatBody& ChatBody::Name(const std::string& name, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < name.size() ? uint8_t(name[i]) : 0);
    return *this;
}

ChatBody& ChatBody::Bytes(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

ChatBody& ChatBody::ItemLink(uint16_t start, uint16_t end, uint32_t itemType) {
    QrItemBytes item;
    item.type = itemType;
    item.id = 1;
    return U8(1).U16(start).U16(end).Bytes(item.Bytes());
}

ChatBody& ChatBody::ValueLink(uint8_t kind, uint16_t start, uint16_t end, uint32_t value) {
    return U8(kind).U16(start).U16(end).U32(value);
}

std::vector<uint8_t> ChatLineAnswer(uint32_t senderId, const std::string& name, uint8_t gm, const std::string& text,
                                    const uint8_t kinds[3], const std::vector<uint8_t>& linkBlock) {
    ChatBody b;
    b.U32(senderId).Name(name).U8(gm).U16(uint32_t(text.size())).U16(uint32_t(linkBlock.size()));
    b.U8(kinds[0]).U8(kinds[1]).U8(kinds[2]).Bytes(text);
    std::vector<uint8_t> out = b.Data();
    out.insert(out.end(), linkBlock.begin(), linkBlock.end());
    return out;
}

}  // namespace kit
