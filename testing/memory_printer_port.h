#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace abacora {

// A printer port that keeps the bytes in memory and can be told to fail, so
// tests can see exactly what reached the paper.
class MemoryPrinterPort final : public PrinterPort {
public:
    void open() override;
    PortWrite write(std::string_view bytes) override;
    bool close() override;

    // After `count` more bytes, every write and open fails with
    // `error_number`.
    void fail_after(std::size_t count, int error_number);
    // After `count` more bytes, one write or open fails with `error_number`;
    // then the port works again, as a printer does that is switched back on.
    void fail_once_after(std::size_t count, int error_number);
    void stop_failing() { fail_at_ = npos; }
    // The next close reports a failed printout, as a print command with a
    // failing status does.
    void fail_next_close() { fail_close_ = true; }

    const std::string& bytes() const { return bytes_; }
    void clear_bytes() { bytes_.clear(); }
    bool is_open() const { return open_; }
    // How many writes reached the port.
    int writes() const { return writes_; }

private:
    // The error of the failure that has come, the port let go.
    int fail();

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::string bytes_;
    bool open_ = false;
    bool fail_close_ = false;
    int writes_ = 0;
    std::size_t fail_at_ = npos;
    int fail_error_ = 0;
    bool fail_once_ = false;
};

}  // namespace abacora
