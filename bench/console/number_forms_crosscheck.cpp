// Checks the free-format text of singles, and the sixteen digits they are
// taken from, against a second conversion: glibc's printf writes the exact
// expansion of the value, and both roundings are done here on those digits.
//
//   number_forms_crosscheck [step]
//
// Checks every step-th bit pattern of the 2^32 (1 = all of them), skipping
// infinities and NaNs, on all cores. Prints each difference and the counts;
// exits 1 when any text differs.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/number_forms.h"

namespace {

using abacora::DigitString;

// A float widened to double has at most 112 significant digits, so 121
// digits are its exact expansion.
constexpr int exact_precision = 120;
constexpr int max_reported = 50;

struct Digits {
    std::string digits;  // significant digits
    int point = 0;       // decimal exponent of the first digit
};

Digits exact_digits(double magnitude) {
    char text[exact_precision + 16];
    std::snprintf(text, sizeof text, "%.*e", exact_precision, magnitude);
    Digits d;
    d.digits += text[0];
    d.digits.append(text + 2, exact_precision);
    d.point = std::atoi(text + exact_precision + 3);
    return d;
}

// Truncates to `keep` digits, adding one when the next digit is 5 or more:
// on exact digits, half away from zero.
void round_at(Digits& d, std::size_t keep) {
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up) return;
    std::size_t i = keep;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.point;
    } else {
        ++d.digits[i - 1];
    }
}

void trim(Digits& d) {
    const auto last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 1 : last + 1);
}

// The sixteen-digit string in the library's own form, for comparing.
std::string as_digit_string(const Digits& d, bool negative) {
    const int exponent = d.point - static_cast<int>(d.digits.size()) + 1;
    return (negative ? "-" : "+") + d.digits + "e" + std::to_string(exponent);
}

std::string as_digit_string(const DigitString& d) {
    return (d.negative ? "-" : "+") + d.digits + "e" + std::to_string(d.exponent);
}

// The free-format rules written out on the rounded digits: the body is plain
// when the digits reach no further than 7 places on either side of the point.
std::string free_format_text(const Digits& d, bool negative) {
    const int n = static_cast<int>(d.digits.size());
    const int before_point = d.point + 1;
    const int last_place = d.point - n + 1;
    std::string body;
    if (last_place >= -7 && last_place <= 7 && before_point <= 7) {
        if (before_point <= 0) {
            body = "." + std::string(static_cast<std::size_t>(-before_point), '0') + d.digits;
        } else if (n <= before_point) {
            body = d.digits + std::string(static_cast<std::size_t>(before_point - n), '0');
        } else {
            body = d.digits.substr(0, static_cast<std::size_t>(before_point)) + "." +
                   d.digits.substr(static_cast<std::size_t>(before_point));
        }
    } else {
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", d.point < 0 ? '-' : '+', std::abs(d.point));
        body = d.digits.substr(0, 1) + (n > 1 ? "." + d.digits.substr(1) : "") + exponent;
    }
    return (negative ? "-" : " ") + body + " ";
}

struct Expected {
    std::string held;
    std::string text;
};

Expected expected_forms(float value) {
    const bool negative = value < 0;
    if (value == 0) return {"+0e0", " 0 "};
    Digits d = exact_digits(std::fabs(static_cast<double>(value)));
    round_at(d, 16);
    Digits held = d;
    trim(held);
    round_at(d, 7);
    trim(d);
    return {as_digit_string(held, negative), free_format_text(d, negative)};
}

struct Tally {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> differences{0};
    std::mutex report;
};

void check_range(std::uint64_t first, std::uint64_t last, std::uint64_t step, Tally& tally) {
    std::uint64_t checked = 0;
    for (std::uint64_t bits = first; bits < last; bits += step) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        ++checked;
        const Expected expected = expected_forms(value);
        const std::string held = as_digit_string(abacora::digit_string(static_cast<double>(value)));
        const std::string text = abacora::free_format(value);
        if (held == expected.held && text == expected.text) continue;
        if (tally.differences++ < max_reported) {
            const std::lock_guard lock(tally.report);
            std::printf("0x%08llx: digits %s / %s, text \"%s\" / \"%s\"\n",
                        static_cast<unsigned long long>(bits), held.c_str(), expected.held.c_str(),
                        text.c_str(), expected.text.c_str());
        }
    }
    tally.checked += checked;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t step = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    if (step == 0) {
        std::fprintf(stderr, "usage: number_forms_crosscheck [step >= 1]\n");
        return 2;
    }
    constexpr std::uint64_t patterns = std::uint64_t{1} << 32;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // Blocks are handed out in turn so that every thread sees all magnitudes.
    const std::uint64_t block = step * 65536;
    std::atomic<std::uint64_t> next_block{0};
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::uint64_t first = next_block++ * block; first < patterns; first = next_block++ * block)
                check_range(first, std::min(first + block, patterns), step, tally);
        });
    }
    for (auto& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("checked %llu singles (every %llu. bit pattern) on %u threads in %.0f s: %llu differences\n",
                static_cast<unsigned long long>(tally.checked.load()), static_cast<unsigned long long>(step),
                threads, seconds, static_cast<unsigned long long>(tally.differences.load()));
    return tally.differences == 0 ? 0 : 1;
}
