/*
 * Runs the simulated reader: callers post requests and read results under m_mutex, while one
 * background thread works the pseudo-terminal, the parser and the transmit queue. Serve() repeats
 * a round in which TakeRequests() collects what callers posted, ParseArrived() parses bytes and
 * has HandleFrame() queue replies, WriteDue() writes what is due, and WaitForWork() sleeps until a
 * descriptor or a deadline calls for another round. Host bytes come in through ReadFromHost() at
 * the end of that wait and are parsed in a later round. Progress is announced through m_changed,
 * on which the WaitFor methods sleep.
 */
#include "SimulatedReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "Replies.h"

namespace simreader {

namespace {

// While the host has the port closed the master polls as hung up at once, so it is left out of
// the poll set and looked at again after this long. Short enough that the first frame after the
// host opens the port isn't noticeably late.
constexpr auto kPeerRetry = std::chrono::milliseconds(10);

// Expects a digit: '0' to '9' map to 64 to 82 percent in steps of two, so '3' gives 64 + 2 * 3 =
// 70.
int ThresholdForLevel(char level) { return 64 + 2 * (level - '0'); }

// Needs a duration of zero or more. 1.5 s becomes 1 s and 500'000'000 ns.
timespec ToTimespec(SimulatedReader::Clock::duration duration) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

SimulatedReader::SimulatedReader(SimulatedReaderOptions options) : m_options(std::move(options)) {}

SimulatedReader::~SimulatedReader() { Stop(); }

void SimulatedReader::Start() {
    // m_pty stays set after Stop(), so a stopped reader can't be started again either.
    if (m_pty) {
        throw std::logic_error("SimulatedReader started twice");
    }
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    m_wakeRead.Reset(pipe[0]);
    m_wakeWrite.Reset(pipe[1]);
    {
        std::lock_guard lock(m_mutex);
        m_pty.emplace(m_options.holdSlave);
        m_slavePath = m_pty->SlavePath();
        m_threshold = m_options.initialThreshold;
        m_current = m_options;
        m_currentVersion = m_optionsVersion;
    }
    // Started last, because from here on the thread uses m_pty and m_current without the lock.
    m_thread = std::thread(&SimulatedReader::Serve, this);
}

void SimulatedReader::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Closed only after the join, since the serving thread uses m_pty without a lock.
    if (m_pty) {
        m_pty->Close();
    }
}

std::string SimulatedReader::SlavePath() const {
    std::lock_guard lock(m_mutex);
    return m_slavePath;
}

void SimulatedReader::SetOptions(SimulatedReaderOptions options) {
    {
        std::lock_guard lock(m_mutex);
        m_options = std::move(options);
        ++m_optionsVersion;
    }
    Wake();
}

void SimulatedReader::Send(std::string bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_outbox.push_back(std::move(bytes));
    }
    Wake();
}

void SimulatedReader::HangUp() {
    {
        std::lock_guard lock(m_mutex);
        // Only a request: the serving thread does the closing, so HungUp() may still be false when
        // this returns.
        m_hangUpRequested = true;
    }
    Wake();
}

bool SimulatedReader::HungUp() const {
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

std::string SimulatedReader::ReceivedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<ReceivedFrame> SimulatedReader::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

int SimulatedReader::Threshold() const {
    std::lock_guard lock(m_mutex);
    return m_threshold;
}

std::size_t SimulatedReader::RepliesWritten() const {
    std::lock_guard lock(m_mutex);
    return m_repliesWritten;
}

std::size_t SimulatedReader::PortCloses() const {
    std::lock_guard lock(m_mutex);
    return m_portCloses;
}

template <typename Predicate>
bool SimulatedReader::WaitUntil(std::chrono::milliseconds deadline, Predicate ready) const {
    std::unique_lock lock(m_mutex);
    // `ready` runs with m_mutex held, so it must read the fields directly; an accessor such as
    // Frames() would lock the mutex a second time.
    return m_changed.wait_for(lock, deadline, ready);
}

bool SimulatedReader::WaitForBytes(std::size_t count, std::chrono::milliseconds deadline) const {
    return WaitUntil(deadline, [&] { return m_received.size() >= count; });
}

bool SimulatedReader::WaitForFrames(std::size_t count, std::chrono::milliseconds deadline) const {
    return WaitUntil(deadline, [&] { return m_frames.size() >= count; });
}

bool SimulatedReader::WaitForReplies(std::size_t count, std::chrono::milliseconds deadline) const {
    return WaitUntil(deadline, [&] { return m_repliesWritten >= count; });
}

bool SimulatedReader::WaitForPortCloses(std::size_t count,
                                        std::chrono::milliseconds deadline) const {
    return WaitUntil(deadline, [&] { return m_portCloses >= count; });
}

void SimulatedReader::Wake() {
    if (m_wakeWrite.IsOpen()) {
        const char byte = 0;
        // A full pipe already holds a wake-up, so a failed write loses nothing.
        [[maybe_unused]] const auto written = ::write(m_wakeWrite.Get(), &byte, 1);
    }
}

void SimulatedReader::Serve() {
    while (TakeRequests()) {
        ParseArrived(Clock::now());
        WriteDue();
        WaitForWork();
    }
}

bool SimulatedReader::TakeRequests() {
    std::array<char, 64> drain{};
    // Emptied before the requests are read: one posted later leaves its byte in the pipe and ends
    // the next ppoll() at once. The other way round, the wake-up could be swallowed while its
    // request still waits.
    while (::read(m_wakeRead.Get(), drain.data(), drain.size()) > 0) {
    }
    std::vector<std::string> outbox;
    bool hangUp = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopRequested) {
            return false;
        }
        if (m_currentVersion != m_optionsVersion) {
            m_current = m_options;
            m_currentVersion = m_optionsVersion;
        }
        outbox.swap(m_outbox);
        hangUp = std::exchange(m_hangUpRequested, false);
    }
    m_transmit.SetPaced(m_current.pace);
    // Handled before the outbox, so bytes picked up together with a hang-up are dropped.
    if (hangUp) {
        CloseLine();
    }
    if (m_pty->IsOpen()) {
        const auto now = Clock::now();
        for (std::string& bytes : outbox) {
            m_transmit.Push({std::move(bytes), now, {}, std::nullopt});
        }
    }
    return true;
}

void SimulatedReader::ReadFromHost() {
    std::array<char, 512> buffer{};
    for (;;) {
        const ssize_t count = ::read(m_pty->MasterFd(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (count <= 0) {
            // EIO: nobody has the slave open. The host may open it again, so just wait.
            NoteHostAway(true);
            return;
        }
        NoteHostAway(false);
        const auto now = Clock::now();
        for (ssize_t i = 0; i < count; ++i) {
            // At 9600 baud a byte has arrived one character time after it went onto the line,
            // which is when the host handed it over or when the byte before had arrived, whichever
            // came later: however fast the pseudo-terminal delivered it, and also on an idle line.
            const auto arrival = m_current.pace ? std::max(now, m_lastArrival) + kCharTime : now;
            // Carried into the next byte, which spaces out a burst: three bytes read together at t
            // on an idle paced line arrive at about t + 1.04, t + 2.08 and t + 3.13 ms.
            m_lastArrival = arrival;
            m_inbox.push_back({buffer[i], arrival});
        }
        {
            std::lock_guard lock(m_mutex);
            // Recorded as soon as read, so with pacing WaitForBytes() can return before those
            // bytes reach the parser.
            m_received.append(buffer.data(), static_cast<std::size_t>(count));
        }
        m_changed.notify_all();
    }
}

void SimulatedReader::ParseArrived(Clock::time_point now) {
    // A byte that isn't due yet holds back those behind it, which keeps them in order for the
    // parser. The inbox is checked afresh each time because HandleFrame() may empty it through
    // CloseLine().
    while (!m_inbox.empty() && m_inbox.front().arrival <= now) {
        const PendingByte next = m_inbox.front();
        m_inbox.pop_front();
        if (auto frame = m_parser.Feed(next.byte, next.arrival)) {
            HandleFrame(std::move(*frame), next.arrival);
        }
    }
}

void SimulatedReader::HandleFrame(ReceivedFrame frame, Clock::time_point arrived) {
    const SimulatedReaderOptions& options = m_current;
    std::size_t index = 0;
    int threshold = 0;
    {
        std::lock_guard lock(m_mutex);
        if (frame.command == "SETTHRESH" && !options.keepThreshold) {
            m_threshold = ThresholdForLevel(frame.argument.at(0));
        }
        threshold = m_threshold;
        // Frames are never removed, so this position stays valid for WriteDue() to find the frame
        // again once its reply is out.
        index = m_frames.size();
        m_frames.push_back(frame);
    }
    m_changed.notify_all();

    // The frame is already recorded, so it shows in Frames() though it gets no answer. With a
    // limit of 2, index 0 is answered and index 1 closes the line.
    if (options.hangUpAfterFrames != 0 && index + 1 == options.hangUpAfterFrames) {
        CloseLine();
        return;
    }
    if (frame.command == "RESET" || options.silent) {
        return;
    }
    const std::vector<std::string> parts =
        SplitReply(ChooseReply(options, frame.command, threshold), options);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto pause = i == 0 ? Clock::duration{} : Clock::duration{options.splitDelay};
        // Only the last part names the frame, so a reply cut in three still counts once.
        const auto endsReply = i + 1 == parts.size() ? std::optional(index) : std::nullopt;
        m_transmit.Push({parts[i], arrived, pause, endsReply});
    }
}

void SimulatedReader::WriteDue() {
    while (!m_transmitBlocked && m_pty->IsOpen()) {
        const auto due = m_transmit.NextDue();
        if (!due || *due > Clock::now()) {
            return;
        }
        const std::string_view bytes = m_transmit.DueBytes();
        ssize_t written = 0;
        // An empty part has nothing to write but must still go through Consume(), or it would stay
        // at the head of the queue.
        if (!bytes.empty()) {
            written = ::write(m_pty->MasterFd(), bytes.data(), bytes.size());
        }
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                m_transmitBlocked = true;
                return;
            }
            // Any other failure loses the bytes, as a line with nobody listening does.
            written = static_cast<ssize_t>(bytes.size());
        }
        const auto now = Clock::now();
        if (const auto finished = m_transmit.Consume(static_cast<std::size_t>(written), now)) {
            {
                // Count and time change under one lock, so a caller released by WaitForReplies()
                // also finds the time of a closing CR.
                std::lock_guard lock(m_mutex);
                ++m_repliesWritten;
                if (finished->endsWithCr) {
                    m_frames.at(finished->frame).replyCrWritten = now;
                }
            }
            m_changed.notify_all();
        }
    }
}

void SimulatedReader::WaitForWork() {
    const auto now = Clock::now();
    if (m_peerRetryAt && *m_peerRetryAt <= now) {
        m_peerRetryAt.reset();
    }
    std::optional<Clock::time_point> wakeAt = m_peerRetryAt;
    const auto earliest = [&](Clock::time_point at) {
        wakeAt = wakeAt ? std::min(*wakeAt, at) : at;
    };
    if (!m_inbox.empty()) {
        earliest(m_inbox.front().arrival);
    }
    // While blocked, the due time already lies in the past; counting it would make ppoll() return
    // at once, over and over, instead of waiting for POLLOUT.
    if (const auto due = m_transmit.NextDue(); due && !m_transmitBlocked) {
        earliest(*due);
    }

    // POLLHUP is reported whether asked for or not, so during the retry pause the master's slot
    // holds -1, which ppoll() skips.
    const bool watchMaster = m_pty->IsOpen() && !m_peerRetryAt;
    std::array<pollfd, 2> fds{};
    fds[0] = {m_wakeRead.Get(), POLLIN, 0};
    fds[1] = {watchMaster ? m_pty->MasterFd() : -1,
              static_cast<short>(POLLIN | (m_transmitBlocked ? POLLOUT : 0)), 0};
    timespec timeout{};
    if (wakeAt) {
        // A deadline that has already passed becomes a zero timeout, as ppoll() rejects a negative
        // one.
        timeout = ToTimespec(std::max(Clock::duration{}, *wakeAt - now));
    }
    if (::ppoll(fds.data(), fds.size(), wakeAt ? &timeout : nullptr, nullptr) < 0) {
        return;
    }
    // Nothing was learned about the host in this case. Going on would report it as back, and the
    // next look would count the same closed port again.
    if (!watchMaster) {
        return;
    }
    const short revents = fds[1].revents;
    if (revents & POLLOUT) {
        m_transmitBlocked = false;
    }
    // Tested before the hang-up, so bytes the host wrote just before closing are still read;
    // ReadFromHost() notes the close itself when it meets the error behind them.
    if (revents & POLLIN) {
        ReadFromHost();
    } else {
        NoteHostAway((revents & (POLLHUP | POLLERR)) != 0);
    }
}

void SimulatedReader::NoteHostAway(bool away) {
    if (away) {
        m_peerRetryAt = Clock::now() + kPeerRetry;
    }
    // Each look at a closed port moves the retry time on, but only a change of state counts: a
    // port found closed ten times in a row adds one close.
    if (away == m_hostAway) {
        return;
    }
    m_hostAway = away;
    if (away) {
        {
            std::lock_guard lock(m_mutex);
            ++m_portCloses;
        }
        m_changed.notify_all();
    }
}

void SimulatedReader::CloseLine() {
    // Recorded first, so a host that has seen the hang-up finds HungUp() true.
    {
        std::lock_guard lock(m_mutex);
        m_hungUp = true;
    }
    m_changed.notify_all();
    m_pty->Close();
    // WriteDue() writes nothing on a closed line, so parts left here would stay due and keep
    // WaitForWork() from sleeping.
    m_transmit.Clear();
    m_inbox.clear();
    m_transmitBlocked = false;
    m_hostAway = false;
    m_peerRetryAt.reset();
}

} // namespace simreader
