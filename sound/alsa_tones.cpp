#include "sound/alsa_tones.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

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

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

struct Request {
    int hertz = 0;
    std::size_t frames = 0;
};

// The samples are made and written by a thread of their own, because a tone
// must go on sounding while the program computes, prints or saves, not only
// while it waits for a key. The thread blocks every signal, so the program's
// handlers keep running on the main thread, whose waits they wake.
//
// The thread keeps at most half the buffer ahead of the clock. A device of
// its own pace would hold it back anyway, but one that takes samples as fast
// as they come (a file, a null device) would otherwise get a whole tone at
// once, and a tone silenced half-way would already be out.
class AlsaTones final : public Tones {
public:
    AlsaTones(snd_pcm_t* pcm, unsigned rate, snd_pcm_uframes_t buffer, snd_pcm_uframes_t period);
    ~AlsaTones() override;
    AlsaTones(const AlsaTones&) = delete;
    AlsaTones& operator=(const AlsaTones&) = delete;

    void play(int hertz, double seconds) override;

private:
    void run();
    void take_requests(std::optional<SquareWave>& wave);
    Clock::time_point next_write_at() const;
    bool write(std::span<const std::int16_t> samples);

    snd_pcm_t* pcm_;
    const unsigned rate_;
    const std::size_t lead_;
    std::vector<std::int16_t> chunk_;

    // The thread's own: when the tone being written began, and how many of
    // its samples are out.
    Clock::time_point started_{};
    std::size_t written_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    // The tones asked for, each to follow the one before when it has ended,
    // and whether the one being written is to be silenced. A tone asked for
    // right after a silence must not undo it.
    std::deque<Request> waiting_;
    bool silence_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// A thread started with every signal blocked, which it keeps.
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

AlsaTones::AlsaTones(snd_pcm_t* pcm, unsigned rate, snd_pcm_uframes_t buffer, snd_pcm_uframes_t period)
    : pcm_(pcm), rate_(rate), lead_(buffer / 2), chunk_(std::max<snd_pcm_uframes_t>(1, std::min(period, buffer / 2))) {
    thread_ = thread_without_signals([this] { run(); });
}

AlsaTones::~AlsaTones() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
}

void AlsaTones::play(int hertz, double seconds) {
    {
        const std::lock_guard lock(mutex_);
        const auto frames = static_cast<std::size_t>(std::llround(seconds * rate_));
        if (frames == 0) {
            silence_ = true;
            waiting_.clear();
        } else {
            waiting_.push_back(Request{hertz, frames});
        }
    }
    wake_.notify_one();
}

void AlsaTones::run() {
    std::optional<SquareWave> wave;
    bool failed = false;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        take_requests(wave);
        if (failed || !wave || wave->done()) {
            wake_.wait(lock);
            continue;
        }
        if (const Clock::time_point due = next_write_at(); Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        const std::size_t count = wave->fill(chunk_);
        lock.unlock();
        failed = !write({chunk_.data(), count});
        lock.lock();
        written_ += count;
    }
}

void AlsaTones::take_requests(std::optional<SquareWave>& wave) {
    if (silence_ && wave) wave->cut();
    silence_ = false;
    if (waiting_.empty() || (wave && !wave->done())) return;
    wave.emplace(waiting_.front().hertz, static_cast<int>(rate_), waiting_.front().frames);
    waiting_.pop_front();
    started_ = Clock::now();
    written_ = 0;
}

Clock::time_point AlsaTones::next_write_at() const {
    if (written_ < lead_) return started_;
    const std::chrono::duration<double> ahead(static_cast<double>(written_ - lead_) / rate_);
    return started_ + std::chrono::duration_cast<Clock::duration>(ahead);
}

// False when the device has failed for good.
bool AlsaTones::write(std::span<const std::int16_t> samples) {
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

}  // namespace

std::unique_ptr<Tones> open_alsa_tones(const char* device) {
    snd_lib_error_set_handler(ignore_alsa_error);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    unsigned rate = 0;
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    if (!configure(pcm, rate, buffer, period) || rate == 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaTones>(pcm, rate, buffer, period);
}

}  // namespace abacora
