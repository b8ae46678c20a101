#pragma once
// The numbers by which the model names windows and message boxes through the screen port: a window's
// registry id, a box's window id and kind (what answering the box does). The windows take their ids
// from here, so each number stands in one place.

namespace screens {

// Chat message kinds the model posts in.
constexpr short kChatNotice = 6;
constexpr short kChatCombat = 9;

// Windows by their registry id.
constexpr int kItemInventoryWindow = 1;
constexpr int kQuickSlotWindow = 11;
constexpr int kMiniMapWindow = 12;
constexpr int kPartyWindow = 15;
constexpr int kTargetWindow = 20;  // the target's gauge
constexpr int kPointResetItemUseWindow = 24;
constexpr int kTalkWindow = 25;  // the one-to-one talks
constexpr int kGuildWarMapWindow = 78;  // the world map of the area-occupation war
constexpr int kQuestWindow = 27;  // the quest journal
constexpr int kQuestTimerWindow = 28;
constexpr int kNpcBankerWindow = 32;
constexpr int kSkillStateWindow = 26;
constexpr int kCompositionWindow = 38;
constexpr int kLevelDownWindow = 39;
constexpr int kDownEnchantWindow = 40;
constexpr int kMagicBoxWindow = 41;
constexpr int kConsignmentWindow = 43;
constexpr int kTradeSearchWindow = 48;
constexpr int kPartyKillCountWindow = 84;
constexpr int kPvPRecallRechargeWindow = 119;
constexpr int kHonorWindow = 136;
constexpr int kNpcQuestWindow = 139;  // an NPC's quest dialogs
constexpr int kGuildSkillMessageWindow = 299;  // the dialogs of guild skills that ask the player
constexpr int kAutoControlWindow = 335;
constexpr int kNpcMenuWindow = 192;  // the NPC talk menu
constexpr int kPointResetWindow = 231;
constexpr int kSkillStatInitWindow = 234;
constexpr int kEventItemWindow = 246;  // the waiting event items
constexpr int kMallItemWindow = 247;  // the waiting mall items
constexpr int kFishingWindow = 250;
constexpr int kAutoSystemWindow = 257;
constexpr int kGmBlackPointWindow = 274;
constexpr int kGuildWindow = 287;
constexpr int kBadukiWindow = 302;
constexpr int kCronChangeWindow = 305;
constexpr int kDownEnchantItemWindow = 310;
constexpr int kWaterTempleEnterWindow = 314;
constexpr int kPartyMatchingWindow = 315;
constexpr int kBankManagerWindow = 316;
constexpr int kBankPinWindow = 322;
constexpr int kAutoBattleGuideWindow = 336;  // the hunting assistant
constexpr int kCharacterWindow = 339;
constexpr int kLootWindow = 341;
constexpr int kWatchWindow = 345;
constexpr int kProductionGageWindow = 346;
constexpr int kProductionItemWindow = 348;
constexpr int kEquipReinforceWindow = 349;
constexpr int kEquipExtractionWindow = 350;
constexpr int kRecipeInfoWindow = 352;
constexpr int kProcessingInfoWindow = 359;
constexpr int kRecipeSortListWindow = 361;
constexpr int kSlotBoosterWindow = 362;
constexpr int kExchangeSendWindow = 363;
constexpr int kExchangeReceivedWindow = 364;
constexpr int kExchangeBoxWindow = 365;
constexpr int kProductEffectWindow = 372;  // the congratulation picture
constexpr int kAssassinKillPointWindow = 375;
constexpr int kPartyLootDivisionWindow = 382;
constexpr int kReinforceWindow = 392;
constexpr int kRollingBannerWindow = 405;
constexpr int kReleaseBelongWindow = 411;
constexpr int kIndunPartyListWindow = 419;
constexpr int kIndunInvenAlertWindow = 427;  // the dungeon bag holds something
constexpr int kIndunPointMallWindow = 430;
constexpr int kIndunRankWindow = 431;
constexpr int kIndunRankSubWindow = 432;
constexpr int kIndunRankAlertWindow = 433;
constexpr int kIndunRestrictDeleteWindow = 435;
constexpr int kAchieveTitleWindow = 445;
constexpr int kQuestAlarmListWindow = 455;  // the followed quests
constexpr int kQuestInfosWindow = 458;
constexpr int kQuestAlarmMaxWindow = 460;  // the followed quests' summary, unfolded
constexpr int kQuestAlarmMinWindow = 461;  // and folded
constexpr int kReuseItemWindow = 477;
constexpr int kReceiveMailWindow = 481;
constexpr int kMailBoxWindow = 482;
constexpr int kSendMailWindow = 483;
constexpr int kReadMailWindow = 484;
constexpr int kFantasyExchangeWindow = 544;
constexpr int kCostumeSocketExplainWindow = 545;
constexpr int kCostumeSlotBoosterWindow = 546;
constexpr int kCostumeBankerWindow = 547;
constexpr int kTrinityReinforceWindow = 555;
constexpr int kTranscendenceStoneWindow = 569;
constexpr int kSafeReinforceWindow = 571;
constexpr int kStatusExchangeWindow = 587;
constexpr int kTranscendenceMallWindow = 588;
// The area-occupation war's windows.
constexpr int kAreaWarNpcWindow = 204;  // the war NPC's window with its pages
constexpr int kAreaWarCurrentPointsWindow = 214;
constexpr int kAreaWarAllianceAskWindow = 215;
constexpr int kAreaWarItemRegisterWindow = 216;
constexpr int kAreaWarEntranceWindow = 217;
constexpr int kAreaWarInfoWindow = 218;
constexpr int kObserverGuildWarWindow = 220;
constexpr int kObserverGuildWarBoardWindow = 223;
constexpr int kAreaWarScoreWindow = 308;
constexpr int kAreaWarBannerWindow = 309;
// The honor windows.
constexpr int kHonorSoldierRequestWindow = 490;
constexpr int kHonorSoldierListWindow = 496;
constexpr int kHonorRankingWindow = 499;
constexpr int kHonorSoldierRevengeWindow = 500;
constexpr int kHonorRewardWindow = 473;  // the honor rewards with their pages
constexpr int kHonorWinRewardWindow = 506;
constexpr int kHonorMallWindow = 532;
constexpr int kRobberWindow = 342;
constexpr int kNotificationSentenceWindow = 503;  // the banner of announced lines
constexpr int kRespawnWindow = 85;
constexpr int kMurdererReviveWindow = 86;
constexpr int kSkillIconsWindow = 502;  // the large skill icons cast on the player
constexpr int kWorldMapWindow = 13;
constexpr int kMyStallWindow = 33;     // the player's own stall
constexpr int kOtherStallWindow = 34;  // another player's stall
constexpr int kAutoCheckSystemWindow = 374;
constexpr int kBattlefieldEntranceWindow = 529;
constexpr int kStyleShopWindow = 248;
constexpr int kStyleCouponWindow = 343;
constexpr int kPetStyleCouponWindow = 344;
constexpr int kAutoCheckWindow = 256;  // the auto-check scroll's question
constexpr int kExpUpTokenWindow = 381;
constexpr int kCharacterInfoWindow = 7;  // the character sheet beside the game screen
constexpr int kLevelUpWindow = 332;
constexpr int kChangeAccessoryWindow = 589;
constexpr int kTrinityWeaponGrowthWindow = 550;
constexpr int kTrinityWeaponCopyWindow = 551;
constexpr int kTrinityWeaponEvolutionWindow = 552;
constexpr int kCompensationWindow = 466;  // the compensation offer

// Changes of the model's shared pieces a window may be told (a message group's own kinds count from 0).
constexpr int kPartyChanged = 1000;
constexpr int kGuildChanged = 1001;
// The accepted quests or their progress: the quest windows read the quest model again.
constexpr int kQuestsChanged = 1002;
// The clocks of timed quests ticked: their time rows are written again.
constexpr int kQuestTimesTicked = 1003;
// The quest asked about is dropped: its request dialog, if shown, goes.
constexpr int kQuestRequestDropped = 1004;
// The NPC's quest window is asked to show a dialog (AskedNpcQuestDialog), or the ranking rows it lists
// changed (NpcQuestRankingRows).
constexpr int kNpcQuestDialogAsked = 1005;
constexpr int kQuestRankingRowsChanged = 1006;

// What the congratulation picture (372) is told: the picture it shows.
enum ProductEffect : int { kCraftLevelUpEffect = 0, kRecipeLearnedEffect = 1, kProcessingLevelUpEffect = 2 };

// Message boxes.
constexpr int kSystemBoxWindow = 277;  // the window id of the game's system boxes
constexpr int kInformationBoxKind = 9;  // OK alone: it only tells

// Change kinds of the model's notices (screens::TellWindow): what the window reads again.
enum ModelChange : int {
    kWaitingEventItemsChanged = 1,  // the local player's waiting event items (the minimap's event mark)
    kWaitingMallItemsChanged = 2,   // the local player's waiting mall items (the minimap's mall mark)
    kWantedBagChanged = 3,          // the bag an equip step asks the inventory window to show
    kCastGaugeStarted = 4,          // the skill state window's cast gauge (kept value: the skill kind)
    kSkillIconsRemoved = 5,         // the quick slots drop a skill's icons (kept value: the skill kind)
    kSentencePushed = 6,            // the notification banner shows a line (kept whole: the line)
    kMusicRegionTitleChanged = 7,   // the minimap's title of the music region (kept value: the region, 0 none)
    kGuildSkillStarted = 8,         // a guild skill's dialog opens (kept value: the skill kind)
    kGuildSkillEnded = 9,           // and closes (kept value: the skill kind)
    kGuildWarSkillState = 10,       // the guild-war map takes in the new state and opens
    kLearnedSkillRemoved = 11,      // the auto control drops a skill (kept record: u32 type, u32 id)
    kMagicBoxItemTaken = 12,        // the magic box lets go of a taken item (kept value: the item's type)
    kKillCountCleared = 13,         // the party's kill count starts again at nothing (the party left)
    kSensedEntityAppeared = 14,     // the minimap marks an entity a skill or an item senses (kept record:
    kSensedEntityGone = 15,         //   u32 type, u32 id, u8 1 for a skill's sense, 0 for an item's)
};

}  // namespace screens

// wallmodel: the windows and change kinds the model names as its files move behind the port.
namespace screens {

constexpr int kCharacterMiniStatusWindow = 8;  // the character status beside the game screen's corner
constexpr int kMiniPartyStatusWindow = 83;     // the other party members' rows
constexpr int kPartyMenuWindow = 436;
constexpr int kPartyChiefMenuWindow = 437;
constexpr int kPartyRestrictMenuWindow = 438;
constexpr int kPortalWarpWindow = 180;  // the warp skill's destinations
constexpr int kInfoBoxWindow = 87;      // the information box at the cursor
constexpr int kIndunMsgBoxWindow = 428;  // the dungeon stage's message dialogs
constexpr int kClientTradeWindow = 35;    // the trade between two players
constexpr int kJukeBoxWindow = 254;
constexpr int kNpcFloatMenuWindow = 195;  // the menu over an NPC or a siege building

// The mini party status opens below the character status and lays out its rows (kept value: the
// party's count, the local player with it).
constexpr int kPartyRowsShown = 500;
// The warp skill's request went out with the chosen scroll: the warp window waits for its answer.
constexpr int kPortalWarpSent = 501;
// The information box shows the text the model wrote (screens::KeptInfoText).
constexpr int kInfoTextShown = 502;
// The dungeon stage's dialogs (window 428): all closed as a stage event comes, or one of them opened.
constexpr int kIndunDialogsClosed = 503;
constexpr int kIndunRetryDialog = 504;
constexpr int kIndunWaitDialog = 505;
constexpr int kIndunExitDialog = 506;
constexpr int kIndunDeathDialog = 507;
// The hunting assistant (window 336) stops running (the player left the dungeon).
constexpr int kHuntingAssistantStopped = 508;
// The player asks the selected player to trade (kept record: u32 type, u32 id of the partner).
constexpr int kTradeAsked = 509;
// The local player's dance ended: the juke box's song stops.
constexpr int kJukeBoxSongStopped = 510;
// The own stall stopped selling while its window is closed: its list goes and the window closes.
constexpr int kOwnStallEnded = 511;
// The player visits another's stall: the stall window shows that seller's (kept value: the seller's id).
constexpr int kStallSellerChosen = 512;
// The auto-control settings stop running (the player died).
constexpr int kAutoControlStopped = 513;
// The menu opens over a siege building (kept record: u32 type, u32 id of the building).
constexpr int kSiegeMenuAsked = 514;

}  // namespace screens
