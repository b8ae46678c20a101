#pragma once
// Window 196: the guild-war window of the guild-war non-player character. It has no controls of its
// own: it owns five pages (guild list, challenges received and sent, own and allied wars), shows one
// at a time and keeps the four confirmations through which the pages reach the guild model's
// alliance, challenge and war-end requests. Each confirmation keeps the guild it was opened for.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;
class CUIChildDlg;
class CUIGuildWarNpc_GuildsInfoPage;
class CUIGuildWarNpc_RejectPage;
class CUIGuildWarNpc_ApplicationPage;
class CUIGuildWarNpc_SituationPage;
class CUIGuildWarNpc_AllianceSituationPage;

class CUIGuildWarNpcMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildWarNpcWindow;
    static constexpr int kDialogId = 134;
    // The challenge percent's range as the confirmation offers it.
    static constexpr int kPercentMin = 1, kPercentMax = 100;

    explicit CUIGuildWarNpcMgr(CUIMgr* manager);
    ~CUIGuildWarNpcMgr() override;
    CUIMgr* GetManager() const { return windowMgr; }

    // Page services.
    void ShowPage(int pageId);
    void StartDrag();
    void DragTo();
    void OpenAllianceDialog(int32_t guildId);
    void OpenChallengeDialog(int32_t guildId);
    void OpenEndAllianceDialog();
    void OpenWarEndDialog(int32_t guildId);

    // The guild-war answers: the guild list's last page, and the war lists (count entries, already
    // held to what the answer carries); flag picks the page.
    void RefreshGuildsInfo();
    void OnModelChanged(int change) override;
    void OnWarList(const uint8_t* answer, int count, bool flag);
    void OnWarSituation(const uint8_t* answer, int count, bool flag);

    CUIBase* CurrentPage() const { return currentPage; }
    CUIGuildWarNpc_GuildsInfoPage* GuildsInfoPage() const { return guildsInfoPage; }
    CUIGuildWarNpc_RejectPage* RejectPage() const { return rejectPage; }
    CUIGuildWarNpc_ApplicationPage* ApplicationPage() const { return applicationPage; }
    CUIGuildWarNpc_SituationPage* SituationPage() const { return situationPage; }
    CUIGuildWarNpc_AllianceSituationPage* AllianceSituationPage() const { return allianceSituationPage; }
    CUIChildDlg* AllianceDialog() const { return allianceDialog; }
    CUIChildDlg* ChallengeDialog() const { return challengeDialog; }
    CUIChildDlg* EndAllianceDialog() const { return endAllianceDialog; }
    CUIChildDlg* WarEndDialog() const { return warEndDialog; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

private:
    // The open dialogs in dialog order (alliance, challenge, end of alliance, war end).
    CUIChildDlg** DialogSlot(int index);
    CUIChildDlg* FirstOpenDialog() const;
    void CloseDialog(CUIChildDlg*& dialog);
    CUIChildDlg* MakeDialog(CUIChildDlg*& slot, const std::string& text, bool withEdit);
    void RunDialogAction(int index);

    CUIMgr* windowMgr;
    CUIGuildWarNpc_GuildsInfoPage* guildsInfoPage = nullptr;
    CUIGuildWarNpc_RejectPage* rejectPage = nullptr;
    CUIGuildWarNpc_ApplicationPage* applicationPage = nullptr;
    CUIGuildWarNpc_SituationPage* situationPage = nullptr;
    CUIGuildWarNpc_AllianceSituationPage* allianceSituationPage = nullptr;
    CUIBase* currentPage = nullptr;
    int32_t dragOffsetX = 0, dragOffsetY = 0;
    // The guild each dialog acts on.
    int32_t allianceTarget = 0, challengeTarget = 0, warEndTarget = 0;
    CUIChildDlg* allianceDialog = nullptr;
    CUIChildDlg* challengeDialog = nullptr;
    CUIChildDlg* endAllianceDialog = nullptr;
    CUIChildDlg* warEndDialog = nullptr;
};
