// The window registry: every top-level window of the game screen, in creation order, with the
// content switches it is created under and its creation rectangle (from the screen size W x H).
#include "Interface/UIMgr.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "app/state/ContentsManager.h"

#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Character/AutoBattleMgr.h"
#include "Interface3/Character/CharacterCostumePreview.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Character/UIAutoCheckSystemMgr.h"
#include "Interface3/Character/UIAutoCheckWindow.h"
#include "Interface3/Character/UIAutoSystem.h"
#include "Interface3/Character/UIAutoSystem2.h"
#include "Interface3/Character/UIMyDemeritManager.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/Character/UISetValueBox.h"
#include "Interface3/Character/UIStyleShop.h"
#include "Interface3/Character/UIStyleShopItem.h"
#include "Interface3/Character/UIStyleShopPet.h"
#include "Interface3/Character/UIStyleShopPetItem.h"
#include "Interface3/Character/WebMallCall.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIBasicActionTab.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/Chat/UICubbyhole.h"
#include "Interface3/Chat/UIDeleteMailDlg.h"
#include "Interface3/Chat/UIFriendORGuildList.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/Chat/UIPvPRecallRecharge.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/Chat/UISendMail.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Interface3/Composition/TrinityItemReinforceWinManager.h"
#include "Interface3/Composition/UIConfirmTranscendence.h"
#include "Interface3/Composition/UICostumeSlotBooster.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UIEquipmentExtraction.h"
#include "Interface3/Composition/UIProcessingInfo.h"
#include "Interface3/Composition/UIProcessingList.h"
#include "Interface3/Composition/UIProductEffect.h"
#include "Interface3/Composition/UIProductionAction.h"
#include "Interface3/Composition/UIProductionGage.h"
#include "Interface3/Composition/UIProductionItem.h"
#include "Interface3/Composition/UIRecipeInfo.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Interface3/Composition/UISlotBooster.h"
#include "Interface3/Composition/UITranscendenceMall.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/RankSign.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarAllianceReqDlg.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarBanner.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarCurPoint.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntrance.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarItemRegister.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/Guild/UIGuildMemberSearch.h"
#include "Interface3/Guild/UIGuildMemberSearchHelp.h"
#include "Interface3/Guild/UIGuildSkillHelp.h"
#include "Interface3/Guild/UIGuildSkillMessageManager.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Interface3/Guild/UINewGuildViewUserLink.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Guild/UIObserverGuildWarBoard.h"
#include "Interface3/Guild/UIObserverGuildWarMgr.h"
#include "Interface3/Guild/UIObserverGuildWarState.h"
#include "Interface3/Guild/UIObserver_GuildWar_CurState.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/Inventory/SmallExplain.h"
#include "Interface3/Inventory/PetExplain.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Interface3/Inventory/UIDownEnchantItem.h"
#include "Interface3/Inventory/UIEventItemInven.h"
#include "Interface3/Inventory/UIEventItemInvenExt.h"
#include "Interface3/Inventory/UIMallItemInven.h"
#include "Interface3/Inventory/UIMallItemInvenExt.h"
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/MainInterface/BeginAdviser.h"
#include "Interface3/MainInterface/CharacterMiniStatus.h"
#include "Interface3/MainInterface/CommWebPageCall.h"
#include "Interface3/MainInterface/CompensationDungeonDlg.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/MainMenuBar.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Interface3/MainInterface/NpcFloatMenu.h"
#include "Interface3/MainInterface/PartyChiefMenu.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Interface3/MainInterface/PartyRestrictMenu.h"
#include "Interface3/MainInterface/PlayerFloatMenu.h"
#include "Interface3/MainInterface/RemainTimeMsgDlg.h"
#include "Interface3/MainInterface/RollingBanner.h"
#include "Interface3/MainInterface/SkillIcon_Direct.h"
#include "Interface3/MainInterface/TargetWindow.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface3/MainInterface/UIBookMarkAdd.h"
#include "Interface3/MainInterface/UIBuffSize.h"
#include "Interface3/MainInterface/UIChangeAccessory.h"
#include "Interface3/MainInterface/UICharacterInfoWindow.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UICronChangeWindow.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/MainInterface/UIExchangeInven1.h"
#include "Interface3/MainInterface/UIExchangeInven2.h"
#include "Interface3/MainInterface/UIExchangeMsgBox.h"
#include "Interface3/MainInterface/UIExitWindow.h"
#include "Interface3/MainInterface/UIExpUpToken.h"
#include "Interface3/MainInterface/UIFantasyItemExchange.h"
#include "Interface3/MainInterface/UIGMBlackPoint.h"
#include "Interface3/MainInterface/UIGMNoticeBox.h"
#include "Interface3/MainInterface/UIGMWebRequest.h"
#include "Interface3/MainInterface/UIGuildPointBuyDlg.h"
#include "Interface3/MainInterface/UIGuildSkillPointBuyDlg.h"
#include "Interface3/MainInterface/UIHelpForItemReuse2.h"
#include "Interface3/MainInterface/UIHomePortalWindow.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "Interface3/MainInterface/UIItemCombinationForReuse.h"
#include "Interface3/MainInterface/UIItemOperationResultFail.h"
#include "Interface3/MainInterface/UIItemOperationResultSuccess.h"
#include "Interface3/MainInterface/UIJukeBox.h"
#include "Interface3/MainInterface/UIKavelGuideWindow.h"
#include "Interface3/MainInterface/UIKeyHelp.h"
#include "Interface3/MainInterface/UILevelUp.h"
#include "Interface3/MainInterface/UIMagicBox.h"
#include "Interface3/MainInterface/UIMeetPlace.h"
#include "Interface3/MainInterface/UIMersTrialInfoNormal.h"
#include "Interface3/MainInterface/UIMersTrialInfoWithMouse.h"
#include "Interface3/MainInterface/UIMersTrialTargetingIcon.h"
#include "Interface3/MainInterface/UIMurdererRevive.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "Interface3/MainInterface/UIRestart.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce15Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce18Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce21Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce24Ticket.h"
#include "Interface3/MainInterface/UITrinityWeaponCopy.h"
#include "Interface3/MainInterface/UITrinityWeaponEvolution.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"
#include "Interface3/MainInterface/UIWatch.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UIFishing.h"
#include "Interface3/MiniGame/UIFishingHelp.h"
#include "Interface3/MiniGame/UIFishingRoulette.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "Interface3/MiniMap/UIWorldMapNpcSearch.h"
#include "Interface3/MiniMap/UIWorldMapTrinityTutorial.h"
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"
#include "Interface3/MiniMap/UIWorldMap_Tutorial.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/MiniMap/WorldMapManager2.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "Interface3/NpcService/UIKavelBaduki.h"
#include "Interface3/NpcService/UIMoneyExchange.h"
#include "Interface3/NpcService/UIMoneyExchangeWeb.h"
#include "Interface3/NpcService/UIMyClientStore.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface3/NpcService/UINpcGuildManager.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Interface3/NpcService/UIOtherClientStore.h"
#include "Interface3/NpcService/UIReleaseBelong.h"
#include "Interface3/NpcService/UIReuseItemResult.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/NpcService/UISkillPointInit.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Interface3/NpcService/UITicketWindow.h"
#include "Interface3/NpcService/UITicketWindow2.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Interface3/NpcService/UIWarterTemple_Enter.h"
#include "Interface3/PetParty/NpcPetRevivalTrade.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/PetParty/UIPartyKillCount.h"
#include "Interface3/PetParty/UIPartyWindow.h"
#include "Interface3/PetParty/UIPetCombinationItem.h"
#include "Interface3/PetParty/UIPetCombinationResult.h"
#include "Interface3/PetParty/UIPetLootPickOpt.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Interface3/PetParty/UIPetRebirthCountUp.h"
#include "Interface3/PvpDungeon/UIBootyMgr.h"
#include "Interface3/PvpDungeon/UIHonorInfoDlg.h"
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"
#include "Interface3/PvpDungeon/UIHonorSoldierInfoDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierListDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRegisterDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRequestDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRevengeDlg.h"
#include "Interface3/PvpDungeon/UIHonorWinRewardWnd.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaMission.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Interface3/PvpDungeon/UIIndunList.h"
#include "Interface3/PvpDungeon/UIIndunMemberList.h"
#include "Interface3/PvpDungeon/UIIndunMission.h"
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"
#include "Interface3/PvpDungeon/UIIndunPartyList.h"
#include "Interface3/PvpDungeon/UIIndunPointMall.h"
#include "Interface3/PvpDungeon/UIIndunRank.h"
#include "Interface3/PvpDungeon/UIIndunRankAlert.h"
#include "Interface3/PvpDungeon/UIIndunRankSub.h"
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"
#include "Interface3/PvpDungeon/UIIndunScore.h"
#include "Interface3/PvpDungeon/UIIndunSpecialDice.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Interface3/PvpDungeon/UIIndunStageReward.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorEntrance.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorMall.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorResult.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorStatus.h"
#include "Interface3/PvpDungeon/UIPVPSelection.h"
#include "Interface3/PvpDungeon/UIRobber.h"
#include "Interface3/PvpDungeon/UIRoundEffect.h"
#include "Interface3/Quest/AchieveExplain.h"
#include "Interface3/Quest/AchieveMainSuccess01Dlg.h"
#include "Interface3/Quest/AchieveMainSuccess02Dlg.h"
#include "Interface3/Quest/AchieveSubSuccessDlg.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Interface3/UISkill/UIEraseAbility.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "Interface3/UISkill/UIPortalWarp.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestSharingAllow.h"
#include "Interface3/Quest/UITutorialConfirm.h"
#include "Interface3/Quest/UITutorialHelpChange.h"
#include "Interface3/Quest/UITutorialHelpMark.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg2.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "Interface3/Quest/UITutorialWorld.h"
#include "devtools/GMWindow.h"
#include "devtools/GMWindowCharacter.h"
#include "devtools/GMWindowEtc.h"
#include "devtools/GMWindowItem.h"
#include "devtools/GMWindowNPC.h"
#include "devtools/GMWindowNPCShop.h"
#include "devtools/GMWindowWorld.h"
#include "Interface3/MainInterface/UIAttendanceDlg.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"
#include "Interface3/MainInterface/UILuckyRewardDlg.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg2.h"

#include "app/state/DeveloperTrace.h"
#include "utility/ScreenIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

// A table of these rows drives window creation. CreateAllWindows walks it once from top to bottom
// and makes the rows that RowWanted accepts; CreateSwitchedWindows walks it again later and fills
// in rows whose switches have come on since. Both store the window of row i in m_registryMade[i],
// so a row's index is its identity and the table order is the creation order. The skill window has
// no row, because its class depends on a class code that RecreateSkillWindow receives.
struct RegistryRow {
    // The id is not a unique key. Rows 21, 240, 246, 247, 256 and 257 appear twice, as variants or
    // alternative switches of one window. Zero is a real id, the main menu bar, and not an empty
    // marker. Ids and switch numbers are separate number spaces: CPetExplain has id 47 and switch
    // 47, yet the two values are compared with different things. Where a row writes its id again
    // in the constructor call, as 501 and 484 do, both places have to change together.
    int id;
    // The class name as text, used in the failure messages and, together with the id, by
    // MadeByEarlierRow to recognise two rows for the same window. A row whose text differs from
    // its twin's counts as a different window, so the spelling matters and not only for logging.
    // It points to a string literal, which lives as long as the program and is never freed.
    const char* className;
    // Switches that must be on (0 ends the list) and one that must be off (0 for none).
    int on[2];
    // Pairs of rows use this to choose between two variants. CUIMiniMapSubMerge needs 117 and 231,
    // while CUIMiniMapSub needs 117 with 231 off, so for one state of the switches at most one of
    // the two rows is wanted. The same pattern separates CUIBankMgr from CUINpcBanker through
    // switch 139. Switch number 0 can't be used here, since zero means there is no such condition.
    int off;
    // A plain function pointer, which the rows fill with lambdas that capture nothing; a lambda
    // with a capture would not convert. W and H are passed to all rows, though many ignore them.
    // With a 1024 x 768 screen, CItemInventory gets x = 1024 - 301 = 723 and width 300, so it ends
    // one pixel short of the right edge, and CUIExitWindow gets x = 1024 / 2 - 100 = 412 and y =
    // 768 / 2 - 100 = 284.
    CUIBase* (*create)(CUIMgr* manager, int W, int H);
};

// clang-format off
const RegistryRow kRegistry[] = {
    {1, "CItemInventory", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CItemInventory(m, W - 301, 120, 300, 520); }},
    {0, "CMainMenuBar", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CMainMenuBar(m, 0, H - 36, 91, 36); }},
    {451, "KavelUIHelper::CUIBookMark", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIBookMark(); }},
    {452, "KavelUIHelper::CUIBookMarkAdd", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIBookMarkAdd(); }},
    {2, "CUIChatWindow2Mgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIChatWindow2Mgr(m); }},
    {15, "CUIPartyWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPartyWindow(m, W - 240, 160, 240, 493); }},
    {36, "CNpcTrade", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CNpcTrade(m); }},
    {7, "CUICharacterInfoWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICharacterInfoWindow(m, 0, 70, 300, 510); }},
    {8, "CCharacterMiniStatus", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCharacterMiniStatus(m, 0, 0, 297, 41); }},
    {screens::kTargetWindow, "CTargetWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CTargetWindow(m, (W + 198) / 2, 0, 198, 42, screens::kTargetWindow); }},
    {501, "CTargetWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CTargetWindow(m, (W + 198) / 2, 0, 198, 42, 501); }},
    {42, "CUIExitWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIExitWindow(m, W / 2 - 100, H/2 - 100, 202, 110); }},
    {11, "CUIQuickSlotMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIQuickSlotMgr(m, W - 50, H - 40, 40, 443); }},
    {12, "CUIMiniMap", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMiniMap(m); }},
    {13, "CWorldMapManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CWorldMapManager(m, W - 100, 0, 700, 600); }},
    {78, "CUIWorldMap_GuildWar", {106}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIWorldMap_GuildWar(m); }},
    {300, "CWorldMapManager2", {105}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CWorldMapManager2(m, W - 100, 0, 700, 600); }},
    {278, "KavelUIHelper::CUIWorldMapNpcSearch", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIWorldMapNpcSearch(); }},
    {87, "CUIInfoBox", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIInfoBox(m, 100, 100, 100, 100); }},
    {443, "CUIInfoBoxSetItem", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIInfoBoxSetItem(m, 100, 100, 100, 100); }},
    {444, "CUIInfoBoxSetItemOption", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIInfoBoxSetItemOption(m, 100, 100, 100, 100); }},
    {85, "CUIRespawn", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRespawn(m, W / 2 - 100, H/2 - 100, 202, 110); }},
    {195, "CNpcFloatMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CNpcFloatMenu(m, 200, 200, 200, 200); }},
    {83, "CUIMiniPartyMemberStatus", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMiniPartyMemberStatus(m, -100, -100, 0, 0); }},
    {84, "CUIPartyKillCount", {18}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPartyKillCount(m, -100, -100, 0, 0); }},
    {30, "CUIRestart", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRestart(m, W / 2 - 100, H/2 - 100, 202, 110); }},
    {26, "CUISkillStateMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISkillStateMgr(m, 0, 0, 32, 32); }},
    {31, "CUIGMWebRequest", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGMWebRequest(m); }},
    {35, "CUIClientTrade", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIClientTrade(m); }},
    {17, "CUIBasicActionTab", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBasicActionTab(m); }},
    {504, "CUIRoundEffect", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRoundEffect(m, W - 200, 189, 164, 80); }},
    {499, "CUIHonorMngRanking", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorMngRanking(m); }},
    {496, "CUIHonorSoldierListDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorSoldierListDlg(m); }},
    {491, "CUIHonorSoldierRegisterDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorSoldierRegisterDlg(m); }},
    {495, "CUIHonorSoldierInfoDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorSoldierInfoDlg(m); }},
    {490, "CUIHonorSoldierRequestDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorSoldierRequestDlg(m); }},
    {500, "CUIHonorSoldierRevengeDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorSoldierRevengeDlg(m); }},
    {506, "CUIHonorWinRewardWnd", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorWinRewardWnd(m); }},
    {136, "CUIHonorWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorWindow(m); }},
    {473, "CUIHonorRewardWndManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorRewardWndManager(m); }},
    {476, "CUIHonorInfoDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHonorInfoDlg(m); }},
    {503, "CNotificationSentence", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CNotificationSentence(m); }},
    {48, "CUITradeSearch", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITradeSearch(m); }},
    {139, "CUINpcQuest", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINpcQuest(m, 0, 200, 164, 80); }},
    {38, "CCompositionWindowMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCompositionWindowMgr(m); }},
    {39, "CUIDownEnchant", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIDownEnchant(m); }},
    {287, "CGuildWindowMgr3", {97}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGuildWindowMgr3(m); }},
    {320, "CUINewGuildViewUserLink", {97}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINewGuildViewUserLink(m); }},
    {18, "CGuildWindowMgr2", {}, 97, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGuildWindowMgr2(m); }},
    {193, "CPlayerFloatMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPlayerFloatMenu(m); }},
    {130, "CUINpcGuildManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINpcGuildManager(m); }},
    {16, "CUIOptionMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIOptionMgr(m); }},
    {37, "CUIGMNoticeBox", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGMNoticeBox(m); }},
    {82, "CUICoolingTimeImage", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICoolingTimeImage(m); }},
    {33, "CUIMyClientStore", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMyClientStore(m); }},
    {34, "CUIOtherClientStore", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIOtherClientStore(m); }},
    {81, "CEntityInfoSpriteInWorldMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CEntityInfoSpriteInWorldMgr(m); }},
    {316, "CUIBankMgr", {139}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBankMgr(m); }},
    {32, "CUINpcBanker", {}, 139, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINpcBanker(m); }},
    {43, "CUIConsignmentSellMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIConsignmentSellMgr(m); }},
    {192, "CUINpcMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINpcMenu(m); }},
    {41, "CUIMagicBox", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMagicBox(m); }},
    {86, "CUIMurdererRevive", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMurdererRevive(m); }},
    {44, "CItemExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CItemExplain(m); }},
    {45, "CSkillExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CSkillExplain(m); }},
    {46, "CMenuExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CMenuExplain(m); }},
    {47, "CPetExplain", {47}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPetExplain(m); }},
    {25, "CUIOneToOneChatMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIOneToOneChatMgr(m); }},
    {119, "CUIPvPRecallRecharge", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPvPRecallRecharge(m); }},
    {80, "CRankSign", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CRankSign(m); }},
    {40, "CDownEnchantMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CDownEnchantMgr(m); }},
    {373, "CUIMiniPetStatus", {4, 195}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMiniPetStatus(m); }},
    {50, "CUIPetMgr", {4}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPetMgr(m); }},
    {51, "CNpcPetRevivalTrade", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CNpcPetRevivalTrade(m); }},
    {49, "CPlayerFindMgr", {8}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPlayerFindMgr(m); }},
    {234, "CUISkillStatInitMgr", {5, 80}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISkillStatInitMgr(m); }},
    {231, "CUIPointResetMgr", {5}, 80, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPointResetMgr(m); }},
    {24, "CPointResetItemUse", {5}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPointResetItemUse(m); }},
    {240, "CUIBaccaratMgr", {31}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBaccaratMgr(m); }},
    {240, "CUIBaccaratMgr", {30}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBaccaratMgr(m); }},
    {239, "CUIEffect_SF", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEffect_SF(m); }},
    {196, "CUIGuildWarNpcMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildWarNpcMgr(m); }},
    {202, "CUINpcGuildWareHouseMgr", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUINpcGuildWareHouseMgr(m); }},
    {245, "CUISkillPointInit", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISkillPointInit(m); }},
    {275, "CUITicketWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITicketWindow(m); }},
    {366, "CUITicketWindow2", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITicketWindow2(m); }},
    {276, "CUIHomePortalWindow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHomePortalWindow(m); }},
    {180, "CUIPortalWarp", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPortalWarp(m); }},
    {246, "CUIEventItemInvenExt", {37, 220}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEventItemInvenExt(m); }},
    {246, "CUIEventItemInven", {37}, 220, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEventItemInven(m); }},
    {247, "CUIMallItemInvenExt", {77, 161}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMallItemInvenExt(m); }},
    {247, "CUIMallItemInven", {77}, 161, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMallItemInven(m); }},
    {248, "CUIStyleShop", {46}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIStyleShop(m); }},
    {249, "CUIStyleShopPet", {47}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIStyleShopPet(m); }},
    {250, "CUIFishing", {56}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIFishing(m); }},
    {251, "CUIFishingRoulette", {56}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIFishingRoulette(m); }},
    {252, "CUIFishingHelp", {56}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIFishingHelp(m); }},
    {254, "CUIJukeBox", {27}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIJukeBox(m); }},
    {255, "CUIKeyHelp", {54}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIKeyHelp(m); }},
    {256, "CUIAutoCheckWindow", {57}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAutoCheckWindow(m); }},
    {257, "CUIAutoSystem", {57}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAutoSystem(m); }},
    {256, "CUIAutoCheckWindow", {138}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAutoCheckWindow(m); }},
    {257, "CUIAutoSystem2", {138}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAutoSystem2(m); }},
    {374, "CUIAutoCheckSystemMgr", {196}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAutoCheckSystemMgr(m); }},
    {272, "CUIMyDemeritManager", {64}, 196, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMyDemeritManager(m, 0, 200, 164, 80); }},
    {274, "CUIGMBlackPoint", {75}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGMBlackPoint(m); }},
    {279, "CUIPetLootPickOpt", {81}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPetLootPickOpt(m); }},
    {204, "CUIAreaOccupyGuildWarNpcMgr", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarNpcMgr(m); }},
    {215, "CUIAreaOccupyGuildWarAllianceReqDlg", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarAllianceReqDlg(m); }},
    {217, "CUIAreaOccupyGuildWarEntrance", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarEntrance(m); }},
    {219, "CUIAreaOccupyGuildWarEntranceStep2", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarEntranceStep2(m); }},
    {216, "CUIAreaOccupyGuildWarItemRegister", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarItemRegister(m); }},
    {214, "CUIAreaOccupyGuildWarCurPoint", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarCurPoint(m); }},
    {218, "CUIAreaOccupyGuildWarInfo", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarInfo(m, 100, 100, 212, 179); }},
    {308, "CUIAreaOccupyGuildWarScore", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarScore(m, W / 2 - 99, 43, 256, 154); }},
    {309, "CUIAreaOccupyGuildWarBanner", {98}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAreaOccupyGuildWarBanner(m); }},
    {220, "CUIObserverGuildWarMgr", {127}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIObserverGuildWarMgr(m); }},
    {221, "CUIObserverGuildWarState", {127}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIObserverGuildWarState(m); }},
    {222, "CUIObserver_GuildWar_CurState", {127}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIObserver_GuildWar_CurState(m); }},
    {223, "CUIObserverGuildWarBoard", {126}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIObserverGuildWarBoard(m); }},
    {297, "CUIGuildMemberSearch", {97}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildMemberSearch(m); }},
    {298, "CUIGuildMemberSearchHelp", {97}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildMemberSearchHelp(m); }},
    {299, "CUIGuildSkillMessageManager", {102}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildSkillMessageManager(m); }},
    {304, "CUIGuildSkillHelp", {102}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildSkillHelp(m); }},
    {440, "CUIGuildSkillPointBuyDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildSkillPointBuyDlg(m); }},
    {441, "CUIGuildPointBuyDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIGuildPointBuyDlg(m); }},
    {181, "CUIEraseAbility", {103}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEraseAbility(m); }},
    {301, "CUIMoneyExchange", {104}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMoneyExchange(m); }},
    {303, "CUIMoneyExchangeWeb", {104}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMoneyExchangeWeb(m); }},
    {305, "CUICronChangeWindow", {107}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICronChangeWindow(m); }},
    {310, "CUIDownEnchantItem", {92}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIDownEnchantItem(m); }},
    {21, "CUIMiniMapSubMerge", {117, 231}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMiniMapSubMerge(m); }},
    {21, "CUIMiniMapSub", {117}, 231, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMiniMapSub(m); }},
    {311, "CBeginAdviser", {136}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CBeginAdviser(m); }},
    {313, "CUIMeetPlace", {137}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMeetPlace(m); }},
    {312, "CUIKavelGuideWindow", {119}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIKavelGuideWindow(m); }},
    {314, "CUIWarterTemple_Enter", {132}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIWarterTemple_Enter(m); }},
    {315, "CUIPartyMatchingMgr", {133}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPartyMatchingMgr(m); }},
    {321, "CUIBank_SecretNumAdjustment", {144}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBank_SecretNumAdjustment(m); }},
    {322, "CUIBank_SecretNum", {144}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBank_SecretNum(m); }},
    {323, "CUITutorialMouse", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialMouse(m); }},
    {324, "CUITutorialHelpChange", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialHelpChange(m); }},
    {325, "CUITutorialHelpMark", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialHelpMark(m); }},
    {326, "CUITutorialWorld", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialWorld(m); }},
    {327, "CUITutorialScreenDlg1", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialScreenDlg1(m); }},
    {328, "CUITutorialScreenDlg2", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialScreenDlg2(m); }},
    {329, "CUITutorialScreenDlg3", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialScreenDlg3(m); }},
    {330, "CUITutorialMacroMouse", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialMacroMouse(m); }},
    {332, "CUILevelUp", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUILevelUp(m); }},
    {79, "CUIWorldMap_Tutorial", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIWorldMap_Tutorial(m); }},
    {333, "CUITutorialConfirm", {158}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITutorialConfirm(m); }},
    {331, "CUICardGame", {153}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICardGame(m); }},
    {335, "CAutoBattleMgr", {155}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAutoBattleMgr(m); }},
    {336, "CAutoBattleGuideMgr", {156}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAutoBattleGuideMgr(m); }},
    {339, "CCharacterWindowManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCharacterWindowManager(m); }},
    {340, "CCharacterCostumePreview", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCharacterCostumePreview(m); }},
    {343, "CUIStyleShopItem", {169}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIStyleShopItem(m); }},
    {344, "CUIStyleShopPetItem", {169}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIStyleShopPetItem(m); }},
    {345, "CUIWatch", {171}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIWatch(m); }},
    {341, "CUIBootyMgr", {150}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBootyMgr(m); }},
    {342, "CUIRobber", {184}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRobber(m); }},
    {350, "CUIEquipmentExtraction", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEquipmentExtraction(m); }},
    {349, "CUIEquipMentReinforce", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIEquipMentReinforce(m); }},
    {352, "CUIRecipeInfo", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRecipeInfo(m); }},
    {346, "CUIProductionGage", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProductionGage(m); }},
    {361, "CUIRecipeSortList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIRecipeSortList(m); }},
    {347, "CUIProductionAction", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProductionAction(m); }},
    {348, "CUIProductionItem", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProductionItem(m); }},
    {359, "CUIProcessingInfo", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProcessingInfo(m); }},
    {360, "CUIProcessingList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProcessingList(m); }},
    {362, "CUISlotBooster", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISlotBooster(m); }},
    {367, "CItemSocketExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CItemSocketExplain(m); }},
    {372, "CUIProductEffect", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIProductEffect(m); }},
    {545, "CCostumeItemSocketExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCostumeItemSocketExplain(m); }},
    {546, "CUICostumeSlotBooster", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICostumeSlotBooster(m); }},
    {547, "CUICostumeBanker", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUICostumeBanker(m); }},
    {363, "CUIExchangeInven1", {188}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIExchangeInven1(m); }},
    {364, "CUIExchangeInven2", {188}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIExchangeInven2(m); }},
    {365, "CUIExchangeMsgBox", {188}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIExchangeMsgBox(m); }},
    {screens::kAssassinKillPointWindow, "CUIAssassinKillPoint", {198}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAssassinKillPoint(m); }},
    {376, "CUIPetRebirthCountUp", {202}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPetRebirthCountUp(m); }},
    {382, "CUIPartyBootyDivision", {206}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPartyBootyDivision(m); }},
    {381, "CUIExpUpToken", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIExpUpToken(m); }},
    {383, "CUIBuffSize", {210}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIBuffSize(m); }},
    {384, "CGMWindow", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindow(m); }},
    {385, "CGMWindowCharacter", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowCharacter(m); }},
    {386, "CGMWindowNPC", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowNPC(m); }},
    {387, "CGMWindowNPCShop", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowNPCShop(m); }},
    {388, "CGMWindowWorld", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowWorld(m); }},
    {389, "CGMWindowItem", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowItem(m); }},
    {390, "CGMWindowEtc", {204}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CGMWindowEtc(m); }},
    {393, "CUIPetCombinationItem", {213}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPetCombinationItem(m); }},
    {396, "CUIPetCombinationResult", {213}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPetCombinationResult(m); }},
    {392, "CItemReinforceWindowManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CItemReinforceWindowManager(m); }},
    {405, "CRollingBanner", {217}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CRollingBanner(m); }},
    {411, "CUIReleaseBelong", {225}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIReleaseBelong(m); }},
    {416, "CUIIndunList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunList(m); }},
    {417, "CUIIndunMemberList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunMemberList(m); }},
    {430, "CUIIndunPointMall", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunPointMall(m); }},
    {435, "CUIIndunRestrictDelete", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunRestrictDelete(m); }},
    {438, "CPartyRestrictMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPartyRestrictMenu(m); }},
    {428, "CUIIndunMsgBox", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunMsgBox(m); }},
    {screens::kIndunPartyListWindow, "CUIIndunPartyList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunPartyList(m); }},
    {418, "CUIIndunScore", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunScore(m); }},
    {421, "CUIIndunStageReward", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunStageReward(m); }},
    {422, "CUIIndunSpecialItem", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunSpecialItem(m); }},
    {423, "CUIIndunSpecialDice", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunSpecialDice(m); }},
    {424, "CUIIndunDice", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunDice(m); }},
    {425, "CUIIndunDiceResult", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunDiceResult(m); }},
    {426, "CUIIndunVirtualItem", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunVirtualItem(m); }},
    {screens::kIndunInvenAlertWindow, "CUIIndunInvenAlert", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunInvenAlert(m); }},
    {431, "CUIIndunRank", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunRank(m); }},
    {432, "CUIIndunRankSub", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunRankSub(m); }},
    {433, "CUIIndunRankAlert", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunRankAlert(m); }},
    {420, "CUIIndunMission", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunMission(m); }},
    {434, "CUIIndunEnter", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIIndunEnter(m); }},
    {526, "KavelUIHelper::CUIIndunEshikinaMission", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIIndunEshikinaMission(); }},
    {527, "KavelUIHelper::CUIIndunEshikinaEnter", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIIndunEshikinaEnter(); }},
    {415, "CWebMallCall", {227}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CWebMallCall(m); }},
    {436, "CPartyMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPartyMenu(m); }},
    {437, "CPartyChiefMenu", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CPartyChiefMenu(m); }},
    {445, "CUIAchieveTitleDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAchieveTitleDlg(m); }},
    {446, "CAchieveExplain", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAchieveExplain(m); }},
    {447, "CAchieveSubSuccessDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAchieveSubSuccessDlg(m); }},
    {448, "CAchieveMainSuccess01Dlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAchieveMainSuccess01Dlg(m); }},
    {449, "CAchieveMainSuccess02Dlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CAchieveMainSuccess02Dlg(m); }},
    {464, "CUIQuestLevelNotyDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIQuestLevelNotyDlg(m); }},
    {466, "CCompensationDungeonDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCompensationDungeonDlg(m); }},
    {468, "CRemainTimeMsgDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CRemainTimeMsgDlg(m); }},
    {455, "KavelUIHelper::CUIQuestAlarmList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIQuestAlarmList(m); }},
    {459, "KavelUIHelper::CUIQuestSharingAllow", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIQuestSharingAllow(); }},
    {463, "CUIQuestGiveUpDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIQuestGiveUpDlg(); }},
    {302, "CUIKavelBaduki", {32}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIKavelBaduki(m); }},
    {535, "CCommWebPageCall", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CCommWebPageCall(m); }},
    {521, "CUIItemCombinationForReuse", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIItemCombinationForReuse(m); }},
    {522, "CUIHelpForItemReuse2", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIHelpForItemReuse2(m); }},
    {477, "CUIReuseItemSystem", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIReuseItemSystem(m); }},
    {478, "CUIReuseItemResult", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIReuseItemResult(m); }},
    {484, "KavelUIHelper::CUIReadMail", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIReadMail(484, "post_read.ui"); }},
    {481, "KavelUIHelper::CUIReceiveMail", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIReceiveMail(481, "post_recive.ui"); }},
    {483, "KavelUIHelper::CUISendMail", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUISendMail(483, "post_send.ui"); }},
    {482, "KavelUIHelper::CUICubbyhole", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUICubbyhole(482, "post_storage.ui"); }},
    {486, "KavelUIHelper::CUIDeleteMailDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIDeleteMailDlg(486, "post_pop_postdelete.ui"); }},
    {487, "KavelUIHelper::CUIDeleteMailDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIDeleteMailDlg(487, "Post_pop_Selectdelete.ui"); }},
    {488, "KavelUIHelper::CUIFriendORGuildList", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new KavelUIHelper::CUIFriendORGuildList(488, "post_list.ui"); }},
    {502, "CSkillIcon_Direct", {235}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CSkillIcon_Direct(m); }},
    {528, "CUIPVPSelection", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPVPSelection(m); }},
    {529, "CUIPVPBattlefieldForHonorEntrance", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPVPBattlefieldForHonorEntrance(m); }},
    {530, "CUIPVPBattlefieldForHonorStatus", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPVPBattlefieldForHonorStatus(m); }},
    {531, "CUIPVPBattlefieldForHonorResult", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPVPBattlefieldForHonorResult(m); }},
    {532, "CUIPVPBattlefieldForHonorMall", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIPVPBattlefieldForHonorMall(m); }},
    {534, "CUISetValueBox", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISetValueBox(m); }},
    {544, "CUIFantasyItemExchange", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIFantasyItemExchange(); }},
    {548, "CUIItemOperationResultSuccess", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIItemOperationResultSuccess(m); }},
    {549, "CUIItemOperationResultFail", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIItemOperationResultFail(m); }},
    {550, "CUITrinityWeaponGrowth", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITrinityWeaponGrowth(m); }},
    {551, "CUITrinityWeaponCopy", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITrinityWeaponCopy(m); }},
    {552, "CUITrinityWeaponEvolution", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITrinityWeaponEvolution(m); }},
    {555, "CTrinityItemReinforceWinManager", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CTrinityItemReinforceWinManager(m); }},
    {556, "CUIMersTrialTargetingIcon", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMersTrialTargetingIcon(m); }},
    {557, "CUIMersTrialInfoWithMouse", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMersTrialInfoWithMouse(m); }},
    {558, "CUIMersTrialInfoNormal", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIMersTrialInfoNormal(m); }},
    {560, "CUIWorldMapTrinityTutorial", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIWorldMapTrinityTutorial(m); }},
    {561, "CUIAttendanceDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIAttendanceDlg(m); }},
    {562, "CUILuckyNumberDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUILuckyNumberDlg(m); }},
    {563, "CUILuckyRewardDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUILuckyRewardDlg(m); }},
    {569, "CUITranscendenceStoneDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITranscendenceStoneDlg(m); }},
    {568, "CUIConfirmTranscendence", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIConfirmTranscendence(m); }},
    {570, "CUIQuestLevelNotyDlg2", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIQuestLevelNotyDlg2(m); }},
    {571, "CUISafeReinforceDlg", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISafeReinforceDlg(m); }},
    {578, "CUISpecialReinforce12Ticket", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISpecialReinforce12Ticket(m); }},
    {579, "CUISpecialReinforce15Ticket", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISpecialReinforce15Ticket(m); }},
    {580, "CUISpecialReinforce18Ticket", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISpecialReinforce18Ticket(m); }},
    {581, "CUISpecialReinforce21Ticket", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISpecialReinforce21Ticket(m); }},
    {586, "CUISpecialReinforce24Ticket", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUISpecialReinforce24Ticket(m); }},
    {589, "CUIChangeAccessory", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIChangeAccessory(m); }},
    {587, "CUIStatusExchange", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUIStatusExchange(m); }},
    {588, "CUITranscendenceMall", {}, 0, [](CUIMgr* m, int W, int H) -> CUIBase* { return new CUITranscendenceMall(m); }},
};
// clang-format on

}  // namespace

// Divides the size of the whole array by the size of one row, so the count follows the table when
// rows are added or removed. It counts rows and not windows: twin rows count separately, and
// switched-off rows count too. Together with the two accessors below it lets code outside this
// file walk the table without seeing RegistryRow, whose type is local to this file.
size_t CUIMgr::RegistryRowCount() { return sizeof kRegistry / sizeof kRegistry[0]; }

// Reports a row's id and class name through the reference parameters. The index has to be below
// RegistryRowCount(), as it goes straight into the array. The answer comes from the constant table
// alone, so it is the same before and after the windows are made and does not tell whether the
// row's window exists.
void CUIMgr::RegistryRowAt(size_t index, int& id, const char*& className) {
    id = kRegistry[index].id;
    // Hands out the table's own pointer without copying the text. The caller may keep it for the
    // life of the program and must not free it.
    className = kRegistry[index].className;
}

// Reports the switches that must be on for a row, with the same index rule as RegistryRowAt. The
// switch that must be off is not part of the answer, so two zeros do not mean that a row is
// unconditional: CGuildWindowMgr2 gives 0 and 0 here but is still held back by switch 97. For
// CUIPointResetMgr the result is 5 and 0, and its condition on switch 80 stays unreported.
void CUIMgr::RegistryRowSwitches(size_t index, int& on0, int& on1) {
    on0 = kRegistry[index].on[0];
    // Rows that list one switch leave the second element out, and aggregate initialisation sets it
    // to zero. A caller therefore sees zero for a missing entry and never an undefined value.
    on1 = kRegistry[index].on[1];
}

namespace {

// Decides from the current switches whether a row's window should exist. All listed "on" switches
// must be on and the "off" switch, if there is one, must not be. It keeps no state, so the answer
// can change between CreateAllWindows and CreateSwitchedWindows, and the second pass depends on
// that. It does not look at windows already made; that is the task of MadeByEarlierRow.
bool RowWanted(const RegistryRow& row) {
    // Fetched anew on each call, so a manager that appears or changes after start-up is seen by
    // the next pass over the table.
    const CContentsManager* contents = CContentsManager::GetInstance();
    // With no contents manager, all switches read as off. Rows without switches are still wanted
    // then, rows that need a switch are not, and rows with only an "off" switch are:
    // CGuildWindowMgr2 would be made and CGuildWindowMgr3 would not.
    auto on = [contents](int content) { return contents && contents->IsContentEnabled(content); };
    // The test for zero comes first, so that a row without an "off" switch is not checked against
    // content number 0. For CUIMyDemeritManager, with 64 to be on and 196 to be off, having 196 on
    // makes the row unwanted here, and the loop below can't turn it back, as it only ever sets the
    // flag to false.
    bool wanted = !(row.off && on(row.off));
    // Zero entries are skipped, so an empty list leaves the result untouched. Two entries are
    // joined by "and": CUIMiniPetStatus lists 4 and 195, and with 4 on and 195 off it is not
    // wanted. A window that should appear under either of two switches therefore needs two rows,
    // as CUIBaccaratMgr has for 31 and 30.
    for (int content : row.on)
        if (content && !on(content)) wanted = false;
    // True means only that the switches allow the window. Both callers go on to ask
    // MadeByEarlierRow before they create anything.
    return wanted;
}

// A window listed under two switches (the accusation window 256) is made once, by the first row
// whose switches are on.
bool MadeByEarlierRow(const std::vector<CUIBase*>& made, size_t index) {
    // The row being considered. Both its id and its class name must match an earlier row, as
    // neither is enough alone. CTargetWindow and CUIDeleteMailDlg each have two rows with
    // different ids, and both windows are needed; id 246 is shared by CUIEventItemInvenExt and
    // CUIEventItemInven, which are different classes.
    const RegistryRow& row = kRegistry[index];
    // Only rows before this one are searched, so the upper twin has precedence. The bound on
    // made.size() protects against a vector shorter than the table. For 256 with switches 57 and
    // 138 both on, the first row fills its slot and the second finds it and is skipped; with 138
    // alone, the first slot is null, so the second row makes the window. Names are compared by
    // content, because equal literals need not share an address.
    for (size_t i = 0; i < index && i < made.size(); ++i)
        if (made[i] && kRegistry[i].id == row.id && std::strcmp(kRegistry[i].className, row.className) == 0) return true;
    // Also reached when an earlier twin was wanted but its creation failed: its slot is still
    // null, so the later row gets its own try.
    return false;
}

}  // namespace

// Builds the start-up set of windows in table order, which other code can rely on as the order of
// creation. It fills m_registryMade, the record that CreateSwitchedWindows later uses to tell
// finished rows from open ones, so it has to run first. A second call would forget the recorded
// windows and create the wanted ones again, so later changes of the switches belong in
// CreateSwitchedWindows.
void CUIMgr::CreateAllWindows() {
    // Read once before the loop, so that all rows compute their rectangles from the same screen
    // size.
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    // Gives the vector one null slot per row before the first window is made, so that writing
    // m_registryMade[i] and the lookup in MadeByEarlierRow stay in range. Unlike the resize in
    // CreateSwitchedWindows, assign also wipes what was there; it drops the pointers but does not
    // delete the windows.
    m_registryMade.assign(std::size(kRegistry), nullptr);
    // The index is needed as well as the row, because it also addresses the slot in
    // m_registryMade.
    for (size_t i = 0; i < std::size(kRegistry); ++i) {
        // The check for row 445 below stands before the switch test and so does not depend on
        // whether that row is wanted. It uses the row only as a marker for a place in the order:
        // moving row 445 in the table moves the creation of the watcher with it, and removing the
        // row would leave the watcher unmade by this loop. A watcher that already exists is kept.
        const RegistryRow& row = kRegistry[i];
        // The server-time watcher is made between the party menus and the achievement windows.
        if (row.id == 445 && !m_timedEvents) CreateTimedEventWatcher();
        // A skipped row leaves its slot null, and that is what allows CreateSwitchedWindows to
        // make it later. The switch test runs first, so the search through earlier rows is done
        // only for rows that are wanted.
        if (!RowWanted(row) || MadeByEarlierRow(m_registryMade, i)) continue;
        // The manager passes itself, and most constructors take it as their first argument. Some,
        // such as CUIBookMark and the mail windows, are built without it.
        CUIBase* window = row.create(this, W, H);
        // A missing window does not stop start-up: it is reported, and the loop goes on with the
        // next row. The slot stays null, so CreateSwitchedWindows tries again if the row has a
        // switch, while a row without switches is not tried again.
        if (!window) {
            // Prints the id along with the class name because neither identifies the row alone:
            // two rows are named CTargetWindow, and two have the id 246.
            std::fprintf(stderr, "window %d (%s) could not be created\n", row.id, row.className);
            continue;
        }
        // Registers the window with the manager before the slot is set. CreateSwitchedWindows
        // later looks recorded windows up in m_allWindows to find an insertion point, so a window
        // in m_registryMade must be in that list too.
        AddWindow(window);
        // Marks the row as done. From here on MadeByEarlierRow sees it for later twins, and
        // CreateSwitchedWindows refreshes this window and does not create it again.
        m_registryMade[i] = window;
        // Keeps a direct pointer to the main menu bar, the row with id 0. The pointer is a second
        // reference to a window that is already registered, not a separate object. An existing
        // value is left alone. CreateSwitchedWindows needs no such step, because this row has no
        // switches and is never made there.
        if (row.id == 0 && !m_mainMenuBar) m_mainMenuBar = window;
    }
}

// Second pass over the registry, for use after the set of enabled switches has grown. Windows that
// exist are told to apply the switches again, and switched rows that are still open and now wanted
// are made and placed in table order. Nothing is removed: a window whose switch has gone off
// stays. The call can be repeated, since a row made once has its slot filled and only gets
// refreshed. The result is the number of windows made by this call.
int CUIMgr::CreateSwitchedWindows() {
    // Start-up builds the window manager before the login names the service, so the windows of
    // switches that only the service turns on are made now, each after its registry predecessor.
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    // Counts only windows created in this call, so refreshed ones don't add to it. If switch 97
    // alone has come on since start-up, the rows 287, 320, 297 and 298 are made and the result is
    // 4, provided that none of them fails.
    int made = 0;
    // The window of the nearest earlier row that has one, whether from start-up or from this pass.
    // It is the anchor behind which the next new window is inserted, and it stays null only until
    // the first such row is met.
    CUIBase* previous = nullptr;
    // Resize keeps the slots filled at start-up and only adds null ones if the vector is shorter
    // than the table. Using assign here would lose the record, and wanted switched windows would
    // be made a second time.
    m_registryMade.resize(std::size(kRegistry), nullptr);
    // Has to go in table order, as the anchor in "previous" is right only if all earlier rows have
    // already been handled.
    for (size_t i = 0; i < std::size(kRegistry); ++i) {
        const RegistryRow& row = kRegistry[i];
        // A reference into the vector, so that the assignment further down records the new window.
        // It remains valid because the vector got its full size before the loop and is not resized
        // inside it.
        CUIBase*& slot = m_registryMade[i];
        if (slot) {
            // Only windows made before this point in the pass are called here. A window created
            // below is built with the switches already in their new state and does not get this
            // call until the next pass.
            slot->ApplyContentSwitches();
            // An existing window also serves as the anchor. Without this step, new windows would
            // be inserted behind an older anchor and end up ahead of windows whose rows come
            // before theirs.
            previous = slot;
            // Done with this row, even if its switches are no longer met. Window 18 is such a
            // case: it was made while 97 was off and is kept after 97 comes on.
            continue;
        }
        // Rows with no switches at all were wanted at start-up already. If such a slot is empty
        // now, its creation failed then, and it is not tried again here. The "off" switch counts
        // as well: a row held back only by that switch can become wanted when it goes off.
        const bool switched = row.on[0] || row.on[1] || row.off;
        // The same two tests as at start-up, but with the present switches. MadeByEarlierRow also
        // sees windows made moments ago in this pass, as they are already in their slots. If 57
        // and 138 have both come on, the first row for 256 makes the window and the second one is
        // passed over.
        if (!switched || !RowWanted(row) || MadeByEarlierRow(m_registryMade, i)) continue;
        // Start-up made window 18 before the service turned switch 97 on: it stays (the menu bar's
        // guild button names it), and 287 is made too, since the guild key and the 0x21xx answers
        // of such a service ask for 287.
        CUIBase* window = row.create(this, W, H);
        // As at start-up, a failure costs only this one window. The anchor and the count stay as
        // they were, so the next new window takes the place behind the last one that exists, and a
        // later call can try this row again.
        if (!window) {
            std::fprintf(stderr, "window %d (%s) could not be created\n", row.id, row.className);
            continue;
        }
        // Finds the place right after the anchor, or the front of the list if no earlier row has a
        // window. The "+ 1" relies on the anchor being in m_allWindows. Suppose start-up made 39
        // and then 18, and 97 comes on: 287 goes in after 39, 320 after 287, and the order becomes
        // 39, 287, 320, 18, as in the table. The search comes after the creation, so the iterator
        // belongs to the list as it is at the moment of insertion.
        auto at = previous ? std::find(m_allWindows.begin(), m_allWindows.end(), previous) + 1 : m_allWindows.begin();
        // Inserts into the list directly, because the place matters here; CreateAllWindows can use
        // AddWindow since it meets the rows in order. The insertion may move the vector's storage,
        // so the iterator must not be used after this line. It is computed anew for the next
        // window.
        m_allWindows.insert(at, window);
        // Records the window in m_registryMade and makes it the anchor in one step. If the anchor
        // stayed behind, several new windows in a row would each go in after the same old one and
        // end up in reverse order.
        slot = previous = window;
        ++made;
    }
    // Zero means that no window was added, though existing ones may still have been refreshed.
    return made;
}

// Replaces the skill window with the one that fits the given class code. The old window goes first
// in any case, so after a code that fits no range there is no skill window at all. It can be
// called when none exists yet, and then the first part does nothing. The window is kept out of
// m_registryMade, so deleting it leaves no stale pointer in the registry's record.
void CUIMgr::RecreateSkillWindow(uint32_t typeWord) {
    // The lookup goes by the id shared through CUISkillBase and not by class, so it finds the old
    // window whichever of the skill classes it belongs to.
    if (CUIBase* old = FindWindowById(CUISkillBase::kWindowId)) {
        // The order of these three steps matters. Closing goes by id, so the window must still be
        // registered; it must leave the manager's list before it is destroyed, or the list would
        // hold a pointer to freed memory; and deletion comes last, since the other two still need
        // the object.
        CloseWindow(CUISkillBase::kWindowId);
        RemoveWindow(old);
        // The manager owns the window, so it is destroyed here. Any pointer to the old skill
        // window that was kept elsewhere is invalid from this line on and has to be looked up
        // again by id.
        delete old;
    }
    // Links a block of class codes to the function that builds the matching window. The type is
    // local because only this method uses it.
    struct Range {
        // Both ends belong to the range. The ranges in the table hold four consecutive codes each:
        // 0x30104 to 0x30107 covers 0x30104, 0x30105, 0x30106 and 0x30107.
        uint32_t first, last;
        // Differs from the create function of RegistryRow: it takes a finished rectangle and the
        // class code. The window is given the exact code, so one class can tell apart the codes
        // that lead to it.
        CUIBase* (*create)(CUIMgr*, int, int, int, int, uint32_t);
    };
    // Produces a creation function for a window class. The argument is a null pointer used only
    // for its type and never dereferenced; it is a way to hand a type to a generic lambda. It
    // spares a separate handwritten function for each class. A new skill class has to offer the
    // same constructor, with manager, rectangle and code, or its table entry will not compile.
    auto make = [](auto* tag) {
        using Window = std::remove_pointer_t<decltype(tag)>;
        // The unary plus turns the lambda into an ordinary function pointer, so that all classes
        // yield the same type and fit into one table. It works because the inner lambda captures
        // nothing: Window is a type, not a captured value.
        return +[](CUIMgr* m, int x, int y, int w, int h, uint32_t type) -> CUIBase* { return new Window(m, x, y, w, h, type); };
    };
    // The ranges do not overlap, so their order has no influence on the result. Most classes have
    // two separate blocks, CUITrinitySkill has one, and the gaps between blocks are not covered:
    // 0x30107 gives CUIHumanSkill, but 0x30108 lies before the next block at 0x30180 and gives
    // nothing. A new class code needs an entry here, or its character gets no skill window.
    const Range ranges[] = {
        {0x30104, 0x30107, make((CUIHumanSkill*)nullptr)},    {0x30180, 0x30183, make((CUIHumanSkill*)nullptr)},
        {0x3020C, 0x3020F, make((CUIElfSkill*)nullptr)},      {0x30288, 0x3028B, make((CUIElfSkill*)nullptr)},
        {0x30414, 0x30417, make((CUIHalfelfSkill*)nullptr)},  {0x30490, 0x30493, make((CUIHalfelfSkill*)nullptr)},
        {0x3081C, 0x3081F, make((CUIDanSkill*)nullptr)},      {0x30898, 0x3089B, make((CUIDanSkill*)nullptr)},
        {0x31024, 0x31027, make((CUIGiantSkill*)nullptr)},    {0x310A0, 0x310A3, make((CUIGiantSkill*)nullptr)},
        {0x3202C, 0x3202F, make((CUIDarkElfSkill*)nullptr)},  {0x320A8, 0x320AB, make((CUIDarkElfSkill*)nullptr)},
        {0x34034, 0x34037, make((CUITrinitySkill*)nullptr)},
        {0x3803C, 0x3803F, make((CUIDekanSkill*)nullptr)},    {0x380B8, 0x380BB, make((CUIDekanSkill*)nullptr)},
    };
    // Shared by both messages. The longer one has 31 characters of text, then "0x", at most eight
    // hex digits for a 32-bit code, the line break and the closing zero, 43 in all, so it fits.
    char line[64];
    // Stops at the first range that contains the code. For 0x30492 the Human and Elf blocks fail,
    // as does 0x30414 to 0x30417, and 0x30490 to 0x30493 matches, so a CUIHalfelfSkill is made.
    for (const Range& range : ranges)
        if (typeWord >= range.first && typeWord <= range.last) {
            // Places the window at the right edge of the screen as it is now: at a width of 1024,
            // x is 767, and with a width of 256 one pixel stays free. The screen size is read at
            // this moment and not taken from start-up. AddWindow registers the window, so the next
            // call finds it by id and can replace it.
            AddWindow(range.create(this, CUIBase::GetScreenWidth() - 257, 161, 256, 524, typeWord));
            // The cast makes the argument exactly the unsigned int that %X expects, whatever type
            // uint32_t stands for on the platform.
            std::snprintf(line, sizeof line, "skill window for class code 0x%X\n", unsigned(typeWord));
            DeveloperTrace(line);
            // Leaves the method, not just the loop, so the message about a missing window below is
            // written only when no range matched.
            return;
        }
    // Reached when the code lies in none of the ranges. The old window is already gone by now, so
    // this trace line is the only sign of why the skill window is missing. It is not treated as an
    // error, and the caller gets no result to check.
    std::snprintf(line, sizeof line, "no skill window for class code 0x%X\n", unsigned(typeWord));
    DeveloperTrace(line);
}
