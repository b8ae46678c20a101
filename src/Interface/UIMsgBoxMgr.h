#pragma once
// Message boxes of the window framework: the critical boxes the network core raises. A critical
// box blocks further critical boxes until it is closed.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <memory>
#include <string>
#include <vector>

class CUICriticalMsgBox {
public:
    static constexpr int kKind = 7;
    static constexpr int kChildWindowId = 277;

    explicit CUICriticalMsgBox(const NuvorID2& identity) : m_identity(identity) {}
    virtual ~CUICriticalMsgBox() = default;

    struct Line {
        std::string text;
        int style;
    };
    void AddLine(const std::string& text, int style) { m_lines.push_back({text, style}); }
    virtual void Activate() { m_active = true; }

    const NuvorID2& GetIdentity() const { return m_identity; }
    const std::vector<Line>& GetLines() const { return m_lines; }
    bool IsActive() const { return m_active; }
    int GetKind() const { return kKind; }
    int GetWindowId() const { return kChildWindowId; }

private:
    NuvorID2 m_identity;
    std::vector<Line> m_lines;
    bool m_active = false;
};

class CUIMsgBoxMgr : public Singleton<CUIMsgBoxMgr> {
public:
    CUIMsgBoxMgr() = default;
    virtual ~CUIMsgBoxMgr() = default;

    // Opens the critical box of a coded identity {0x10000, code}, unless a critical box blocks or one
    // with the same identity is open. Texts: "gate server connect failded" for codes 3000-3999,
    // texts 1700009 and 1700010 for 10000-10999, otherwise text 1 followed by "   %d" of the code.
    void ShowCriticalError(const NuvorID2& identity, int x = -1, int y = -1);
    // A new critical box in the manager's list; sets the blocking flag.
    CUICriticalMsgBox* CreateCriticalBox(const NuvorID2& identity);
    void CloseBox(CUICriticalMsgBox* box);

    bool IsBlocking() const { return m_blocking; }
    void SetBlocking(bool blocking) { m_blocking = blocking; }
    const std::vector<std::unique_ptr<CUICriticalMsgBox>>& GetBoxes() const { return m_boxes; }

private:
    bool m_blocking = false;
    std::vector<std::unique_ptr<CUICriticalMsgBox>> m_boxes;
};
