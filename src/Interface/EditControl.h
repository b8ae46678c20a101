#pragma once
// The input the game creates everywhere: a text input that the game draws itself every frame with
// its own fonts (prefix, text or stars or a grouped number, selection, input-method composition
// and caret), and that keeps up to three item or quest links embedded in a chat line as byte
// ranges of the text, following the text while the player edits it.
#include "Camera/RateTimer.h"
#include "Interface/EditTextInput.h"
#include "item/QrItem.h"

#include <cstddef>
#include <cstdint>
#include <string>

class NuvorItemBase;
struct ChatLineLinks;
namespace plat { class EditMetrics; }

class EditControlClass : public EditTextInputClass {
public:
    static constexpr int kMaxLinks = 3;
    static constexpr uint8_t kItemLink = 1;
    static constexpr uint8_t kQuestLink = 2;
    // Bytes of one link after the text: kind, start, end, then the item record or the quest number.
    static constexpr size_t kItemLinkBytes = 5 + QR_ITEM::kSize;
    static constexpr size_t kQuestLinkBytes = 9;
    static constexpr uint32_t kSelectionColour = 0xFF008F4A;
    static constexpr uint32_t kReadingColour = 0xFF4080FF;
    static constexpr uint32_t kCompositionColour = 0xFFFFFF00;
    static constexpr uint32_t kComposingCaretColour = 0xFFFF00FF;

    struct ItemLink {
        uint8_t kind = 0;
        uint16_t start = 0, end = 0;
        QR_ITEM item;
    };
    struct QuestLink {
        uint8_t kind = 0;
        uint16_t start = 0, end = 0;
        uint32_t value = 0;
    };

    EditControlClass(int fontIndex, int x, int y, int width, int height, int maxLength, uint32_t style);
    ~EditControlClass() override;

    // How the edit windows measure text in a font of the font manager.
    static const plat::EditMetrics* MetricsOf(int fontIndex);

    void SetTextColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
        m_colourA = a;
        m_colourR = r;
        m_colourG = g;
        m_colourB = b;
    }
    uint32_t GetTextColour() const {
        return uint32_t(m_colourA) << 24 | uint32_t(m_colourR) << 16 | uint32_t(m_colourG) << 8 | m_colourB;
    }
    // Texts of 1024 bytes or more leave the prefix empty.
    void SetPrefixText(const char* text);
    const std::string& GetPrefixText() const { return m_prefix; }
    // Stars in place of the characters; copy and cut are refused and the text is wiped when it goes.
    void SetPassword(bool on);
    bool IsPassword() const { return m_password; }
    int GetFontIndex() const { return m_fontIndex; }

    void Draw();
    void DrawSingleLine();
    void DrawMultiLine();

    // Fewer than three links: the next slot takes the link. False when full.
    bool AddItemLink(uint8_t kind, uint16_t start, uint16_t end, const NuvorItemBase& item);
    bool AddItemLink(uint8_t kind, uint16_t start, uint16_t end, const QR_ITEM& item);
    bool AddQuestLink(uint8_t kind, uint16_t start, uint16_t end, uint32_t value);
    void ResetLinks();
    int GetLinkCount() const { return m_linkCount; }
    const ItemLink& GetItemLink(int slot) const { return m_itemLinks[slot]; }
    const QuestLink& GetQuestLink(int slot) const { return m_questLinks[slot]; }
    // A link's range by slot (whichever kind it is); false for an unused slot.
    bool GetLinkRange(int slot, int& start, int& end) const;

    // Keeps the links in step with the edit the virtual key is about to make; true when it cut a
    // link out and rewrote the text (the key is then swallowed).
    bool OnLinkKey(int key, bool replay);
    // A composition gave its result: the key held back for it moves the links now.
    void ReplayPendingLinkKey();
    bool HasPendingLinkKey() const { return m_pendingKeySet; }

    void CopyLinksTo(uint8_t kinds[kMaxLinks], ChatLineLinks& record) const;
    // Writes the kinds, then appends the links in slot order after the text (one byte earlier
    // when overwriting the terminator); the bytes appended, 0 when they do not fit the capacity.
    int WriteLinks(uint8_t kinds[kMaxLinks], uint8_t* buffer, size_t capacity, size_t textLength,
                   bool overwriteTerminator) const;

    // Windows set these directly.
    int m_lineSpacing = 3;
    bool m_hiddenWhenInactive = false;

private:
    void CutOutLink(int slot, const std::string& text, bool backspace);
    bool Focused() const;
    // The composition being typed (in the character code page) when this input is focused.
    std::string Composition() const;
    void DrawCaret(int x, int y);
    int Width(const std::string& text) const;

    int m_fontIndex;
    RateTimer m_caretTimer;
    uint8_t m_colourA = 255, m_colourR = 255, m_colourG = 255, m_colourB = 255;
    bool m_password = false;
    int16_t m_linkCount = 0;
    ItemLink m_itemLinks[kMaxLinks];
    QuestLink m_questLinks[kMaxLinks];
    int m_pendingKey = 0;
    bool m_pendingKeySet = false;
    std::string m_prefix;
};
