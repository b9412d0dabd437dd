#pragma once
// The line printer: a byte stream with its own column count. A printed line
// goes to the destination in one write as it ends; whatever is left of a
// line goes before the program waits for a key, pauses or ends (`flush`), so
// the paper always holds everything printed before a wait.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/print_target.h"

namespace abacora {

// Where printed bytes go.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Makes the destination ready; nothing when it is already. Error 25
    // when it cannot be.
    virtual void open() = 0;
    // All the bytes, opening the destination when needed. Error 25 when it
    // fails; the destination is then let go, and the next open tries it
    // afresh.
    virtual void write(std::string_view bytes) = 0;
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
    // Sends what is waiting of a line.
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
    int count_ = 0;
};

}  // namespace abacora
