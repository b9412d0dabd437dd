#pragma once
// Root may write any file and any directory, so a test of what the system
// refuses an ordinary user cannot see the refusal as root. Such a test run
// as root runs itself again as the user "nobody", in a child process, and
// takes the child's result as its own.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace abacora::testing {

inline constexpr uid_t nobody = 65534;
// The child's status when it cannot run the test binary as nobody (a build
// in a directory that only root may enter).
inline constexpr int cannot_run_as_nobody = 77;

// True when this process is root and the test has been run again as nobody
// (a member of `groups` besides its own): the caller then returns at once.
// The child's failures show in its own output, and this test fails with it.
inline bool ran_again_as_nobody(const std::vector<gid_t>& groups = {}) {
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const pid_t child = ::fork();
    if (child == 0) {
        // The test's own directory is root's; nobody starts from the
        // directory that every user may use.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 ||
            ::chdir(std::filesystem::temp_directory_path().c_str()) != 0)
            ::_exit(cannot_run_as_nobody);
        ::execl("/proc/self/exe", "as-nobody", filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(cannot_run_as_nobody);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_run_as_nobody) {
        [] { GTEST_SKIP() << "this test binary cannot be run as nobody here"; }();
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed as nobody";
    return true;
}

}  // namespace abacora::testing
