#pragma once
// Window 459, laid out by "Quest_Popup.ui": a party member offers a quest. Accept takes the quest
// and answers 0x171D with 0, decline (buttons 1 and 3) answers 42.
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"

#include <cstdint>
#include <string>

class CUIMgr;

namespace KavelUIHelper {

class CUIQuestSharingAllow : public UIHelperTableWindow<CUIQuestSharingAllow>, public UIHelperReportCtrl {
public:
    static constexpr int kWindowId = 459;
    static constexpr uint8_t kAccept = 0, kDecline = 42;
    enum Control { kTitle = 0, kCloseDecline = 1, kAcceptButton = 2, kDeclineButton = 3, kQuestName = 4, kSharerName = 5 };
    CUIQuestSharingAllow();

    void SetSharerName(const std::string& name);
    void SetQuestName(const std::string& name);
    void SetQuestId(int32_t id) { m_questId = id; }
    int32_t GetQuestId() const { return m_questId; }
    void OnAccept(const UIEventRecord& = {});
    void OnDecline(const UIEventRecord& = {});
    // The 9-byte answer {party id, quest id, answer} for the local party.
    static void SendReply(int32_t questId, uint8_t answer);

    void Update(float) override {}
    void OnActivated() override;
    void OnDeactivated() override;


private:
    int32_t m_questId = -1;
};

}  // namespace KavelUIHelper
