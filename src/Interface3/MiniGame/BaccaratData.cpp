/*
 * Holds the single baccarat model and its exchange with the server. The free functions hide the
 * model while contents 30, 31 and 32 are all off; an exchange sets a pending flag that holds back
 * further requests until OnExchangeAnswer clears it.
 */
#include "Interface3/MiniGame/BaccaratData.h"

#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/ContentsManager.h"

CUIBaccaratData g_BaccaratData;

bool BaccaratModelExists() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    return contents && (contents->IsContentEnabled(30) || contents->IsContentEnabled(31) ||
                        contents->IsContentEnabled(32));
}

bool BaccaratGameInProgress() { return BaccaratModelExists() && g_BaccaratData.IsPlaying(); }

CUIBaccaratData* BaccaratData() { return BaccaratModelExists() ? &g_BaccaratData : nullptr; }

bool CUIBaccaratData::RequestExchange(int64_t amount) {
    if (exchangePending) return false;
    if (amount <= 0) {
        worldmsg::Post(worldmsg::Text(13027), 12);
        return false;
    }
    // The amount goes low half first: 4294967298 is sent as 2, then 1. The flag is set only when
    // Send returns 0, so a failed send does not block the next try.
    exchangePending =
        worldmsg::Request().U32(uint32_t(uint64_t(amount))).U32(uint32_t(uint64_t(amount) >> 32)).Send(0x0304) == 0;
    return exchangePending;
}

bool CUIBaccaratData::RequestOpenHall() {
    if (exchangePending) return false;
    return worldmsg::Request().U8(0).Send(0x0301) == 0;
}

void CUIBaccaratData::OnExchangeAnswer(int result, int64_t amount, int64_t newGameMoney, int64_t newBoardBalance) {
    // Cleared before the result is looked at, so a refused exchange can be tried again.
    exchangePending = false;
    if (result != 0) return worldmsg::Post(worldmsg::Text(13028), 12);
    lastExchanged = amount;
    gameMoney = newGameMoney;
    boardBalance = newBoardBalance;
    std::string digits;
    FontClass::FormatNumber(digits, amount);
    worldmsg::Post(digits + worldmsg::Text(13061) + " " + worldmsg::Text(13028), 12);
}
