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

// wallnet: the windows the message handlers of the chat, party, guild, skill and login groups name.
constexpr int kAddressBookWindow = 488;  // the mail's recipient picker
constexpr int kSkillWindow = 14;
constexpr int kPortalWarpWindow = 180;
constexpr int kEraseAbilityWindow = 181;
// The invitation boxes: a party invitation (kind 3, or 52 from the party matching) and a trade's.
constexpr int kPartyInviteBoxWindow = 236;
constexpr int kPartyInviteBoxKind = 3;
constexpr int kPartyMatchingInviteBoxKind = 52;
constexpr int kTradeBoxWindow = 237;
constexpr int kTradeBoxKind = 8;
constexpr int kRankSignWindow = 80;       // the guild's rank sign, shown as a guild is joined or made
constexpr int kGuildWarNpcWindow = 196;   // the guild-war keeper's lists
constexpr int kGuildSkillPointBuyWindow = 440;
constexpr int kGuildPointBuyWindow = 441;
constexpr int kRemainTimeWindow = 468;    // the guild's count of remaining seconds
constexpr int kPartyMenuWindow = 436;     // the menu on a party member
constexpr int kGmNoticeWindow = 37;       // the game master's notice box
constexpr int kMessengerWindow = 49;      // the friend list, the block list and the player search

}  // namespace screens

// ---- robust: the item model's windows, changes and questions ----
namespace screens {

constexpr int kFishingRouletteWindow = 251;
constexpr int kJukeBoxWindow = 254;
constexpr int kCardGameWindow = 331;
constexpr int kMiniPartyWindow = 83;  // the party members beside the game screen
constexpr int kHomePortalWindow = 276;
constexpr int kTicketWindow = 275;       // the dungeon tickets
constexpr int kTicketListWindow = 366;
constexpr int kPetRevivalWindow = 51;
constexpr int kSkillPointInitWindow = 245;
constexpr int kScriptItemWindow = 407;
constexpr int kSpeakerEditorWindow = 453;
constexpr int kTutorialConfirmWindow = 333;  // leaving the tutorial
constexpr int kReuseItemResultWindow = 478;
constexpr int kItemOperationResultWindow = 548;  // the success window of an item operation
// The reinforce ticket windows by the ticket's level (12, 15, 18, 21, 24).
constexpr int kReinforceTicket12Window = 578, kReinforceTicket15Window = 579, kReinforceTicket18Window = 580,
              kReinforceTicket21Window = 581, kReinforceTicket24Window = 586;
constexpr int kBindBoxKind = 61;  // the box asking whether an item binds to the player as it goes on

// What a window takes an item for (screens::HandItem's purpose), where it takes items for several.
enum ItemPurpose : int {
    kHomePortalScroll = 0,            // the home portal list (276): the scroll's own destinations
    kHomePortalRegisteredScroll = 1,  // and from the registered portals
    kCostumeBankSlotExpansion = 0,    // the costume bank (547): more slots
    kCostumeBankSecondPage = 1,       // its second page
};
constexpr int kCostumePreviewWindow = 340;
constexpr int kPetRebirthCountUpWindow = 376;
constexpr int kPetCombinationItemWindow = 393;
constexpr int kPetCombinationResultWindow = 396;

// What the fishing windows are told.
enum FishingChange : int {
    kFishingBite = 300,         // the fishing window plays the gauge (kept value: its seconds)
    kFishingCaught = 301,       // the catch ended the play: the window lets go of the bait, unhooked
    kFishingStopped = 302,      // the play stopped without a catch
    kFishingBaitTaken = 303,    // the fishing game took a bait (the window sounds it)
    kFishingPrizeArrived = 304, // the roulette spins for a prize (kept record: the prize's QR_ITEM)
};

// What the world map (13) is told of a teleport scroll that chose its portal on it.
enum TeleportChange : int {
    kTeleportSending = 305,          // the scroll's request is on its way
    kTeleportPlaced = 306,           // the player stands at the portal
    kTeleportDestinationUsed = 307,  // the chosen portal is spent (none chosen now)
};
// The character window (339) puts on the item the cursor carries.
constexpr int kEquipDroppedItem = 308;
// The consignment window (43) hears how a move from its storage went (kept value: the code, 0 done).
constexpr int kConsignStorageMoveAnswered = 309;

// Questions the model asks of windows (screens::AskWindow): 1 yes, 0 no.
enum WindowQuestion : int {
    kAskRouletteRunning = 350,  // the fishing roulette (251) turns or waits to hand its prize over
    kAskJukeBoxPlaying = 351,   // the jukebox (254) plays its music
    kAskCardGameInGame = 352,   // the card game (331) has the player at a table
    kAskTeleportPending = 353,  // the world map (13) waits for a scroll's portal to be chosen
    kAskTeleportDestination = 354,  // the world map's chosen portal (-1 none)
    kAskHomePortalChosen = 355,     // the home portal list's (276) chosen portal (0 none)
    kAskChosenPartyMember = 356,    // the id of the party member chosen beside the game screen (0 none)
    kAskResetItemHeld = 357,        // the skill point reset (245) holds an item in use
    kAskWindowActive = 358,         // the window is the active one
    kAskDonationItems = 359,        // the guild window (287) holds items in its donation slots
    kAskWindowBusy = 360,           // the reuse window (477) waits for its own request
    kAskUseResultShowing = 361,     // the inventory (1) shows a counted item use's result panel
};

}  // namespace screens

// wallmodel: the windows and change kinds the model names as its files move behind the port.
namespace screens {

constexpr int kCharacterMiniStatusWindow = 8;  // the character status beside the game screen's corner
constexpr int kPartyChiefMenuWindow = 437;
constexpr int kPartyRestrictMenuWindow = 438;
constexpr int kInfoBoxWindow = 87;      // the information box at the cursor
constexpr int kIndunMsgBoxWindow = 428;  // the dungeon stage's message dialogs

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
// people: the pet windows the pet answers tell.
constexpr int kPetLootPickWindow = 279;     // the pet's loot options

}  // namespace screens

// wallnet: the windows and change kinds the entities, the actions, the portals and the login name.
namespace screens {

enum WallnetChange : int {
    kGatherGaugeStarted = 170,     // the skill state window runs the gathering's timed bar (kept record: f32 seconds)
    kAskGatherGaugeFree = 171,     // a question: 1 when its gathering bar is not running
    kOtherStallSellerChosen = 172, // the other stall (34) shows this seller's stall (kept value: the seller's id)
    kMyStallSellingStopped = 173,  // the own stall (33), closed, empties its list and goes
    kJukeBoxSongStopped = 174,     // the jukebox's song ends with the player's dance
    kAutoControlStopped = 175,     // the auto control stops running (the player died)
};

}  // namespace screens

// shots: the windows and change kinds the model names as its last hidden reaches go behind the port.
namespace screens {

constexpr int kLevelNoticeWindow = 464;   // the level notice up to level 115
constexpr int kLevelNotice2Window = 570;  // the level notice from level 116
constexpr int kAttendanceWindow = 561;
constexpr int kLuckyNumberWindow = 562;
constexpr int kLuckyRewardWindow = 563;

// A level notice starts for the level it is told (kept value: the player's level); the second notice
// counts from its base by the tier flag kept beside it.
constexpr int kLevelNoticeLevel = 600;
constexpr int kLevelNoticeTier = 601;

}  // namespace screens

// people (wall): the windows the trade, guild, chat, quest and dungeon handlers tell.
namespace screens {

constexpr int kClientTradeWindow = 35;  // the face-to-face trade
constexpr int kGuildInfoWindow = 18;    // the guild's formation, members and record
// The card game (331) has the player in a room (screens::AskWindow: 1 yes, 0 no).
constexpr int kAskCardGameInRoom = 278;

}  // namespace screens

// wallmodel: the windows the item slots' and the item answers' files name.
namespace screens {

constexpr int kPetWindow = 50;  // the summoned pet's window (its kind windows within)
constexpr int kAreaWarSpawnWindow = 219;  // the war area's spawn point

enum ItemAnswerQuestion : int {
    kAskAreaWarState = 530,       // the war NPC's window (204): the war state of the last notice
    kAskAreaWarSpawnPoint = 531,  // the spawn point window (219): the chosen point (0 none)
};

}  // namespace screens
