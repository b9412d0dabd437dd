#include "sound/alsa_tones.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include "console/number_conversions.h"
#include "sound/alsa_configuration.h"
#include "sound/square_wave.h"

namespace abacora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned wanted_rate = 48000;
// The device's buffer. Only half of it is ever filled ahead of the clock,
// so a silenced tone stops within 20 ms; the other half is the margin
// against the device running dry while this process waits for the processor.
constexpr unsigned buffer_microseconds = 40000;
// Tries at one stretch of samples after the device reports a fault that it
// says it has recovered from (a run dry, a resume from suspend).
constexpr int write_tries = 3;
// How long the end waits on the sound output past the end of the tone
// sounding. An output that takes longer (its reader stalled, a device that
// never opened) is left to the end of the process.
constexpr auto end_margin = std::chrono::milliseconds(100);
// A tone that starts later than this after its time, because the device
// took that long to open, plays only what is left of it; one less late
// plays whole, as so short a delay goes unheard, and still ends within the
// end's margin.
constexpr auto late_start_allowance = std::chrono::milliseconds(50);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

Clock::duration duration_of(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Request {
    int hertz = 0;
    double seconds = 0;
    // When the tone ends if it starts as soon as it can.
    Clock::time_point ends_at{};
};

// The device and everything that the thread writing to it uses. The thread
// shares it, so that a thread held in the sound library can be left behind
// at the end with all it needs.
//
// The thread keeps at most half the buffer ahead of the clock. A device of
// its own pace would hold it back anyway, but one that takes samples as fast
// as they come (a file, a null device) would otherwise get a whole tone at
// once, and a tone silenced half-way would already be out.
class SoundOutput {
public:
    explicit SoundOutput(std::string device) : device_(std::move(device)) {}

    // The thread's work: opens the device, plays the tones asked for, and
    // once the end has come and they have ended, plays out what the device
    // holds and closes it.
    void run();

    void ask(const Request& request);
    // Fades out the tone being written and drops the tones waiting. A tone
    // asked for right after a silence must not undo it.
    void silence();
    // No more tones come: the thread ends once those asked for have ended.
    void end();
    // Waits until the device has answered or `deadline` comes; false when
    // it has answered that it cannot be opened.
    bool wait_for_answer(Clock::time_point deadline);
    // Waits until the thread has closed the device or `deadline` comes;
    // true when it has.
    bool wait_until_closed(Clock::time_point deadline);

private:
    enum class Stage { opening, playing, closed };

    bool open();
    void keep_to_time();
    bool play(std::unique_lock<std::mutex>& lock);
    void take_requests(std::optional<SquareWave>& wave);
    Clock::time_point next_write_at() const;
    bool write(std::span<const std::int16_t> samples);

    const std::string device_;
    snd_pcm_t* pcm_ = nullptr;
    unsigned rate_ = 0;
    std::size_t lead_ = 0;
    std::vector<std::int16_t> chunk_;
    // When the tone being written began, and how many of its samples are out.
    Clock::time_point started_{};
    std::size_t written_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    Stage stage_ = Stage::opening;
    bool opened_ = false;
    // The tones asked for, each to follow the one before when it has ended.
    std::deque<Request> waiting_;
    bool silence_ = false;
    bool ending_ = false;
};

// 16-bit samples of one channel at about 48 kHz, played from the first
// sample written.
bool configure(snd_pcm_t* pcm, unsigned& rate, snd_pcm_uframes_t& buffer, snd_pcm_uframes_t& period) {
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, wanted_rate, 1,
                           buffer_microseconds) < 0)
        return false;
    if (snd_pcm_get_params(pcm, &buffer, &period) < 0) return false;
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    int direction = 0;
    if (snd_pcm_hw_params_current(pcm, hardware) < 0 || snd_pcm_hw_params_get_rate(hardware, &rate, &direction) < 0)
        return false;
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    return snd_pcm_sw_params_current(pcm, software) >= 0 && snd_pcm_sw_params_set_start_threshold(pcm, software, 1) >= 0 &&
           snd_pcm_sw_params(pcm, software) >= 0 && snd_pcm_nonblock(pcm, 0) >= 0;
}

bool SoundOutput::open() {
    if (!alsa_configuration_is_safe()) return false;
    snd_lib_error_set_handler(ignore_alsa_error);
    if (snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    if (!configure(pcm_, rate_, buffer, period) || rate_ == 0) {
        snd_pcm_close(pcm_);
        return false;
    }
    lead_ = buffer / 2;
    chunk_.resize(std::max<snd_pcm_uframes_t>(1, std::min(period, buffer / 2)));
    return true;
}

void SoundOutput::run() {
    const bool opened = open();
    std::unique_lock lock(mutex_);
    opened_ = opened;
    stage_ = opened ? Stage::playing : Stage::closed;
    changed_.notify_all();
    if (!opened) return;
    keep_to_time();
    const bool played = play(lock);
    lock.unlock();
    if (played)
        snd_pcm_drain(pcm_);
    else
        snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
    lock.lock();
    stage_ = Stage::closed;
    changed_.notify_all();
}

// The tones asked for while the device opened keep their time: what has
// passed of them is not played, unless the first is only a little late.
void SoundOutput::keep_to_time() {
    const Clock::time_point now = Clock::now();
    while (!waiting_.empty() && waiting_.front().ends_at <= now) waiting_.pop_front();
    if (waiting_.empty()) return;
    Request& first = waiting_.front();
    if (now - (first.ends_at - duration_of(first.seconds)) <= late_start_allowance) return;
    first.seconds = std::chrono::duration<double>(first.ends_at - now).count();
}

// Until the end has come and every tone has ended; false when the device
// has failed for good.
bool SoundOutput::play(std::unique_lock<std::mutex>& lock) {
    std::optional<SquareWave> wave;
    bool failed = false;
    for (;;) {
        take_requests(wave);
        if (failed || !wave || wave->done()) {
            if (ending_ && (failed || waiting_.empty())) return !failed;
            changed_.wait(lock);
            continue;
        }
        if (const Clock::time_point due = next_write_at(); Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        const std::size_t count = wave->fill(chunk_);
        lock.unlock();
        failed = !write({chunk_.data(), count});
        lock.lock();
        written_ += count;
    }
}

void SoundOutput::take_requests(std::optional<SquareWave>& wave) {
    if (silence_ && wave) wave->cut();
    silence_ = false;
    if (waiting_.empty() || (wave && !wave->done())) return;
    const Request& next = waiting_.front();
    wave.emplace(next.hertz, static_cast<int>(rate_), static_cast<std::size_t>(round_half_away(next.seconds * rate_)));
    waiting_.pop_front();
    started_ = Clock::now();
    written_ = 0;
}

Clock::time_point SoundOutput::next_write_at() const {
    if (written_ < lead_) return started_;
    return started_ + duration_of(static_cast<double>(written_ - lead_) / rate_);
}

// False when the device has failed for good.
bool SoundOutput::write(std::span<const std::int16_t> samples) {
    for (int tries = 0; !samples.empty(); ) {
        const snd_pcm_sframes_t taken = snd_pcm_writei(pcm_, samples.data(), samples.size());
        if (taken >= 0) {
            samples = samples.subspan(static_cast<std::size_t>(taken));
            continue;
        }
        // Between two tones the device runs dry and stops; the next tone
        // starts it again here.
        if (++tries > write_tries || snd_pcm_recover(pcm_, static_cast<int>(taken), 1) < 0) return false;
    }
    return true;
}

void SoundOutput::ask(const Request& request) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(request);
    }
    changed_.notify_all();
}

void SoundOutput::silence() {
    {
        const std::lock_guard lock(mutex_);
        silence_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
}

void SoundOutput::end() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
}

bool SoundOutput::wait_for_answer(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return stage_ != Stage::opening; });
    return stage_ == Stage::opening || opened_;
}

bool SoundOutput::wait_until_closed(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return stage_ == Stage::closed; });
}

// A thread started with every signal blocked, which it keeps, so that the
// program's handlers run on the main thread, whose waits they wake.
template <typename Work>
std::thread thread_without_signals(Work work) {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread thread(std::move(work));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

// The samples are made and written by a thread of their own, because a tone
// must go on sounding while the program computes, prints or saves, not only
// while it waits for a key.
class AlsaTones final : public Tones {
public:
    explicit AlsaTones(const char* device)
        : output_(std::make_shared<SoundOutput>(device)),
          thread_(thread_without_signals([output = output_] { output->run(); })) {}
    // Lets the tone sounding play out, waiting for the sound output until
    // the tone's end and a margin; after that the thread is left behind.
    ~AlsaTones() override;
    AlsaTones(const AlsaTones&) = delete;
    AlsaTones& operator=(const AlsaTones&) = delete;

    void play(int hertz, double seconds) override;
    bool opens_within(std::chrono::milliseconds wait) { return output_->wait_for_answer(Clock::now() + wait); }

private:
    std::shared_ptr<SoundOutput> output_;
    std::thread thread_;
    // When the last tone asked for ends.
    Clock::time_point sounding_until_{};
};

AlsaTones::~AlsaTones() {
    output_->end();
    if (output_->wait_until_closed(std::max(Clock::now(), sounding_until_) + end_margin))
        thread_.join();
    else
        thread_.detach();
}

void AlsaTones::play(int hertz, double seconds) {
    const Clock::time_point now = Clock::now();
    if (seconds == 0) {
        sounding_until_ = now;
        output_->silence();
        return;
    }
    sounding_until_ = std::max(now, sounding_until_) + duration_of(seconds);
    output_->ask(Request{hertz, seconds, sounding_until_});
}

}  // namespace

std::unique_ptr<Tones> open_alsa_tones(const char* device, std::chrono::milliseconds answer_wait) {
    auto tones = std::make_unique<AlsaTones>(device);
    if (!tones->opens_within(answer_wait)) return nullptr;
    return tones;
}

}  // namespace abacora
