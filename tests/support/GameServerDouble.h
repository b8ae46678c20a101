#pragma once
// A scriptable game server on 127.0.0.1 for tests of the network core and of every message.
//
//   kit::GameServerDouble server;             // listens on 127.0.0.1, port chosen by the system
//   core.ConnectServer(server.HostPort().c_str(), 1, server.Port());
//   server.WaitForClient();                   // the accepted connection
//   server.SendFrame(0x2001, body);           // one frame in one write (enciphered when bit 14 is set)
//   server.WaitForFrames(1);                  // what the client sent, deciphered when bit 15 is set
//   server.ResetClient();                     // or CloseClient(): the connection ends
//
// Cipher: the double keeps its own mirror of the client's one key stream. Bodies it builds with
// bit 14 are enciphered when built, and bodies it receives with bit 15 are deciphered as they
// arrive, so a script stays in step when it builds each frame after the client has dispatched
// everything sent before it and after WaitForFrames has seen every frame the client sent before.
// The mirror starts in the client's initial all-zero state (bodies unchanged) and is keyed with
// SetKeyText. Opcodes listed with SetCipherExempt (kinds registered with flags 8) are left alone.
#include "support/PeerCipher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kit {

class GameServerDouble {
public:
    struct Frame {
        uint16_t opcode = 0;
        uint16_t lengthWord = 0;    // as it was on the wire
        std::vector<uint8_t> body;  // deciphered when the opcode's bit 15 is set
        std::chrono::steady_clock::time_point receivedAt;  // when its last byte was read
    };

    GameServerDouble();
    ~GameServerDouble();
    GameServerDouble(const GameServerDouble&) = delete;
    GameServerDouble& operator=(const GameServerDouble&) = delete;

    uint16_t Port() const { return m_port; }
    // "127.0.0.1:<port>", the text the gate frame hands to CDisposer::ConnectServer.
    std::string HostPort() const;

    // Waits until a client is accepted; false on time-out (or a Wake).
    bool WaitForClient(int timeoutMs = 2000);
    bool HasClient() const { return m_client >= 0; }

    // Plain frame bytes: u16 opcode, u16 length, body (nothing enciphered).
    static std::vector<uint8_t> PlainFrame(uint16_t opcode, const std::vector<uint8_t>& body);
    // Frame bytes as the server sends them: the body enciphered with the mirror when bit 14 is set.
    // The mirror advances now, so build frames in the order the client will dispatch them.
    std::vector<uint8_t> BuildFrame(uint16_t opcode, const std::vector<uint8_t>& body);
    // A frame with any length word (oversized, lying): header + the given bytes, never enciphered.
    static std::vector<uint8_t> RawFrame(uint16_t opcode, uint16_t lengthWord, const std::vector<uint8_t>& body);

    // Sends: one frame in one write; several frames in one write; raw bytes in one write; bytes cut
    // at the given offsets into separate writes with a pause between them.
    bool SendFrame(uint16_t opcode, const std::vector<uint8_t>& body);
    bool SendBatch(const std::vector<std::vector<uint8_t>>& frames);
    bool SendRaw(const std::vector<uint8_t>& bytes);
    bool SendSplit(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts, int pauseMs = 20);

    // Frames the client sent, in arrival order.
    bool WaitForFrames(size_t count, int timeoutMs = 2000);
    std::vector<Frame> Received();
    // The received frames of one opcode, in arrival order.
    std::vector<Frame> ReceivedOf(uint16_t opcode);
    // The frames received so far, handed over and forgotten (a long-running server). With closed:
    // whether the client had ended its side by then, seen in the same step, so a close seen there
    // comes after every frame the client sent, all of them among those taken (looked at apart, the
    // last frames and the close may both come between the take and the look).
    std::vector<Frame> TakeReceived();
    std::vector<Frame> TakeReceived(bool& closed);
    size_t ReceivedCount();
    size_t ReceivedBytes();  // raw bytes read from the client
    void ClearReceived();
    // The oldest frame not yet taken, handed over and forgotten (one frame, not a copy of the
    // history); false when none waits. closed: whether the client had ended its side by then.
    bool TakeFrame(Frame& frame, bool& closed);
    // Waits until a frame waits, the client ended its side, Wake was called or the time came; what
    // a server's loop sleeps on between its turns (it wakes on the bytes, not on a poll interval).
    void WaitForActivity(std::chrono::steady_clock::time_point until);
    // Ends a WaitForActivity now or the next one at once (mail from another thread).
    void Wake();
    // The client is read by the thread in WaitForActivity, not the double's own (a server whose
    // one thread serves the link: the bytes wake the thread that answers them). Frames then come
    // only while that thread waits, so none pile up beyond what one read holds.
    void ReadWhileWaiting(bool waiterReads);
    // At most this many frames wait untaken (0: no bound), and one read's more: beyond it the client
    // is not read until some are taken, its sends wait in the socket buffers, and the double's
    // memory stays bounded.
    void LimitWaiting(size_t frames) {
        m_waitLimit = frames;
        Nudge();
    }

    // The gate's answer to the client's hello: the 172-byte key field holding keyText (cut to fit),
    // sent in clear; the mirror is keyed from it as the client keys itself.
    bool AnswerGateHello(const std::string& keyText);

    // Cipher mirror.
    void SetKeyText(const char* field, size_t fieldSize);
    void SetKeyText(const std::string& text) { SetKeyText(text.c_str(), text.size()); }
    void SetCipherExempt(uint16_t opcode);

    // Ends the connection: an orderly close (the client reads end of stream) or a reset (RST).
    void CloseClient();
    void ResetClient();
    // Cuts the link from any thread (a server's send queue for it overflowed): both directions end at
    // once, a send waiting on the client's full socket fails, the reader sees the end, and what the
    // socket still held for the client is dropped (the close resets the link).
    void CutClient();
    // Closes the connection and forgets the client (its frames, its cipher state): the next
    // connection is accepted as a new client.
    void ForgetClient();
    // True once the client closed its side (end of stream read).
    bool WaitForClientClosed(int timeoutMs = 2000);
    bool ClientClosed() const { return m_peerClosed.load(); }

    // Stops reading from the client (its sends pile up in the socket buffers).
    void PauseReading(bool paused);
    // While a client is connected, further connections are accepted and closed at once (without it
    // they wait in the listen queue); the count says how many were turned away.
    void RefuseOtherClients(bool refuse);
    size_t RefusedClients() const { return m_refused; }

private:
    void AcceptLoop();
    void ParseReceived();
    bool WriteAll(const uint8_t* data, size_t length);
    // Wakes the reading thread from its poll.
    void Nudge();
    // One read of the client's bytes into frames (or its end of stream).
    void ReadOnce(int fd);

    int m_listen = -1;
    int m_client = -1;
    int m_nudge = -1;  // an eventfd the reading thread polls beside its sockets
    int m_wake = -1;   // an eventfd a WaitForActivity that reads the client polls beside it
    std::atomic<bool> m_waiterReads{false};
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_peerClosed{false};
    std::atomic<bool> m_refuseOthers{false};
    std::atomic<size_t> m_refused{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<uint8_t> m_pending;
    std::deque<Frame> m_frames;
    std::atomic<size_t> m_waitLimit{0};
    bool m_woken = false;
    size_t m_bytes = 0;
    PeerCipher m_mirror;
    std::set<uint16_t> m_exempt;
};

}  // namespace kit
