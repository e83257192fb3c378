#pragma once

// A mark reader on the far end of a pseudo-terminal, for tests and benchmarks of the host side.
// The host opens SlavePath() as its serial port and talks the reader's command protocol; the
// simulator answers from a background thread, records everything it sees and can be told to
// misbehave in the ways real readers and cables do (see SimulatedReaderOptions).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FileDescriptor.h"
#include "FrameParser.h"
#include "PtyPair.h"
#include "ReceivedFrame.h"
#include "SimulatedReaderOptions.h"
#include "TransmitQueue.h"

namespace simreader {

class SimulatedReader {
public:
    using Clock = std::chrono::steady_clock;

    // One character at 9600 baud 7E1: start, 7 data, parity and stop bit.
    static constexpr Clock::duration kCharTime = std::chrono::nanoseconds(1'041'667);

    explicit SimulatedReader(SimulatedReaderOptions options = {});
    ~SimulatedReader();
    SimulatedReader(const SimulatedReader&) = delete;
    SimulatedReader& operator=(const SimulatedReader&) = delete;

    // Opens the pseudo-terminal and starts serving it. Throws std::system_error when the pair
    // can't be made, std::logic_error on a second call.
    void Start();
    // Stops serving and closes the pseudo-terminal. Prompt; safe to call more than once.
    void Stop();

    // The device the host opens, e.g. "/dev/pts/7". Empty before Start().
    std::string SlavePath() const;

    // Applies from the next frame on; initialThreshold and holdSlave only count at Start().
    void SetOptions(SimulatedReaderOptions options);

    // Puts bytes on the line to the host now, after whatever is already on its way.
    void Send(std::string bytes);
    // Closes the line at once, dropping anything not yet sent; the host sees a hang-up.
    void HangUp();
    bool HungUp() const;

    // Every byte the host sent, in order.
    std::string ReceivedBytes() const;
    // The frames understood, in order.
    std::vector<ReceivedFrame> Frames() const;
    int Threshold() const;
    // Replies whose last byte has been written.
    std::size_t RepliesWritten() const;
    // Times the host was seen to close the port. Only visible with holdSlave off, and a close
    // followed by a reopen within a few milliseconds may go unseen.
    std::size_t PortCloses() const;

    // Each waits until the count is reached or the deadline passes; false on the deadline.
    bool WaitForBytes(std::size_t count, std::chrono::milliseconds deadline) const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds deadline) const;
    bool WaitForReplies(std::size_t count, std::chrono::milliseconds deadline) const;
    bool WaitForPortCloses(std::size_t count, std::chrono::milliseconds deadline) const;

private:
    struct PendingByte {
        char byte;
        Clock::time_point arrival; // paced arrival, which may lie ahead of the real one
    };

    void Serve();
    bool TakeRequests();
    void ReadFromHost();
    void ParseArrived(Clock::time_point now);
    void HandleFrame(ReceivedFrame frame, Clock::time_point arrived);
    void WriteDue();
    void WaitForWork();
    void CloseLine();
    void NoteHostAway(bool away);
    void Wake();

    template <typename Predicate>
    bool WaitUntil(std::chrono::milliseconds deadline, Predicate ready) const;

    // Shared with the caller's threads, under m_mutex.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    SimulatedReaderOptions m_options;
    unsigned m_optionsVersion = 0;
    std::string m_slavePath;
    std::string m_received;
    std::vector<ReceivedFrame> m_frames;
    int m_threshold = 0;
    std::size_t m_repliesWritten = 0;
    std::size_t m_portCloses = 0;
    std::vector<std::string> m_outbox;
    bool m_hangUpRequested = false;
    bool m_stopRequested = false;
    bool m_hungUp = false;

    // Set up by Start(), then the serving thread's alone.
    std::optional<PtyPair> m_pty;
    FileDescriptor m_wakeRead;
    FileDescriptor m_wakeWrite;
    SimulatedReaderOptions m_current;
    unsigned m_currentVersion = 0;
    FrameParser m_parser;
    std::deque<PendingByte> m_inbox;
    Clock::time_point m_lastArrival;
    TransmitQueue m_transmit{kCharTime};
    bool m_transmitBlocked = false;
    bool m_hostAway = false;
    std::optional<Clock::time_point> m_peerRetryAt; // when to look at an away host's port again

    std::thread m_thread;
};

} // namespace simreader
