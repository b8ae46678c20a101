#pragma once
// The system-message sink: every visible line of the chat area passes here. It formats a line, picks
// its style (a row colour of the list box's colour table) and hands it to every registered chat
// window; it owns no window. It also keeps the chat input's whisper partner, the whisper switch, the
// chat block and the client-side flood limit, and hosts the result-text and attribute-line builders.
#include "Network/ChatProtocols.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIChatBaseWindow;
class CChattingLinkInfo;
class EditTextInputClass;
class NuvorItemBase;
class CItemScript;

class CChatWindows : public Singleton<CChatWindows> {
public:
    struct Message {
        std::string text;
        int type;
    };

    CChatWindows();
    virtual ~CChatWindows();

    // The chat windows that receive lines, in registration order (not owned).
    void AddWindow(CUIChatBaseWindow* window);
    void RemoveWindow(CUIChatBaseWindow* window);
    const std::vector<CUIChatBaseWindow*>& Windows() const { return m_windows; }

    // The line AddMessage shows: runs of blanks as one blank, none at the ends.
    static std::string TidyLine(const std::string& text);
    // Posting. Types above 23 and type 20 are dropped, and so is a line with nothing to read.
    void AddMessage(const std::string& text, short type);
    void AddMessageText(const char* text, short type);
    // Formatted into 512 bytes; a longer result is cut on a character boundary.
    void AddMessageF(short type, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    // A general result code's text as message type 12 (code 8 also plays its system voice); a code
    // outside the table posts nothing. The same table as ShowServiceResult.
    void ShowErrorCode(int code);
    // The refusal of a typed name by its check code, as message type 12 (ShowGuildRequestResult's table).
    void ShowNameCheckError(int code);
    void BroadcastToWindows(short type, const std::string& text, int style, const uint8_t* linkKinds,
                            CChattingLinkInfo* linkInfo, int linkCount);
    // Style index of a message type; -1 for the dropped types.
    static int StyleOfMessageType(int type);

    // Chat lines.
    void AddChatLine(short type, const std::string& message, const std::string& senderName, int senderId,
                     bool isEcho, bool markB, bool markD, const uint8_t* linkKinds, CChattingLinkInfo* linkInfo,
                     int linkCount);
    void SendChatLine(short type, const std::string& text, const std::string& whisperName,
                  CUIChatBaseWindow* fromWindow, EditTextInputClass* linkSource);
    void SubmitChatLine(const std::string& line);

    // Whisper state.
    void SetWhisperTarget(const char* name) { m_whisperTarget = name ? name : ""; }
    void SetPendingWhisperTarget(const char* name) { m_pendingWhisperTarget = name ? name : ""; }
    void ApplyPendingWhisperTarget();
    const std::string& GetWhisperTarget() const { return m_whisperTarget; }
    const std::string& GetPendingWhisperTarget() const { return m_pendingWhisperTarget; }
    void SetWhisperAccept(bool accept);
    bool GetWhisperAccept() const { return m_acceptWhispers; }
    void StartChatMute(int minutes);
    double GetBanSeconds() const { return m_banSeconds; }
    void GetInputPrefix(short type, std::string& out);
    CUIChatBaseWindow* FindChatWindowByEditHandle(const EditTextInputClass* input) const;

    // Result texts and attribute lines (ChatResultTexts.cpp).
    void ShowWhisperResult(int code);
    void ShowActionResult(int code);
    void ShowGuildRequestResult(int code);
    void ShowServiceResult(int code);
    // One attribute line for an item tooltip (empty for an unknown code); codes 130..133 set a
    // non-null colour to style 19.
    static void FormatAttributeText(std::string& out, int code, int value, int* colour, int bonus);
    static void FormatItemAttributeText(std::string& out, int code, const NuvorItemBase* item, int* colour, int bonus);
    // The same with the value of a socket's item script (its attribute operation); empty for none.
    static void FormatSocketAttributeText(std::string& out, int code, const CItemScript* script, int* colour, int bonus);

    // The most recent posted lines, oldest first (at most kHistory): what the chat area showed.
    const std::vector<Message>& History() const { return m_history; }
    static constexpr size_t kHistory = 200;

    static constexpr int kMaxChatText = kChatSendTextMax;
    static constexpr int kMaxWhisperName = kWhisperNameMax;
    static constexpr size_t kFormatBuffer = 512;

    // A link record of the links typed into the input (null when it holds none); the caller owns it.
    static CChattingLinkInfo* LinksOfInput(EditTextInputClass* input);

private:
    // The type the ban and flood texts go as: 23 in a card-game room, else 12.
    short NoticeType() const;
    // Sends the request of a chat type; false when the type has none or a limit refused it.
    bool SendChatRequest(short type, const std::string& text, const std::string& whisperName,
                         CChattingLinkInfo* links);

    std::vector<CUIChatBaseWindow*> m_windows;
    std::string m_whisperTarget;
    std::string m_pendingWhisperTarget;
    double m_floodMaxLines = 4.0;
    double m_floodWindowSeconds = 3.0;
    double m_floodWindowStart = 0.0;
    double m_floodCount = 0.0;
    double m_banSeconds = 0.0;
    double m_banStart = 0.0;
    bool m_acceptWhispers = true;
    std::vector<Message> m_history;
};

