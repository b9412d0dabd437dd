// The library's bytes, written into the file in memory, leave in order with
// the program's own, each once, however many there are.

#include "terminal/screen_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace abacora {
namespace {

class ScreenOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(ends_, O_NONBLOCK), 0);
        output_ = ScreenOutput::open(ends_[1], ends_[1]);
        ASSERT_NE(output_, nullptr);
        ASSERT_TRUE(output_->capture_library());
    }
    void TearDown() override {
        output_.reset();
        close(ends_[0]);
        close(ends_[1]);
    }

    void library_writes(const std::string& bytes) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), output_->library_file()), bytes.size());
        ASSERT_EQ(std::fflush(output_->library_file()), 0);
    }

    // What has reached the output: all of it is there once send() returns.
    std::string received() {
        std::string bytes;
        char part[1024];
        for (ssize_t got; (got = read(ends_[0], part, sizeof part)) > 0;)
            bytes.append(part, static_cast<std::size_t>(got));
        return bytes;
    }

    int ends_[2] = {-1, -1};
    std::unique_ptr<ScreenOutput> output_;
};

std::string pattern(std::size_t count, char first) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + static_cast<char>(i % 23));
    return bytes;
}

TEST_F(ScreenOutputTest, LibraryBytesOfAnySizeLeaveOnceBeforeTheProgramsOwn) {
    // A short update, one of exactly a read's size and ones over several
    // reads, each after the file was emptied by the one before.
    for (const std::size_t size : {1UL, 300UL, 4096UL, 4097UL, 20000UL, 5UL}) {
        SCOPED_TRACE(size);
        const std::string library = pattern(size, static_cast<char>('a' + size % 7));
        library_writes(library);
        output_->add("|own|");
        output_->send();
        EXPECT_EQ(received(), library + "|own|");
    }
}

TEST_F(ScreenOutputTest, DroppedLibraryBytesNeverLeaveAndTheNextOnesDo) {
    output_->add("kept");
    library_writes(pattern(5000, 'A'));
    output_->drop_library_bytes();
    library_writes("next");
    output_->send();
    EXPECT_EQ(received(), "keptnext");
}

}  // namespace
}  // namespace abacora
