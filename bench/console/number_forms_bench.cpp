// The cost of the number forms against the library conversion they rest
// on, on the same amounts: free format against std::to_chars' shortest form,
// an edit mask against std::to_chars with two fixed decimals, and both
// against the sixteen-digit conversion inside them.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "console/number_forms.h"

namespace {

constexpr std::size_t sample_size = 4096;

// Amounts as the tools hold them: cents up to a million either way, plus a
// share of values from the whole single range.
std::vector<float> sample_amounts() {
    std::mt19937 rng(42);
    std::uniform_int_distribution<long> cents(-100000000, 100000000);
    std::uniform_real_distribution<float> exponent(-30.0f, 30.0f);
    std::vector<float> values;
    values.reserve(sample_size);
    for (std::size_t i = 0; i < sample_size; ++i) {
        if (i % 4 == 3) {
            values.push_back(std::pow(10.0f, exponent(rng)));
        } else {
            values.push_back(static_cast<float>(cents(rng)) / 100.0f);
        }
    }
    return values;
}

const std::vector<float>& amounts() {
    static const std::vector<float> values = sample_amounts();
    return values;
}

void BM_ToCharsShortest(benchmark::State& state) {
    std::array<char, 32> text{};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = std::to_chars(text.data(), text.data() + text.size(), amounts()[i++ % sample_size]);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToCharsShortest);

void BM_ToCharsTwoDecimals(benchmark::State& state) {
    std::array<char, 64> text{};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = std::to_chars(text.data(), text.data() + text.size(), amounts()[i++ % sample_size],
                                          std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToCharsTwoDecimals);

// The conversion every form starts from: 16 significant digits of the value
// widened to a double.
void BM_ToCharsSixteenDigits(benchmark::State& state) {
    std::array<char, 32> text{};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = std::to_chars(text.data(), text.data() + text.size(),
                                          static_cast<double>(amounts()[i++ % sample_size]),
                                          std::chars_format::scientific, 15);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToCharsSixteenDigits);

void BM_FreeFormat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(abacora::free_format(amounts()[i++ % sample_size]));
}
BENCHMARK(BM_FreeFormat);

void BM_MaskText(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(abacora::mask_text("#,###,###.##", amounts()[i++ % sample_size]));
}
BENCHMARK(BM_MaskText);

}  // namespace

BENCHMARK_MAIN();
