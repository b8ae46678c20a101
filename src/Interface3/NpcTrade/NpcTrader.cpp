#include "Interface3/NpcTrade/NpcTrader.h"

#include "Interface/UIControlBase.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcTrade/NpcTradeBase.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kPriceSuffixText = 205;

bool ShopPageFlagSet() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items && items->GetShopPageFlag() != 0;
}

}  // namespace

CNpcTrader::CNpcTrader(CNpcTrade* frame, int container)
    : CUIBase(npctrade::Containers()[size_t(container)].windowId), m_frame(frame), m_row(container) {
    m_money = std::make_unique<CMoneyExplain>();
    const npctrade::ContainerSpec& spec = Spec();
    for (int i = 0; i < spec.pageCount; ++i) {
        m_pages.push_back(std::make_unique<CNpcTradeBase>(this, spec.pages[size_t(i)]));
        m_pages.back()->SetParent(this);
    }
    if (spec.keepsPage) SelectTab(0);
    LoadLayout("NpcTrade_Mgr.ui");
    UpdateChildPositions();
}

CNpcTrader::~CNpcTrader() {
    m_current = nullptr;
    m_pages.clear();
}

bool CNpcTrader::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CNpcTrader::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CNpcTrader::OnLButtonDblClk() { return m_current && m_current->OnLButtonDblClk(); }
bool CNpcTrader::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }
bool CNpcTrader::HitTest() { return m_current && m_current->HitTest(); }

bool CNpcTrader::OnMouseMove() {
    if (m_current) m_current->OnMouseMove();
    return false;
}

void CNpcTrader::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CNpcTrader::Show() {
    if (!m_current) return;
    m_current->Show();
    // The count input lies above the page.
    if (CUIItemCountInput* input = m_current->GetCountInput()) input->Show();
}

CNpcTradeBase* CNpcTrader::PageOfTab() const {
    const npctrade::ContainerSpec& spec = Spec();
    if (m_tab < 0 || m_tab >= 3) return m_current;
    int tab = m_tab;
    // While the shop-page flag is set the long-weapon shop shows the bow in place of the arrows.
    if (spec.arrowTabGuarded && tab == 2 && ShopPageFlagSet()) tab = 0;
    return GetPage(spec.pageOfTab[size_t(tab)]);
}

void CNpcTrader::Activate() {
    const npctrade::ContainerSpec& spec = Spec();
    if (spec.rule == npctrade::TabRule::kTabbed)
        if (CNpcTradeBase* page = PageOfTab()) m_current = page;
    if (!m_current) return;
    m_current->SetPosition(m_x, m_y);
    m_current->Activate();
}

void CNpcTrader::Deactivate() {
    if (m_current) m_current->Deactivate();
    if (!Spec().keepsPage) m_current = nullptr;
}

void CNpcTrader::SetRect(int x, int y, int, int) {
    m_x = x;
    m_y = y;
}

void CNpcTrader::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (Spec().placesAllPages) {
        for (auto& page : m_pages) page->SetPosition(x, y);
    } else if (m_current) {
        m_current->SetPosition(x, y);
    }
}

void CNpcTrader::SelectTab(int value) {
    if (m_current) m_current->Deactivate();
    const npctrade::ContainerSpec& spec = Spec();
    int tab = -1;
    for (int i = 0; i < spec.tabCount; ++i)
        if (spec.tabs[size_t(i)].value == value) tab = spec.tabs[size_t(i)].tab;
    // The arrow page is refused while the shop-page flag is set.
    if (spec.arrowTabGuarded && tab == 2 && ShopPageFlagSet()) tab = -1;
    if (spec.rule == npctrade::TabRule::kPageOnly) {
        if (CNpcTradeBase* page = tab >= 0 ? GetPage(tab) : nullptr) m_current = page;
        return;
    }
    if (tab >= 0) m_tab = tab;
    Activate();
}

void CNpcTrader::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_frame) m_frame->MoveTo(x, y);
}

void CNpcTrader::ShowPriceInWords(int64_t amount) {
    if (!m_frame || !m_frame->IsUnderCursor() || !m_money) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* suffix = texts ? texts->GetText(kPriceSuffixText) : nullptr;
    m_money->ShowAmountTip(x, y, uint64_t(amount), suffix ? suffix : "");
}

CUICommonNpcTrade::CUICommonNpcTrade(CNpcTrade* frame) : CUIBase(kWindowId), m_frame(frame) {
    LoadLayout("Siege_2.ui");
    UpdateChildPositions();
}
