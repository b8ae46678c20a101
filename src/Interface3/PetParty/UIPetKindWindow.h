#pragma once
// The pet kind windows (id 277): the summoned pet's name, food slot, hunger gauge and countdown,
// feeding experience and ability list, shown inside the pet window (50). The fourteen classes
// share this body; what differs between them is a row of the class table (layout, control count,
// content switch, food kind, starting hunger time, control indexes) and their ability rows.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIBase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CUIPetMgr;
class CUIControlListBox;
class CItemScript;
class NuvorItem;

// The fourteen classes, in the order of the class table.
enum class PetKindClass : int {
    Teleport, Speed, Strength, Loot, Critical, Damage, Attack, Healing, Stat, Dragon, Fairy, Unicorn, Lion, Fox,
    Count
};
constexpr int kPetKindClassCount = int(PetKindClass::Count);

// What a class does with the food slot when its window is deactivated.
enum class PetKindDeactivate : uint8_t { KeepFood, ReleaseFood, CloseLootOptionsAndReleaseFood };

struct PetKindSpec {
    PetKindClass kind;
    const char* className;
    const char* module;   // named in the food deletion's trace
    const char* layout;
    size_t controls;
    int contentSwitch;    // 0: always created
    int foodKind;         // besides kind 72, which every class accepts
    int startHunger;      // ms at creation
    // Control indexes that move with the layout (Pet_1.ui puts three command buttons before them).
    int feedButton, listBox, expText, iconTemplate, nameText;
    PetKindDeactivate deactivate;
    bool relayoutList;    // SetPosition lays the list box's rows out again
    bool hasCooldown;     // Dragon, Teleport, Healing, Unicorn
};

// The class table.
const PetKindSpec& PetKindSpecOf(PetKindClass kind);
// The class of a pet number (1..19); Count for none.
PetKindClass PetKindClassOfPetNumber(int petNumber);

// A server countdown stored with the clock value it arrived at: the stored value for the first
// second, then the stored value less the time since, never below 0.
int PetCountdownRemaining(int storedMs, double stampSeconds, double nowSeconds);
// The clock every pet stamp is taken from (the performance clock).
double PetClockNow();
// "%02d : %02d : %02d" with hours (not wrapped), minutes and seconds of a time in ms.
std::string PetHoursText(int ms);

// One row of an ability list.
struct PetAbilityRow {
    std::string text;
    int colour = 13;
    bool operator==(const PetAbilityRow& o) const { return text == o.text && colour == o.colour; }
};

class CUIPetKindWindow : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    // Controls at the same index in every layout.
    enum Control { kDragBar = 0, kMinimise = 1, kFoodSlot = 2, kHungerGauge = 3, kCountdown = 4, kPutAway = 5 };
    static constexpr uint32_t kWhite = 0xFFFFFFFFu, kGreen = 0xFF00FF00u;
    static constexpr float kDefaultHungerMax = 1800000.0f;
    // A level value: attribute[level - 1] of the pet item's script (0: the value is 0 at that level).
    struct LevelValue {
        int attribute[3];
    };

    CUIPetKindWindow(CUIPetMgr* owner, PetKindClass kind);
    ~CUIPetKindWindow() override = default;

    const PetKindSpec& Spec() const { return *m_spec; }
    PetKindClass Kind() const { return m_spec->kind; }
    CUIPetMgr* GetOwner() const { return owner; }

    bool OnLButtonDown() override { return PressAndStartDrag(grabX, grabY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override { m_active = true; }
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void StartHungerAlarm();
    void StopHungerAlarm();
    void OnPetRemoved();
    void SetHungerTime(int ms);
    void SetLifeTime(int ms);
    void SetActionCooldown(int ms);
    void ResetTimeStamps();
    void ResetCooldownStamp();
    // The feed answer's two words (byte 0 the result, already dealt with).
    void OnFoodResult(uint32_t word0, uint32_t word1);
    virtual bool IsPetFood(const NuvorItem* food) const;
    void Minimize();
    void RequestFeed();
    void DrawPetState();
    void ReleasePendingFood();

    // The ability list (rebuilt every frame while shown; zero values at creation and summon).
    void BuildAbilityList();
    void InitAbilityList();
    // The rows the list shows now (zeros: every level value 0, as InitAbilityList adds them).
    std::vector<PetAbilityRow> AbilityRows(bool zeros);

    // The pet's own commands (Dragon and Teleport), skill and automatic use (Healing and Unicorn).
    void UsePetActionA();
    void UsePetActionB();
    void UsePetActionC();
    void UsePetSkill();
    void ToggleAutoUse();
    void SetAutoUse();
    bool IsAutoUse() const { return autoUse != 0; }

    // The countdown text and colour the last DrawPetState set.
    std::string CountdownText() const;
    int RemainingHunger() const;
    int RemainingLife() const;
    int RemainingCooldown() const;

    // Per class: the reminder counter and the countdown's blink phase.
    static int16_t& ReminderCounter(PetKindClass kind);
    static uint8_t& BlinkPhase(PetKindClass kind);

    CUIPetMgr* owner;
    int grabX = 0, grabY = 0;
    NuvorItem* pendingFood = nullptr;
    int level = 0;
    int lifeTime = 0;
    double lifeStamp = 0.0;
    int hungerTime = 0;
    double hungerStamp = 0.0;
    float hungerMax = kDefaultHungerMax;
    uint8_t hungerAlarm = 0;
    double alarmTime = 0.0;
    int feedExp = 0, feedExpTarget = 0;
    int blinkCount = 0;
    int rebirthCount = 0;
    int cooldownTime = 0;
    double cooldownStamp = 0.0;
    uint8_t listFlag = 0;
    uint8_t autoUse = 0;
    // The minimised window's icon pictures: the icon template button's images 0, 2 and 1.
    ResHandle iconImages[3];

protected:
    // The class's rows, written with the helpers of PetRowWriter (UIPetAbilityLists.cpp).
    virtual void AddAbilityRows(class PetRowWriter& rows) = 0;
    virtual const std::vector<LevelValue>& LevelValues() const = 0;
    // Slots kept from the last level 1..3 when the level lies outside (Attack, Critical, Damage, Strength).
    virtual std::vector<int> KeptOutsideLevels() const { return {}; }
    // The extra controls (Pet_1.ui 6-8, Pet_3.ui 11, 08_Pet.ui 11-12); true ends the click's visit.
    virtual bool OnExtraControl(int index, bool& stop);
    friend class PetRowWriter;
    std::array<int, 12> m_values{};
    CUIControlListBox* ListBox() const;

private:
    void ReadLevelValues(const CItemScript& script);
    void SetPetButtonFlag(uint8_t flag) const;
    void SetIconBlink(bool on) const;
    void DrawGauge(int remaining);

    const PetKindSpec* m_spec;
};
