// ./dev installing what is missing while another package manager holds the package lock: it says
// that it waits, lets apt-get wait up to a timeout, and ends with one line if the lock stays held.
// apt-get and the tools around it are stand-ins on PATH, so nothing is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/harness.h"
#include "test_paths.h"

namespace survexa {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

void tool(const TempDir& dir, const std::string& name, const std::string& body) {
    writeFile(dir.file(name), "#!/bin/sh\n" + body + "\n");
    chmod(dir.file(name).c_str(), 0755);
}

struct LockCase {
    const char* name;
    bool released;  // the other package manager lets go within the timeout
    int exitCode;
    const char* says;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

struct DevLock : ::testing::TestWithParam<LockCase> {};

TEST_P(DevLock, WaitsForThePackageLockAndSaysSo) {
    const LockCase& c = GetParam();
    TempDir bin;
    tool(bin, "dpkg-query", "exit 1");  // nothing installed
    tool(bin, "id", "echo 0");          // root: no sudo
    tool(bin, "pgrep", "echo '4242 apt-get install foo'");
    tool(bin, "cmake", "exit 0");
    // apt-get without a lock timeout fails at once, as the real one does while the lock is held.
    tool(bin, "apt-get",
         "echo \"$*\" >> " + bin.file("apt.log") + R"sh(
case "$*" in
  *DPkg::Lock::Timeout=*) )sh" +
             (c.released ? "exit 0" : "") + R"sh( ;;
esac
echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
exit 100)sh");
    const std::string dev = std::string(SURVEXA_TEST_DIR) + "/../../dev";
    const std::string command = "PATH='" + bin.path() + "':\"$PATH\" DEV_LOCK_TIMEOUT=5 bash '" + dev + "' build >" +
                                bin.file("out") + " 2>" + bin.file("err");
    int status = std::system(command.c_str());
    const std::string out = readFile(bin.file("out")), err = readFile(bin.file("err"));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << out << err;
    EXPECT_NE(out.find("dev: another package manager is running (4242 apt-get install foo); waiting up to 5s for the "
                       "package lock"),
              std::string::npos)
        << out;
    EXPECT_NE((out + err).find(c.says), std::string::npos) << out << err;
    const std::string calls = readFile(bin.file("apt.log"));
    EXPECT_NE(calls.find("-o DPkg::Lock::Timeout=5 install"), std::string::npos) << calls;
}

INSTANTIATE_TEST_SUITE_P(
    Dev, DevLock,
    ::testing::Values(LockCase{"released", true, 0, "dev: installing"},
                      LockCase{"held", false, 1,
                               "dev: apt-get could not install build-essential cmake ninja-build ccache"}));

}  // namespace
}  // namespace survexa
