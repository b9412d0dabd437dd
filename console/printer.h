#pragma once
// The line printer: a byte stream with its own column count. Every printed
// character is sent at once, so a fault is raised at the item that caused it.

#include <cstdint>
#include <string>

#include "console/print_target.h"

namespace abacora {

// Where printed bytes go. Each operation raises a RunError on failure.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void open() = 0;
    virtual void write(std::uint8_t byte) = 0;
    virtual void close() = 0;
};

class Printer final : public PrintTarget {
public:
    explicit Printer(PrinterPort& port) : port_(port) {}

    int column() const override { return count_ + 1; }
    // Opens the port on the first character; 13 brings its 10; the 80th
    // printable character of a line brings a line end of its own.
    void send(std::uint8_t code) override;
    // Closes the port; the column count stays for the next character.
    void close();

private:
    void write(std::uint8_t byte);

    PrinterPort& port_;
    bool open_ = false;
    int count_ = 0;
};

// A printer port that keeps the bytes in memory and can be told to fail, so
// tests can see exactly what reached the paper.
class MemoryPrinterPort final : public PrinterPort {
public:
    void open() override;
    void write(std::uint8_t byte) override;
    void close() override { open_ = false; }

    // After `count` more bytes, every write raises `error_number`.
    void fail_after(std::size_t count, int error_number);
    // After `count` more bytes, one write raises `error_number`; then the
    // port works again, as a printer does that is switched back on.
    void fail_once_after(std::size_t count, int error_number);
    void stop_failing() { fail_at_ = npos; }

    const std::string& bytes() const { return bytes_; }
    void clear_bytes() { bytes_.clear(); }
    bool is_open() const { return open_; }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::string bytes_;
    bool open_ = false;
    std::size_t fail_at_ = npos;
    int fail_error_ = 0;
    bool fail_once_ = false;
};

}  // namespace abacora
