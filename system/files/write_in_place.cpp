#include "system/files/write_in_place.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "console/file_system.h"
#include "system/files/file_errors.h"
#include "system/files/file_writes.h"
#include "system/files/open_file.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

// The old bytes kept to be written back. That is more than any ledger fills
// (501 lines of at most 32785 bytes); a larger file is refused rather than
// held.
constexpr std::size_t largest_kept_file = std::size_t{16} << 20;

// As end_signal::retry_interrupted, but never unwinds: for the steps that
// put a file back while the program already leaves a failed write.
template <class Call>
auto retry_quietly(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

// The whole of a file about to be written in place.
SystemResult<std::string> bytes_to_keep(SaveCalls& calls, int fd) {
    std::string kept;
    char block[4096];
    for (;;) {
        const ssize_t got =
            end_signal::retry_interrupted([&] { return calls.read(fd, block, sizeof block); });
        if (got < 0) return last_failure();
        if (got == 0) return kept;
        if (kept.size() + static_cast<std::size_t>(got) > largest_kept_file) return Failure{not_a_data_file};
        kept.append(block, static_cast<std::size_t>(got));
    }
}

// A file being written in place. Unless the new bytes are all in place when
// the write is left, for an error or a signal that ends the program, the
// old bytes are written back: the file is never left half-written where the
// program can help it. Nothing can be reported from here; the error that
// ended the write is.
class InPlaceWrite {
public:
    InPlaceWrite(SaveCalls& calls, int fd, std::string old_bytes)
        : calls_(calls), fd_(fd), old_bytes_(std::move(old_bytes)) {}
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;
    ~InPlaceWrite() {
        if (!done_) put_back();
    }
    void done() { done_ = true; }

private:
    void put_back() const {
        if (::lseek(fd_, 0, SEEK_SET) != 0) return;
        for (std::string_view rest = old_bytes_; !rest.empty();) {
            const ssize_t written =
                retry_quietly([&] { return calls_.write(fd_, rest.data(), rest.size()); });
            if (written <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        const auto size = static_cast<off_t>(old_bytes_.size());
        if (retry_quietly([&] { return calls_.ftruncate(fd_, size); }) != 0) return;
        retry_quietly([&] { return calls_.fsync(fd_); });
    }

    SaveCalls& calls_;
    int fd_;
    std::string old_bytes_;
    bool done_ = false;
};

}  // namespace

SystemResult<> write_in_place(SaveCalls& calls, const SaveTarget& target, std::string_view bytes) {
    const SystemResult<OpenFile> file = target.open_file(O_RDWR);
    if (file.failed()) return Failure{file.error};
    const int fd = file.value.fd();
    // Another program that reads the file while it is written would see
    // half of it: the lock keeps the program's loads out until it is whole.
    if (end_signal::retry_interrupted([&] { return calls.flock(fd, LOCK_EX); }) != 0) return last_failure();
    SystemResult<std::string> old_bytes = bytes_to_keep(calls, fd);
    if (old_bytes.failed()) return Failure{old_bytes.error};
    InPlaceWrite write(calls, fd, std::move(old_bytes.value));
    if (::lseek(fd, 0, SEEK_SET) != 0) return last_failure();
    // Until the file is cut to length the old bytes beyond the new ones are
    // still there: the end mark after the new bytes makes a file whose save
    // was cut off there read as the new one alone. The cut drops the mark.
    if (const SystemResult<> written = write_all(calls, fd, std::string(bytes) + end_of_file_mark); written.failed())
        return written;
    const auto size = static_cast<off_t>(bytes.size());
    if (end_signal::retry_interrupted([&] { return calls.ftruncate(fd, size); }) != 0) return last_failure();
    if (const SystemResult<> synced = sync_file(calls, fd); synced.failed()) return synced;
    write.done();
    return Done{};
}

}  // namespace abacora
