#pragma once
// Test kit for the chat: a chat window that records what the sink hands it (registered with the real
// sink), a text table whose texts answer "T<n>", and a writer of chat answer bodies laid out from the
// message tables (not from the reader).
#include "Text/ChattingLinkInfo.h"
#include "Interface3/Chat/UIChatBaseWindow.h"
#include "support/EntityMessageBodies.h"
#include "support/TestKit.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CUIChatWindow2;
class CUIMgr;
class EditControlClass;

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

// The sample text tables of data/text (Text.tsv and UIText.tsv), the texts the sample game folder
// holds: lines composed with them read as a player reads them.
class SampleTexts {
public:
    SampleTexts();
    ~SampleTexts();
    CTextMgr& Texts() { return *m_texts; }

private:
    std::unique_ptr<CTextMgr> m_texts;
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

// The chat tab windows' layouts, written field by field from the layout format into
// "bitmaps/interface4/ui" below root: the tab (24 controls), option menu (9), settings (68), colour
// picker (22), delete and reset pages (2 each), title page (4) and size chooser (5). A count given
// here replaces the right one (to make a window unopenable).
struct ChatLayoutCounts {
    size_t tab = 24, option = 9, setting = 68, colour = 22, remove = 2, reset = 2, title = 4, size = 5;
};
void WriteChatTabLayouts(const TempDataRoot& root, const ChatLayoutCounts& counts = {});
// The main chat window as the game makes it: those layouts written below root, a tab manager that ui
// registers and owns, and its tab 0 taking every chat type. Null when the tab is not made.
CUIChatWindow2* OpenMainChatWindow(const TempDataRoot& root, CUIMgr& ui);
// That window's input line, opened (and the window in *window when asked); null when the window or
// its input is not made.
EditControlClass* MainChatInput(const TempDataRoot& root, CUIMgr& ui, CUIChatWindow2** window = nullptr);
// Where the tab layout puts things (window at its layout origin 0, 0): the tab strip's buttons are
// 54 x 18 at x = 16 + 56 * position, y 0; the chat list 340 x 172 at (16, 22); the input at (16, 220).
constexpr int kChatTabWidth = 360, kChatTabHeight = 240;
inline int ChatTabButtonX(int position) { return 16 + 56 * position; }

}  // namespace kit
