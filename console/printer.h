#pragma once
// The line printer: a byte stream with its own column count. A printed line
// goes to the destination in one write as it ends; whatever is left of a
// line goes before the program waits for a key, pauses or ends (`flush`), so
// the paper always holds everything printed before a wait.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/print_target.h"

namespace abacora {

// What a write to the printer's destination did.
struct PortWrite {
    // How many of the bytes reached the destination.
    std::size_t taken = 0;
    // The error to raise when not all of them did; 0 when they did.
    int error = 0;
};

// Where printed bytes go.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Makes the destination ready; nothing when it is already. Error 25
    // when it cannot be.
    virtual void open() = 0;
    // The bytes, opening the destination when needed. When the destination
    // fails part way, the bytes before the failure have reached it and the
    // result names the error to raise (25 for every destination of the
    // machine); the destination is then let go, and the next open tries it
    // afresh.
    virtual PortWrite write(std::string_view bytes) = 0;
    // Gives the destination back; nothing when it is not open. False when
    // it reports that the printout failed (a print command's failing
    // status).
    virtual bool close() = 0;
    // For the user to read after the program has ended: a line for each
    // printout that failed when the printer was closed. Empty when none did.
    virtual std::string failure_notes() const { return {}; }
};

class Printer final : public PrintTarget {
public:
    explicit Printer(PrinterPort& port) : port_(port) {}

    int column() const override { return count_ + 1; }
    // Opens the port on the first character; 13 brings its 10 and sends the
    // line; the 80th printable character of a line brings a line end of its
    // own.
    void send(std::uint8_t code) override;
    // Sends what is waiting of a line. When the destination fails part way,
    // the column count is what the bytes that reached it made it, and the
    // port's error is raised.
    void flush();
    // Sends what is waiting and closes the port; the column count stays for
    // the next character. Error 25 when the destination reports that the
    // printout failed.
    void close();
    // Closes the port at the program's end, where nothing can be reported
    // any more: what is still waiting is dropped, and a failed printout is
    // only among the port's notes for after the end.
    void let_go();

private:
    void write(std::uint8_t byte);

    PrinterPort& port_;
    std::string waiting_;
    // The printable characters on the printer's line: `count_` with what is
    // waiting, `paper_count_` of what has reached the printer.
    int count_ = 0;
    int paper_count_ = 0;
};

}  // namespace abacora
