#pragma once
// What the calls on the data files give back: a value, or the errno of the
// system call that failed. PosixFileSystem alone turns a failure into the
// program's run-time error, as only it knows what the program was doing.

#include <cerrno>
#include <utility>

namespace abacora {

// The value of a step that gives nothing back but its success.
struct Done {};

struct Failure {
    int error;
};

// The failure of the system call just made.
inline Failure last_failure() { return Failure{errno}; }

template <class T = Done>
struct SystemResult {
    SystemResult(T result) : value(std::move(result)) {}
    SystemResult(Failure failure) : error(failure.error) {}

    bool failed() const { return error != 0; }

    T value{};
    // The errno, or one of the program's own refusals (file_errors.h); 0
    // when nothing failed.
    int error = 0;
};

}  // namespace abacora
