/*
 * Shows a short text in a modal dialog with an OK button and, if wanted, a count-down that answers
 * for the player. SetMessage and SetAutoClose belong before DoModal, because OnInitDialog reads
 * what they stored when it builds the controls. DoModal first looks for reasons to answer without
 * a window; otherwise a timer rewrites the second line until the time is up.
 */
#include "Launcher/Skin/DlgMessageBoxEx.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Dialog units of the 8-point shell font in pixels.
constexpr int DuX(int du) { return du * 3 / 2; }
// The product comes before the division, so only the result is rounded down: 14 units give 182 / 8
// = 22 pixels.
constexpr int DuY(int du) { return du * 13 / 8; }
const char* const kCaption = " KavelOnline";

// Boxes are not shown where nobody can answer them.
bool BoxesSuppressed() {
    // Unset, empty and "0" leave the boxes on; any other value, even "no", turns them off.
    const char* v = std::getenv("KAVEL_NO_BOXES");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The answering responder of the message-box layer, if a test installed one.
plat::MessageBoxResponder* CurrentResponder() {
    // The setter hands back the responder it replaces, so the current one is read by taking it out
    // and putting it back.
    plat::MessageBoxResponder* r = plat::SetMessageBoxResponder(nullptr);
    plat::SetMessageBoxResponder(r);
    return r;
}
}  // namespace

CDlgMessageBoxEx::CDlgMessageBoxEx(CSkinDialog* parent)
    : CSkinDialog(IDD_MESSAGEBOX_EX, parent, DuX(186), DuY(58), false) {
    SetTransparentStatics(false);
}

void CDlgMessageBoxEx::SetMessage(const char* format, ...) {
    if (!format) {
        m_strMessage.clear();
        return;
    }
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        m_strMessage.clear();
        return;
    }
    size_t len = std::strlen(buffer);
    // vsnprintf returns the full length, so a larger number than was stored means the text was
    // cut.
    if (size_t(n) > len) {
        // A cut text does not end inside a UTF-8 character.
        size_t lead = len;
        while (lead > 0 && (uint8_t(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
        // If byte 511 is the first of a three-byte character, one byte is there where three are
        // needed, and the text is cut to 510. A complete last character stays.
        if (lead > 0) {
            const uint8_t b = uint8_t(buffer[lead - 1]);
            const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (len - (lead - 1) < need) len = lead - 1;
        }
    }
    m_strMessage.assign(buffer, len);
}

void CDlgMessageBoxEx::SetAutoClose(bool on, int seconds) {
    m_autoClose = on ? 1 : 0;
    // A negative time counts as 0, which closes the box at its first timer tick.
    m_timeoutMs = uint32_t(seconds < 0 ? 0 : seconds) * 1000u;
}

intptr_t CDlgMessageBoxEx::DoModal() {
    if (plat::MessageBoxResponder* r = CurrentResponder()) return r->Answer(m_strMessage, kCaption, plat::MB_OK);
    if (BoxesSuppressed()) {
        std::fprintf(stderr, "[box] %s: %s\n", kCaption, m_strMessage.c_str());
        return IDOK_RESULT;
    }
    const intptr_t result = CSkinDialog::DoModal();
    if (result == -1) {
        // No display: the box's default answer.
        std::fprintf(stderr, "[box] %s: %s\n", kCaption, m_strMessage.c_str());
        return IDOK_RESULT;
    }
    return result;
}

bool CDlgMessageBoxEx::OnInitDialog() {
    SetWindowText(kCaption);
    m_ok.Create(this, IDOK_RESULT, {DuX(68), DuY(40), DuX(50), DuY(14)}, "OK");
    m_message.Create(this, IDC_MSGBOX_TEXT, {DuX(7), DuY(7), DuX(172), DuY(18)});
    m_message.SetCentred(true);
    m_second.Create(this, IDC_MSGBOX_SECOND, {DuX(7), DuY(27), DuX(172), DuY(10)});
    m_second.SetCentred(true);
    m_strSecond.clear();
    m_shownSeconds.clear();
    if (m_autoClose) {
        SetTimer(0, 100);
        m_startTime = plat::TickCount();
    }
    UpdateData();
    m_ok.SetFocus();
    CenterWindow();
    return true;
}

void CDlgMessageBoxEx::OnTimer(uintptr_t id) {
    if (id != 0) return;
    // Unsigned subtraction gives the right span even if the 32-bit tick count has wrapped since
    // the start.
    const uint32_t elapsed = plat::TickCount() - m_startTime;
    if (elapsed >= m_timeoutMs) {
        KillTimer(0);
        EndDialog(IDOK_RESULT);
        return;
    }
    char line[64];
    // Whole seconds are rounded down: with 15 seconds set, the line after 100 ms reads 14, and it
    // reads 0 during the last second.
    std::snprintf(line, sizeof line, "Remain Second %d", int((m_timeoutMs - elapsed) / 1000u));
    m_strSecond = line;
    // The timer ticks about ten times a second, so a line is recorded only when it differs from
    // the last.
    if (m_shownSeconds.empty() || m_shownSeconds.back() != m_strSecond) m_shownSeconds.push_back(m_strSecond);
    UpdateData();
}

void CDlgMessageBoxEx::UpdateData() {
    m_message.SetWindowText(m_strMessage);
    m_second.SetWindowText(m_strSecond);
}
