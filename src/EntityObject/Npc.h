#pragma once
// Non-player characters: kind 5 (standing NPCs that talk, trade and give quests) and kind 51 (NPCs
// that move and fight like monsters). Adds the quest mark over the head, the shop goods, the
// animation of each state, the walking speed of kind 51 and the label drawn over it.
#include "EntityObject/NetEntity2.h"

#include <cstdint>
#include <memory>
#include <string>

class CNpcShopInventory;

class CNpc : public NetEntityClass2 {
public:
    static constexpr int kStandingKind = 5;
    static constexpr int kFightingKind = 51;
    static constexpr float kLabelDistance = 9000.0f;

    CNpc();
    ~CNpc() override;

    // The NPC's goods, made on first use from its template and the NPC shop slot list; null when
    // either is missing.
    CNpcShopInventory* EnsureShopGoods();
    CNpcShopInventory* GetShopGoods() const { return shopGoods.get(); }
    // Restarts the NPC's job and type effects and shows the mark: 0 "Quest_Open", 1 "Quest_Success",
    // 3 "Quest_Ing", any other mark none.
    void SetQuestMark(int mark);
    int GetQuestMark() const { return questMark; }
    // Whether a quest mark stands over the head, and the height above the feet its top reaches.
    bool ShowsQuestMark() const { return questMark == 0 || questMark == 1 || questMark == 3; }
    static constexpr float kQuestMarkTop = 215.0f;
    // Asks the quest system for this NPC's mark; it answers through SetQuestMark.
    void RefreshQuestMark();
    uint8_t HasStartableQuest() const { return hasStartableQuest; }
    void SetHasStartableQuest(uint8_t value) { hasStartableQuest = value; }
    // Opens the dialog of line index of the NPC's quest menu.
    void SelectQuestMenuEntry(int index);

    // The animation number and loop flag of a state.
    void ChooseNpcAnimation(int state, int* number, bool* loop) const;
    void ChangeAnimation(int state, int arg) override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    float GetMoveSpeed() override;
    // Whether the label is drawn this frame (the name-display option, the frame's entity, the distance).
    bool WantsLabel(bool drawInfo, bool nameDisplay) const;

    int32_t npcValues[3] = {};  // from the appear message: shop number, then two reserved words
    // With content switch 98: the tax in percent on this NPC's goods (the second appear value), and
    // the name of the guild that takes it, written once the guild is known (empty until then).
    int32_t TaxRate() const { return npcValues[1]; }
    int32_t TaxGuildId() const { return npcValues[0]; }
    std::string taxGuildName;
    // While the NPC is labelled with switch 98: copies the tax guild's name from the guild data once
    // it is known; until then asks the server for the guild, once a second at most.
    void RefreshTaxGuildName();
    // The owner guild's name (the tax guild's): empty while the area has no owner or its name is
    // not known yet. The trade windows apply the tax when it is not empty.
    std::string GetOwnerGuildName() const { return taxGuildName; }
    void SetOwnerGuildName(const std::string& name) { taxGuildName = name; }
    // New rates from the owner guild's rate answer: a change keeps the former two and its frame-clock
    // time, so the label shows the change for a few seconds.
    void SetTaxRates(int32_t first, int32_t second, double now);
    int32_t previousTax[2] = {};  // first and second, before the last change
    double taxChangeTime = 0.0;   // 0 while no notice is due

private:
    // The skill animation of the current command at a stage (-1: the command's own), 0 without one.
    int SkillAnimationOfCommand(int stage) const;

    std::unique_ptr<CNpcShopInventory> shopGoods;
    uint8_t hasStartableQuest = 0;
    int32_t questMark = -1;
    bool taxNameAsked = false;
    uint32_t taxNameAskedTick = 0;
};
