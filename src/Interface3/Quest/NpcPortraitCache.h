#pragma once
// What the NPC quest dialogs share: reading a sub-quest's dialog file into a text list, and the
// portraits of the NPCs they speak for (four expressions per NPC, loaded once per NPC type).
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class CUIBase;
class CUIControlListBox;

// Fills list with the dialog file name: the packed copy under the interface's quest dialog folder
// first (1 to 2047 bytes, one text), else the loose copy line by line, else text 1100001. A name of
// fewer than 5 characters means no dialog: the dialog is deactivated and nothing is read.
void ReadQuestDialogFile(CUIBase& dialog, CUIControlListBox& list, const std::string& name, int colour);

class CNpcPortraitCache {
public:
    static constexpr int kKinds = 4;
    CNpcPortraitCache();

    // The portrait of that kind for an NPC type; the default frame for a kind outside 0..3 or an NPC
    // without a template.
    ResHandle GetTexture(int kind, int32_t npcType);
    // Draws the portrait with its bottom edge on y.
    void Draw(int x, int y, int32_t npcType, int kind);
    ResHandle GetDefaultFrame() const { return m_defaultFrame; }
    size_t GetCachedCount() const { return m_portraits.size(); }

private:
    std::map<int32_t, std::array<ResHandle, kKinds>> m_portraits;
    ResHandle m_defaultFrame;
};
