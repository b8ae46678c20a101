#pragma once
// The reinforce ticket windows (578-581, 586): a ticket (cell 0, put by the item use) raises the
// reinforcement of the item in cell 1 by one, up to the ticket's cap. One request (0x1472), one
// answer; the levels whose reinforce rate in exp.bin is certain apply without the progress display.
#include "Interface/UIStandardWindowBase.h"
#include "utility/ScreenPort.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUISpecialReinforceTicket : public CUIStandardWindowBase, public screens::ModelListener {
public:
    // A safe reinforcement answer (itemuse::kTicketAnswered): taken when it names the item sent.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 21, kAnswerSize = 23;
    static constexpr int kControlCount = 5;
    static constexpr int kTextNotReinforceable = 800000, kTextAtCap = 800001, kTextCellsEmpty = 800002,
                         kTextResult = 800003;
    static constexpr int kCertainRate = 1000000;
    static constexpr int kInteractionState = 18;

    CUISpecialReinforceTicket(CUIMgr* manager, int windowId, const std::string& layoutName);
    virtual int GetMaxLevel() const = 0;

    // Reads exp.bin of the data folder through the record reader: the levels whose ReinforceRate
    // is certain. Called once at start-up.
    static bool LoadGuaranteedLevels(const std::string& dataFolder);
    static std::vector<int>& GuaranteedLevels();
    static bool IsGuaranteedLevel(int level);
    // The option that holds an item's reinforcement level (85, 86 or 79); 0 when not reinforceable.
    static int LevelOption(const NuvorItem& item);

    bool OnLButtonUp() override;
    void Activate() override;
    int CheckItem(int slotIndex, NuvorItem* item) override;
    void _ApplyResult(bool progressShown) override;
    void CloseSelf() override;
    void Deactivate() override;

    // The answer's item is the one sent (targetRef set and equal).
    bool IsAnswerFor(const NuvorID2& item) const { return m_targetSet && m_targetRef == item; }
    // The 23-byte answer: kept when accepted, then the base's answer step.
    void OnAnswer(const uint8_t* answer);

    int GetNextLevel() const { return m_nextLevel; }
    bool IsSkippingProgress() const { return m_skipProgress; }

    // The operation button's action (while idle): checks the cells and sends the request.
    void PressReinforce();

private:
    void EndInteraction();

    int m_nextLevel = 0;
    NuvorID2 m_targetRef;
    bool m_targetSet = false;
    uint8_t m_answer[kAnswerSize] = {};
};

// The first open ticket window among 578, 579, 580, 581, 586; null when none.
CUISpecialReinforceTicket* FindOpenReinforceTicket();
