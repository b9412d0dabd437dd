// Writes the table of code page 437's Unicode characters as a C++ source
// file, taken from the C library's own converter at build time, so that the
// program carries the table instead of loading a converter as it starts.
//   code_page_437_table OUTPUT

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int codes = 256;

// The characters as the C library converts them: controls for 0 to 31 and
// 127, which the program does not show as such (see code_page.cpp).
bool fill(std::array<std::uint32_t, codes>& table) {
    const iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    for (int code = 0; code < codes; ++code) {
        char byte = static_cast<char>(code);
        unsigned char out[4] = {};
        char* in_at = &byte;
        std::size_t in_left = 1;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t out_left = sizeof out;
        if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            out_left != 0) {
            iconv_close(converter);
            return false;
        }
        table[code] = out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
    }
    iconv_close(converter);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::array<std::uint32_t, codes> table{};
    if (argc != 2 || !fill(table)) {
        std::fprintf(stderr, "code_page_437_table: the C library cannot convert code page 437\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) return 1;
    std::fprintf(out, "// Made at build time by console/tables/code_page_437_table.cpp.\n");
    std::fprintf(out, "#include \"console/code_page.h\"\n\nnamespace abacora {\n\n");
    std::fprintf(out, "const std::array<char32_t, 256> code_page_437_as_converted{{\n");
    for (int code = 0; code < codes; ++code)
        std::fprintf(out, "    U'\\x%04X',%s", static_cast<unsigned>(table[code]), code % 8 == 7 ? "\n" : "");
    std::fprintf(out, "}};\n\n}  // namespace abacora\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
