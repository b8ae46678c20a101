/*
 * Turns system texts and player chat into styled lines for the registered chat windows, and sends
 * what the player types. System texts enter through AddMessage and player lines through
 * AddChatLine; both end in BroadcastToWindows, which also keeps the recent history. A typed line
 * passes the ban and flood checks in SendChatLine before a request goes out, and a sent whisper is
 * then echoed through AddChatLine. Bans and flood counting share the frame clock. The window
 * pointers are borrowed, so a window has to be taken out with RemoveWindow before it is destroyed.
 */
#include "Interface3/Chat/ChatWindows.h"
#include "Actor/SceneGraph.h"
#include "tables/TextIds.h"

#include "Interface/EditControl.h"
#include "Interface3/Chat/ChatLineLinks.h"

#include "EntityObject/PlayerEntity.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIChatBaseWindow.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Network/ChatProtocols.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Style index of each message type 0..23; -1 drops the type.
constexpr int kMessageStyles[24] = {23, 25, 26, 24, 26, 27, 28, 28, 28, 28, 28, 28,
                                    28, 34, 30, 32, 18, 31, 36, 28, -1, 36, 17, 28};

constexpr short kTypeGeneral = 12;
constexpr short kTypeFirstWindowOnly = 19;
constexpr short kTypeCardRoom = 23;
constexpr double kFloodBanSeconds = 300.0;

// Two character names alike but for the case of their ASCII letters (names are compared so).
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Two empty names count as different, so a missing whisper name is not mistaken for the
    // player's own.
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
    }
    return true;
}

// Cuts a text that filled the buffer back to the last whole character: a lead byte of the double-byte
// code page (0x81..0xFE) whose trail byte was lost goes too.
size_t WholeCharacters(const char* text, size_t length) {
    // The walk starts at the front because a trail byte can also lie in the lead range and cannot
    // be told apart from the end. With one single byte and two pairs cut to 4 bytes, it steps to
    // 1, then 3, finds the next pair would end at 5, and returns 3.
    size_t at = 0;
    while (at < length) {
        const uint8_t c = uint8_t(text[at]);
        const size_t width = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (at + width > length) break;
        at += width;
    }
    return at;
}

}  // namespace


CChatWindows::CChatWindows() = default;

// The chat lines' link records go with the chat windows; the windows themselves are not owned.
CChatWindows::~CChatWindows() {
    m_windows.clear();
    DeleteAllLinkInfos();
}

void CChatWindows::AddWindow(CUIChatBaseWindow* window) {
    // A window listed twice would get each line twice, so a repeated registration is ignored.
    if (window && std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
}

void CChatWindows::RemoveWindow(CUIChatBaseWindow* window) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

int CChatWindows::StyleOfMessageType(int type) {
    // The bounds follow the table's 24 entries. Types 24 and 25 give -1 here although AddChatLine
    // accepts them, because it picks its own styles.
    if (type < 0 || type > 23) return -1;
    return kMessageStyles[type];
}

// A system line as a person reads it: the blanks the pieces of a line bring at their joins become
// one, none at the ends (" 25 gold received.", "At war  holds this area.").
std::string CChatWindows::TidyLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // While out is empty a blank is a leading one, and after a blank another is a repeat; both
        // are skipped. Only the space character counts, so tabs pass unchanged.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void CChatWindows::AddMessage(const std::string& text, short type) {
    // The cast turns a negative type into a large number, -1 into 65535, which the range check
    // then drops.
    const int style = StyleOfMessageType(uint16_t(type));
    if (style < 0) return;
    // The voice is looked up with the text as it came in, before tidying, and also for a text that
    // turns out to be blank.
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlayMessageVoice(text);
    // A line that says nothing (a result the server gives no text for) leaves no empty row.
    const std::string line = TidyLine(text);
    if (line.empty()) return;
    BroadcastToWindows(type, line, style, nullptr, nullptr, 0);
}

void CChatWindows::AddMessageText(const char* text, short type) {
    if (text) AddMessage(std::string(text), type);
}

void CChatWindows::AddMessageF(short type, const char* format, ...) {
    if (!format) return;
    char buffer[kFormatBuffer];
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result is a formatting error, and the buffer's content cannot be relied on then.
    if (wanted < 0) return;
    // vsnprintf returns the length the full text would need, without the terminator. A result of
    // 600 is limited to 511 here, and the next step may take one more byte off if a double-byte
    // character was split.
    size_t length = std::min(size_t(wanted), sizeof buffer - 1);
    if (size_t(wanted) > length) length = WholeCharacters(buffer, length);
    AddMessage(std::string(buffer, length), type);
}

void CChatWindows::BroadcastToWindows(short type, const std::string& text, int style, const uint8_t* linkKinds,
                                      CChattingLinkInfo* linkInfo, int linkCount) {
    // The oldest entry goes once 200 are held. A line is recorded once however many windows there
    // are, and also when there are none.
    if (m_history.size() >= kHistory) m_history.erase(m_history.begin());
    m_history.push_back({text, type});
    DeveloperTraceToDebugger(("chat line " + std::to_string(type) + ": " + text).c_str());
    // A window may leave the list while it takes the line: walk a copy.
    const std::vector<CUIChatBaseWindow*> windows = m_windows;
    for (CUIChatBaseWindow* window : windows) {
        window->AddChatText(type, text, style, linkKinds, linkInfo, linkCount);
        if (type == kTypeFirstWindowOnly) break;
    }
}

void CChatWindows::AddChatLine(short type, const std::string& message, const std::string& senderName, int senderId,
                               bool isEcho, bool markB, bool markD, const uint8_t* linkKinds,
                               CChattingLinkInfo* linkInfo, int linkCount) {
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    // The block list is asked before any whisper state changes, so a blocked sender cannot become
    // the next reply target. Without the messenger window nobody counts as blocked.
    if (ui)
        if (auto* messenger = dynamic_cast<CPlayerFindMgr*>(ui->FindWindowById(CPlayerFindMgr::kWindowId)))
            if (messenger->IsBlocked(uint32_t(senderId))) return;

    std::string line;
    int style = 0;
    switch (type) {
    case 0: line = senderName, style = 23; break;
    case 1: line = ChatText(44) + senderName, style = 25; break;
    case 2: line = ChatText(ChatContentOn(kContentGuildChat) ? 87 : 45) + senderName, style = 26; break;
    case 3: line = ChatText(43) + senderName, style = 24; break;
    case 4: line = ChatText(49) + senderName, style = 33; break;
    case 5:
        // In an echo senderName is the receiver, not the player. With whispers switched off both
        // directions end here, before either target name is touched.
        if (senderName == player->GetName() || !m_acceptWhispers) return;
        if (isEcho) {
            m_whisperTarget = senderName;
            m_pendingWhisperTarget = senderName;
            line = senderName + ChatText(46);
        } else {
            // An incoming whisper only fills the pending name. The current target stays until
            // ApplyPendingWhisperTarget runs, so a new whisper does not redirect a reply that is
            // being typed.
            m_pendingWhisperTarget = senderName;
            line = senderName + ChatText(47);
            // A player who whispers to the player is drawn whatever the draw budgets.
            if (g_pSceneGraph && senderId > 0) g_pSceneGraph->NotePlayerActsOnPlayer(uint32_t(senderId));
        }
        style = 27;
        break;
    // This type carries no name and gets no separator below, so the message is the entire line.
    case 6: style = 28; break;
    case 17: line = ChatText(45) + senderName, style = 26; break;
    case 19:
    case 23: line = senderName, style = 13; break;
    case 24: line = senderName, style = 63; break;
    case 25: line = senderName + ChatText(9000013), style = 13; break;
    default: return;
    }
    if (type != 6) line += " : ";

    // The links count positions in the line: they move by the prefix.
    if (linkInfo && linkKinds) {
        // This has to run while line still holds only the prefix. For the sender "Ann" in type 0
        // the prefix is "Ann : ", 6 bytes, so a link starting at 0 moves to 6. The shift is a
        // 16-bit number, hence the limit.
        const uint16_t shift = uint16_t(std::min<size_t>(line.size(), 0xFFFF));
        linkInfo->ShiftLinks(linkKinds, std::min(linkCount, CChattingLinkInfo::kMaxLinks), shift);
    }
    line += message;

    // The bubble gets the bare message without name or prefix; types 19 and 23 have none.
    if (type != 19 && type != 23 && ui)
        if (auto* bubbles =
                dynamic_cast<CEntityInfoSpriteInWorldMgr*>(ui->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId)))
            bubbles->AddChatBubble(type, senderId, message.c_str(), markD);

    // A mark replaces the style chosen by type, and markD wins when both are set.
    if (markD)
        style = 64;
    else if (markB)
        style = 29;
    // The style is handed over as chosen here and not looked up again, since the type table can
    // differ: type 4 is 33 here and 26 there.
    BroadcastToWindows(type, line, style, linkKinds, linkInfo, linkCount);
}

short CChatWindows::NoticeType() const { return InCardGameRoom() ? kTypeCardRoom : kTypeGeneral; }

CChattingLinkInfo* CChatWindows::LinksOfInput(EditTextInputClass* input) {
    auto* edit = dynamic_cast<EditControlClass*>(input);
    if (!edit || edit->GetLinkCount() <= 0) return nullptr;
    uint8_t kinds[CChattingLinkInfo::kMaxLinks] = {};
    ChatLineLinks line;
    edit->CopyLinksTo(kinds, line);
    auto* links = new CChattingLinkInfo();
    links->Init();
    // Bounded by both the record's slots and the count the edit box reported, so a larger count
    // cannot run past the arrays.
    for (int slot = 0; slot < CChattingLinkInfo::kMaxLinks && slot < line.linkCount; ++slot) {
        links->SetLinkKind(slot, kinds[slot]);
        if (kinds[slot] == CChattingLinkInfo::kItem) {
            // A link is put together from two sources: its position in the text comes from the
            // edit box, the item record from the copied line.
            const auto& typed = edit->GetItemLink(slot);
            links->SetItemLink(slot, {typed.kind, typed.start, typed.end, line.items[slot]});
        } else if (kinds[slot] == CChattingLinkInfo::kQuest) {
            const auto& typed = edit->GetQuestLink(slot);
            links->SetQuestLink(slot, {typed.kind, typed.start, typed.end, int32_t(line.quests[slot])});
        }
    }
    links->SetLinkCount(line.linkCount);
    return links;
}

void CChatWindows::SendChatLine(short type, const std::string& text, const std::string& whisperName,
                            CUIChatBaseWindow* fromWindow, EditTextInputClass* linkSource) {
    // Replaced before anything else so that the request and the window's type both work with the
    // new value.
    if (type == 17 && !ChatContentOn(kContentGuildChat)) type = 2;
    const double now = FrameClockNow();
    if (m_banSeconds > 0.0) {
        const double elapsed = now - m_banStart;
        if (elapsed < m_banSeconds) {
            // Adding 1 before cutting to a whole number keeps the display from reaching 0: 299
            // seconds left give 5, 30 seconds give 1.
            AddMessageF(NoticeType(), "%s %d %s", ChatText(35).c_str(), int((m_banSeconds - elapsed) / 60.0 + 1.0),
                        ChatText(texts::kMinutesBeforeMeetingPlace).c_str());
            return;
        }
        m_banSeconds = 0.0;
    }
    // The window starts with its first line and does not move with later ones. That first line
    // counts as 0, so with a limit of 4 and 3 seconds the fifth line still passes and the sixth,
    // at 5, brings the ban.
    if (now < m_floodWindowStart + m_floodWindowSeconds) {
        m_floodCount += 1.0;
    } else {
        m_floodWindowStart = now;
        m_floodCount = 0.0;
    }
    if (m_floodCount > m_floodMaxLines) {
        // The line that trips the limit is not sent. The count starts afresh so that old lines do
        // not weigh on the player once the ban has run out.
        m_floodCount = 0.0;
        m_banStart = now;
        m_banSeconds = kFloodBanSeconds;
        AddMessage(ChatText(67), NoticeType());
        return;
    }

    const bool whisper = type == 5;
    // A whisper to the player's own name goes nowhere: the refusal the server would answer (action
    // result 12) is told at once, and nothing is sent or echoed.
    if (whisper && g_pPlayerEntity && SameNameIgnoringCase(whisperName, g_pPlayerEntity->GetName())) {
        ShowActionResult(12);
        return;
    }
    // The window takes the type of a line its request table sends; a whisper or a type without a
    // request leaves it.
    if (!whisper && fromWindow && HasChatRequest(type)) fromWindow->SetChatType(type);
    // The links typed into the line go with the request and with the echo.
    CChattingLinkInfo* echoLinks = LinksOfInput(linkSource);
    const bool sent = SendChatRequest(type, text, whisperName, echoLinks);
    // A whisper that was not sent must not appear in the chat as if it had been.
    if (whisper && !sent) {
        delete echoLinks;
        return;
    }
    const CPlayer* player = g_pPlayerEntity;
    // Other types are echoed only when LOCALMODE is set; otherwise the link record is of no more
    // use after the request and is deleted.
    if (whisper || GetCVarValue("LOCALMODE") != 0.0) {
        const int linkCount = echoLinks ? echoLinks->GetLinkCount() : 0;
        uint8_t kinds[CChattingLinkInfo::kMaxLinks] = {};
        if (echoLinks)
            for (int i = 0; i < CChattingLinkInfo::kMaxLinks; ++i) kinds[i] = uint8_t(echoLinks->GetLinkKind(i));
        // The receiver's name goes in the sender's place because an echoed whisper is labelled
        // with the person it was sent to, while the id is the player's own.
        AddChatLine(type, text, whisperName, player ? int(player->GetCharacterId()) : 0, true, false, false,
                    echoLinks ? kinds : nullptr, echoLinks, linkCount);
        // A return of 0 is treated as not registered, which leaves the record to be deleted here.
        if (echoLinks && RegisterLinkInfo(echoLinks) == 0) delete echoLinks;
    } else {
        delete echoLinks;
    }
}

bool CChatWindows::SendChatRequest(short type, const std::string& text, const std::string& whisperName,
                                   CChattingLinkInfo* links) {
    const CPlayer* player = g_pPlayerEntity;
    // The leading :: is needed: without it the name would resolve to this class's own
    // SendChatLine.
    return ::SendChatLine(type, player ? player->GetCharacterId() : 0, text, whisperName, links);
}

void CChatWindows::SubmitChatLine(const std::string& line) {
    if (!ChatContentOn(kContentChatSubmit)) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* manager = ui ? dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId)) : nullptr;
    if (manager && manager->GetMainChatWindow()) manager->GetMainChatWindow()->ProcessInputLine(line);
}

void CChatWindows::ApplyPendingWhisperTarget() {
    // A pending name equal to the current one is left in place, which changes nothing for the next
    // whisper.
    if (!m_pendingWhisperTarget.empty() && m_pendingWhisperTarget != m_whisperTarget) {
        m_whisperTarget = m_pendingWhisperTarget;
        m_pendingWhisperTarget.clear();
    }
}

void CChatWindows::SetWhisperAccept(bool accept) {
    m_acceptWhispers = accept;
    const std::string text = ChatText(accept ? 69 : 70);
    if (!text.empty()) AddMessage(text, kTypeGeneral);
}

void CChatWindows::StartChatMute(int minutes) {
    // Uses the same two fields as the flood ban, so a mute replaces a ban in progress, and 0
    // minutes ends it because SendChatLine only acts on a positive length.
    m_banStart = FrameClockNow();
    m_banSeconds = double(minutes) * 60.0;
    AddMessageF(kTypeGeneral, "%s %d %s", ChatText(35).c_str(), minutes, ChatText(texts::kMinutesBeforeMeetingPlace).c_str());
}

void CChatWindows::GetInputPrefix(short type, std::string& out) {
    if (type == 2 && !ChatContentOn(kContentGuildChat)) type = 17;
    int text = 0;
    switch (type) {
    case 0: text = 100062; break;
    case 1: text = 100063; break;
    case 2: text = 100077; break;
    case 3: text = 100061; break;
    case 4: text = 100065; break;
    case 17: text = 100064; break;
    case 18: text = 100078; break;
    case 5:
        // Asking for the whisper prefix can change the current target: a pending name is taken
        // over at this point, so the prefix shows the person the line will go to.
        ApplyPendingWhisperTarget();
        out = m_whisperTarget + ChatText(texts::kWhisperTag);
        break;
    default: out.clear(); break;
    }
    // A text number of 0 marks the cases that have already filled or cleared out.
    if (text) out = ChatText(text);
    // At most 63 bytes are kept; if a double-byte character straddles that limit it goes as a
    // whole and 62 remain.
    if (out.size() > 63) out.resize(WholeCharacters(out.data(), 63));
}

CUIChatBaseWindow* CChatWindows::FindChatWindowByEditHandle(const EditTextInputClass* input) const {
    // Without this check a null input would match a window whose own edit box is null.
    if (!input) return nullptr;
    for (CUIChatBaseWindow* window : m_windows)
        if (window->GetInputEditBox() == input) return window;
    return nullptr;
}
