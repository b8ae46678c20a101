#pragma once
// Window 220: the observers' view of the area-occupation war. It has no layout of its own and shows
// one of four pages (guilds, state, result, help) and an optional area-state pop-up whose three
// values notice 0x2231 sets. The guild and state pages each hold one variant page per war area
// (ASU, SIM, BRI); opening either starts with ASU.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/NuvorID.h"

#include <cstdint>

class CUIMgr;
class CUIObserverGuildWarMgr;
class CUIObserver_GuildWar_AreaState;
class CUIObserverHolder;

// What every page of window 220 shares: its layout with an exact control count, the button table
// of its kind, and drawing only while the renderer has its device.
class CUIObserverPage : public CUIBase {
public:
    CUIObserverPage(CUIObserverGuildWarMgr* observer, const char* layout, size_t controls);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    bool HitTest() override { return IsMouseInRect(); }

protected:
    // The page's action for the button at index; false when the button has none.
    virtual bool OnButton(int index) = 0;
    CUIObserverGuildWarMgr* m_observer;
};

class CUIObserver_Guild;
class CUIObserver_State;

// A variant page of the guild or the state page: buttons 1-6 (and 9 on the state variants).
class CUIObserverVariant : public CUIObserverPage {
public:
    enum Area { kASU = 0, kSIM = 1, kBRI = 2 };
    CUIObserverVariant(CUIObserverGuildWarMgr* observer, CUIObserverHolder* holder, int area, bool state,
                       const char* layout);
    void Deactivate() override;
    int GetArea() const { return m_area; }

protected:
    bool OnButton(int index) override;

private:
    CUIObserverHolder* m_holder;
    int m_area;
    bool m_state;
};

class CUIObserver_Guild_ASU : public CUIObserverVariant {
public:
    CUIObserver_Guild_ASU(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kASU, false, "07_Town_1_1.ui") {}
};
class CUIObserver_Guild_SIM : public CUIObserverVariant {
public:
    CUIObserver_Guild_SIM(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kSIM, false, "07_Town_1_2.ui") {}
};
class CUIObserver_Guild_BRI : public CUIObserverVariant {
public:
    CUIObserver_Guild_BRI(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kBRI, false, "07_Town_1_3.ui") {}
};
class CUIObserver_State_ASU : public CUIObserverVariant {
public:
    CUIObserver_State_ASU(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kASU, true, "07_Town_2_1.ui") {}
};
class CUIObserver_State_SIM : public CUIObserverVariant {
public:
    CUIObserver_State_SIM(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kSIM, true, "07_Town_2_2.ui") {}
};
class CUIObserver_State_BRI : public CUIObserverVariant {
public:
    CUIObserver_State_BRI(CUIObserverGuildWarMgr* o, CUIObserverHolder* h) : CUIObserverVariant(o, h, kBRI, true, "07_Town_2_3.ui") {}
};

// The guild or the state page: holds the three variants and passes everything to the current one.
class CUIObserverHolder : public CUIBase {
public:
    CUIObserverHolder(CUIObserverGuildWarMgr* observer, bool state);
    ~CUIObserverHolder() override;
    bool OnLButtonDown() override { return m_current && m_current->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_current && m_current->OnLButtonUp(); }
    bool OnLButtonDblClk() override { return m_current && m_current->OnLButtonDblClk(); }
    bool OnRButtonDown() override { return m_current && m_current->OnRButtonDown(); }
    bool OnRButtonUp() override { return m_current && m_current->OnRButtonUp(); }
    bool OnMouseMove() override { return m_current && m_current->OnMouseMove(); }
    bool OnMouseWheel(int delta) override { return m_current && m_current->OnMouseWheel(delta); }
    void Update(float seconds) override {
        if (m_current) m_current->Update(seconds);
    }
    void Show() override {
        if (m_current) m_current->Show();
    }
    bool HitTest() override { return m_current && m_current->HitTest(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    // Variant kASU..kBRI becomes current when it is not.
    void SwitchVariant(int area);
    CUIObserverVariant* GetCurrent() const { return m_current; }
    CUIObserverVariant* GetVariant(int area) const { return area >= 0 && area < 3 ? m_variants[area] : nullptr; }

private:
    CUIObserverGuildWarMgr* m_observer;
    bool m_state;
    CUIObserverVariant* m_current = nullptr;
    CUIObserverVariant* m_variants[3] = {};
};

class CUIObserver_Guild : public CUIObserverHolder {
public:
    explicit CUIObserver_Guild(CUIObserverGuildWarMgr* observer) : CUIObserverHolder(observer, false) {}
};
class CUIObserver_State : public CUIObserverHolder {
public:
    explicit CUIObserver_State(CUIObserverGuildWarMgr* observer) : CUIObserverHolder(observer, true) {}
};

class CUIObserver_Result : public CUIObserverPage {
public:
    explicit CUIObserver_Result(CUIObserverGuildWarMgr* observer) : CUIObserverPage(observer, "07_Town_3.ui", 19) {}
    void Deactivate() override;

protected:
    bool OnButton(int index) override;
};

class CUIObserver_Helper : public CUIObserverPage {
public:
    explicit CUIObserver_Helper(CUIObserverGuildWarMgr* observer) : CUIObserverPage(observer, "07_Town_6.ui", 6) {}

protected:
    bool OnButton(int index) override;
};

// The area-state pop-up: one 64-bit value per war area, moved by its title bar.
class CUIObserver_GuildWar_AreaState : public CUIObserverPage {
public:
    explicit CUIObserver_GuildWar_AreaState(CUIObserverGuildWarMgr* observer)
        : CUIObserverPage(observer, "07_Town_2_S.ui", 6) {}
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Activate() override { m_active = true; }
    // Controls 2-4 show the three values.
    void ShowValues();
    uint64_t values[3] = {};

protected:
    bool OnButton(int index) override;

private:
    int m_dragX = 0, m_dragY = 0;
};

class CUIObserverGuildWarMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kObserverGuildWarWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    enum Page { kGuildPage = 0, kStatePage = 1, kResultPage = 2, kHelpPage = 3 };

    explicit CUIObserverGuildWarMgr(CUIMgr* manager);
    ~CUIObserverGuildWarMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    bool OnLButtonDblClk() override { return m_current && m_current->OnLButtonDblClk(); }
    bool OnRButtonDown() override { return m_current && m_current->OnRButtonDown(); }
    bool OnRButtonUp() override { return m_current && m_current->OnRButtonUp(); }
    bool OnMouseWheel(int delta) override { return m_current && m_current->OnMouseWheel(delta); }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    void SwitchPage(int page);
    void ShowAreaState(bool show);
    // The pop-up is shown when hidden and hidden when shown.
    void ToggleAreaState();
    // One entry of notice 0x2231: the value of area 1-3 (others skipped) and the pop-up redrawn.
    void SetAreaValue(int area, uint64_t value);
    void CloseSelf();

    CUIBase* GetCurrentPage() const { return m_current; }
    CUIObserver_Guild* GetGuildPage() const { return m_guild; }
    CUIObserver_State* GetStatePage() const { return m_state; }
    CUIObserver_Result* GetResultPage() const { return m_result; }
    CUIObserver_Helper* GetHelpPage() const { return m_help; }
    CUIObserver_GuildWar_AreaState* GetAreaState() const { return m_areaState; }

private:
    CUIBase* PageOf(int page) const;
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    EntityKey m_unused;
    CUIObserver_Guild* m_guild = nullptr;
    CUIObserver_State* m_state = nullptr;
    CUIObserver_Result* m_result = nullptr;
    CUIObserver_Helper* m_help = nullptr;
    CUIObserver_GuildWar_AreaState* m_areaState = nullptr;
};
