// The front config file: its keys, the values refused by name, the warnings,
// and the permission check of the file that holds the AuthCode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "session/front_config.h"
#include "support/platform_files.h"
#include "support/scoped_workdir.h"

namespace {

namespace fs = std::filesystem;

// The longest value each authentication field takes.
const std::size_t kAppID = sizeof(CThostFtdcReqAuthenticateField::AppID) - 1;
// One byte of each field is left for the terminating zero, hence the minus one.
const std::size_t kAuthCode = sizeof(CThostFtdcReqAuthenticateField::AuthCode) - 1;
const std::size_t kProductInfo = sizeof(CThostFtdcReqAuthenticateField::UserProductInfo) - 1;

// Mixes the forms a line may take: a CRLF ending, blanks before the key and around the equals
// sign, an empty line and a comment. AuthCode and UserProductInfo are filled to their exact
// limits, so a limit one byte too strict would show here as a problem.
TEST(FrontConfig, ReadsEveryKeyWithBlanksAndCommentsAround) {
    const FrontConfig c = parseFrontConfig(
        "# broker's pair\r\n"
        "  AppID = client_app_1.0 \r\n"
        "\n"
        "AuthCode=" +
        std::string(kAuthCode, 'K') +
        "\n"
        "UserProductInfo=" +
        std::string(kProductInfo, 'P') +
        "\n"
        "FrontAddress=tcp://10.0.0.1:41205\n"
        "FrontAddress = tcp://10.0.0.2:41205\n"
        "FlowPath=flow/\n"
        "GTCTimeCondition=GFD\n");
    EXPECT_TRUE(c.present);
    EXPECT_EQ("", c.problem);
    EXPECT_TRUE(c.warnings.empty());
    EXPECT_TRUE(c.authenticates());
    EXPECT_EQ("client_app_1.0", c.appID);
    EXPECT_EQ(std::string(kAuthCode, 'K'), c.authCode);
    EXPECT_EQ(std::string(kProductInfo, 'P'), c.userProductInfo);
    EXPECT_EQ((std::vector<std::string>{"tcp://10.0.0.1:41205", "tcp://10.0.0.2:41205"}), c.frontAddresses);
    EXPECT_EQ("flow/", c.flowPath);
    EXPECT_TRUE(c.validityTwoAsGFD);
}

// Fronts and the time condition can be configured alone: lacking both AppID and AuthCode is no
// problem, it just means that no authentication is sent.
TEST(FrontConfig, WithoutAuthenticationKeysNothingAuthenticates) {
    const FrontConfig c = parseFrontConfig("FrontAddress=tcp://10.0.0.1:41205\nGTCTimeCondition=GTC\n");
    EXPECT_EQ("", c.problem);
    EXPECT_FALSE(c.authenticates());
    EXPECT_FALSE(c.validityTwoAsGFD);
}

TEST(FrontConfig, RefusesAValueLongerThanItsFieldByNameOnly) {
    // One byte over the limit, and made of one repeated letter so that it can be searched for in
    // the problem text.
    const std::string secret(kAuthCode + 1, 'S');
    static const struct {
        std::string text, problem;
    } cases[] = {
        {"AppID=" + std::string(kAppID + 1, 'A') + "\nAuthCode=x\n",
         "line 1: AppID is longer than " + std::to_string(kAppID) + " bytes"},
        {"AppID=app\nAuthCode=" + secret + "\n",
         "line 2: AuthCode is longer than " + std::to_string(kAuthCode) + " bytes"},
        {"UserProductInfo=" + std::string(kProductInfo + 1, 'P') + "\n",
         "line 1: UserProductInfo is longer than " + std::to_string(kProductInfo) + " bytes"},
        {"FrontAddress=tcp://" + std::string(250, 'h') + ":1\n", "line 1: FrontAddress is longer than 255 bytes"},
        {"GTCTimeCondition=IOC\n", "line 1: GTCTimeCondition must be GTC or GFD"},
        {"AppID=app\n", "AppID is given without AuthCode"},
        {"AuthCode=code\n", "AuthCode is given without AppID"},
    };
    for (const auto& c : cases) {
        const FrontConfig config = parseFrontConfig(c.text);
        EXPECT_EQ(c.problem, config.problem) << c.text;
        // The problem is meant for the log, so it names the key and the limit but must not repeat
        // the AuthCode.
        EXPECT_EQ(std::string::npos, config.problem.find(secret));
    }
    // The longest values fit.
    const FrontConfig fits =
        parseFrontConfig("AppID=" + std::string(kAppID, 'A') + "\nAuthCode=" + std::string(kAuthCode, 'K') + "\n");
    EXPECT_EQ("", fits.problem);
}

TEST(FrontConfig, AuthTimeoutIsWholeMillisecondsWithinItsRange) {
    // An empty text gives the default of ten seconds.
    EXPECT_EQ(10000, parseFrontConfig("").authTimeoutMs);
    // Both ends of the range are taken and their outer neighbours, 0 and 600001, are refused.
    // "10s" shows that digits followed by other text are not cut short to 10, and 99999999999 does
    // not fit a 32-bit int, so it must be refused rather than wrapped into the range.
    static const struct {
        const char* value;
        int timeoutMs;  // 0: refused
    } cases[] = {{"1", 1},  {"250", 250}, {"600000", 600000}, {"0", 0}, {"600001", 0},
                 {"-5", 0}, {"10s", 0},   {"abc", 0},         {"", 0},  {"99999999999", 0}};
    for (const auto& c : cases) {
        const FrontConfig config = parseFrontConfig(std::string("AuthTimeoutMs=") + c.value + "\n");
        // A refused value is a problem that names the range. That holds for an empty value too,
        // which does not fall back to the default.
        if (c.timeoutMs > 0) {
            EXPECT_EQ("", config.problem) << c.value;
            EXPECT_EQ(c.timeoutMs, config.authTimeoutMs) << c.value;
        } else {
            EXPECT_EQ("line 1: AuthTimeoutMs must be a whole number of milliseconds from 1 to 600000", config.problem)
                << c.value;
        }
    }
}

TEST(FrontConfig, AnUnknownKeyOrALineWithoutEqualsIsAWarningWithItsLineNumber) {
    const FrontConfig c = parseFrontConfig("AppID=app\nAuthCod=code\nAuthCode=code\njust text\n");
    EXPECT_EQ("", c.problem);
    EXPECT_EQ((std::vector<std::string>{"line 2: unknown key AuthCod, ignored", "line 4: no '=', ignored"}),
              c.warnings);
    EXPECT_EQ("code", c.authCode);
}

TEST(FrontConfig, AFileTheGroupOrOthersMayReadIsWarnedAbout) {
    if (!testsupport::kFilesHaveModeBits) GTEST_SKIP() << "no mode bits here: AFileOthersMayReadIsWarnedAbout";
    testsupport::ScopedWorkDir dir("nuv-front-config");
    // Read permission for the group (0640) or for others (0604) is enough for the warning. Modes
    // that leave reading to the owner, 0600 and 0400, give none.
    static const struct {
        mode_t mode;
        bool warned;
    } cases[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
    ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "AppID=app\nAuthCode=code\n"));
    for (const auto& c : cases) {
        ASSERT_EQ(0, ::chmod("config/NUVFront.cfg", c.mode));
        // Read again after each change of mode. The warning does not stop the file from being
        // used, so the AuthCode is there in each case.
        const FrontConfig config = readFrontConfig(kFrontConfigPath);
        EXPECT_TRUE(config.present);
        EXPECT_EQ("code", config.authCode);
        EXPECT_EQ(c.warned ? 1u : 0u, config.warnings.size()) << std::oct << c.mode;
    }
    // A missing file is reported through present, not as a problem.
    EXPECT_FALSE(readFrontConfig("config/none.cfg").present);
}

// Only the AuthCode makes a readable file worth a warning.
TEST(FrontConfig, AReadableFileWithoutAnAuthCodeIsNotWarnedAbout) {
    testsupport::ScopedWorkDir dir("nuv-front-config");
    ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "FrontAddress=tcp://10.0.0.1:1\n"));
    // Sets the permissions the platform's own way. Where they do not hold, the test could prove
    // nothing and is skipped.
    if (!testsupport::letOthersRead("config/NUVFront.cfg", true))
        GTEST_SKIP() << "this system does not keep the permissions asked for";
    const FrontConfig config = readFrontConfig(kFrontConfigPath);
    EXPECT_EQ("", config.problem);
    EXPECT_EQ(std::vector<std::string>{}, config.warnings);
    EXPECT_EQ(std::vector<std::string>{"tcp://10.0.0.1:1"}, config.frontAddresses);
}

// A byte order mark before the first key, as Windows editors write it, is not
// part of that key; elsewhere the bytes are kept as they are.
TEST(FrontConfig, AByteOrderMarkAtTheStartIsSkipped) {
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow: the A of AppID would become part of \xBF.
    const FrontConfig marked = parseFrontConfig(
        "\xEF\xBB\xBF"
        "AppID=app\nAuthCode=code\n");
    EXPECT_EQ("", marked.problem);
    EXPECT_EQ(std::vector<std::string>{}, marked.warnings);
    EXPECT_EQ("app", marked.appID);
    // The same three bytes inside a value belong to the value. Here the split keeps the c of code
    // out of the escape.
    const FrontConfig inside = parseFrontConfig(
        "AppID=app\nAuthCode=\xEF\xBB\xBF"
        "code\n");
    EXPECT_EQ(
        "\xEF\xBB\xBF"
        "code",
        inside.authCode);
}

// The same through the platform's own permissions (an ACL on Windows).
TEST(FrontConfig, AFileOthersMayReadIsWarnedAbout) {
    testsupport::ScopedWorkDir dir("nuv-front-config");
    ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "AppID=app\nAuthCode=code\n"));
    // The last round takes the permission back on the same file: the warning must go away again,
    // as it follows the permissions found at each reading.
    for (const bool othersMayRead : {false, true, false}) {
        if (!testsupport::letOthersRead("config/NUVFront.cfg", othersMayRead))
            GTEST_SKIP() << "this system does not keep the permissions asked for (Wine keeps no ACL)";
        const FrontConfig config = readFrontConfig(kFrontConfigPath);
        EXPECT_EQ("code", config.authCode);
        const std::vector<std::string> expected =
            othersMayRead ? std::vector<std::string>{testsupport::othersMayReadWarning()} : std::vector<std::string>{};
        EXPECT_EQ(expected, config.warnings) << othersMayRead;
    }
}

// What stands at the path is looked at before anything is opened: none of
// these stalls the reader (a FIFO would wait for a writer, /dev/zero never
// ends) or is taken for a missing file.
TEST(FrontConfig, AFileThatCannotBeReadIsRefusedWithItsReason) {
    testsupport::ScopedWorkDir dir("nuv-front-config");
    // Each case puts its object at the config path, relative to the scoped working directory. The
    // two links that lead nowhere fail differently: one has no target, while the other names
    // itself and ends in the system's error for too many links.
    static const struct {
        const char* name;
        void (*place)();
        const char* problem;
    } cases[] = {
        {"a FIFO", [] { ASSERT_EQ(0, ::mkfifo(kFrontConfigPath, 0600)); }, "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", kFrontConfigPath); },
         "it is a character device, not a regular file"},
        {"a folder", [] { fs::create_directory(kFrontConfigPath); }, "it is a directory, not a regular file"},
        {"a link to nothing", [] { fs::create_symlink("gone.cfg", kFrontConfigPath); },
         "it is a symbolic link to nothing there"},
        {"a link to itself", [] { fs::create_symlink("NUVFront.cfg", kFrontConfigPath); },
         "it cannot be looked at: Too many levels of symbolic links"},
        {"one byte over 64 KiB", [] { ASSERT_TRUE(testsupport::writeFile(kFrontConfigPath, std::string(65537, '#'))); },
         "it is larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the case before left, a folder included. A symbolic link is removed
        // itself and not followed, so /dev/zero is left alone.
        fs::remove_all(kFrontConfigPath);
        c.place();
        const FrontConfig config = readFrontConfig(kFrontConfigPath);
        // present together with a problem is what tells an unusable file from a missing one, which
        // has present false.
        EXPECT_TRUE(config.present);
        EXPECT_EQ(c.problem, config.problem);
        EXPECT_FALSE(config.authenticates());
    }
    // 64 KiB is read, and a missing file or folder is no file at all.
    fs::remove_all(kFrontConfigPath);
    // The two key lines take 10 + 14 = 24 bytes, so 65536 - 24 comment signs bring the file to
    // exactly the limit. One byte more is the refused case above.
    ASSERT_TRUE(testsupport::writeFile(kFrontConfigPath, "AppID=app\nAuthCode=code\n" + std::string(65536 - 24, '#')));
    ::chmod(kFrontConfigPath, 0600);
    // Checks the sum above: with a wrong count the test would miss the limit it is about.
    EXPECT_EQ(65536u, fs::file_size(kFrontConfigPath));
    const FrontConfig full = readFrontConfig(kFrontConfigPath);
    EXPECT_EQ("", full.problem);
    EXPECT_EQ("code", full.authCode);
    EXPECT_FALSE(readFrontConfig("config/none.cfg").present);
    // Here even the folder is missing, which counts as no file just the same.
    EXPECT_FALSE(readFrontConfig("noconfig/NUVFront.cfg").present);
}

// The problem readFrontConfig gives for the file, read by a user who may not
// read it. Root reads a file of any mode, so as root the reading is done by a
// child process that has become the unprivileged user 65534.
std::string problemForAnotherUser(const char* path) {
    // An ordinary user is already barred by the file's mode, so no child process is needed.
    if (::geteuid() != 0) return readFrontConfig(path).problem;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    // The change of user is made in a child because it cannot be undone: the test process has to
    // stay root for the tests after this one. The child leaves through _exit, which runs no
    // destructors, so it does not clean up the working directory the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Sent back if the change of user fails, so that the test fails with this reason instead
        // of comparing what root could read.
        std::string problem = "could not become user 65534";
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) problem = readFrontConfig(path).problem;
        const ssize_t written = ::write(pipeEnds[1], problem.data(), problem.size());
        ::_exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string problem;
    char chunk[256];
    // Reads until the end of the pipe, which comes when no write end is open any more. That is why
    // the parent closes its own before this loop; otherwise the read would wait forever.
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) problem.append(chunk, got);
    ::close(pipeEnds[0]);
    // Waiting for the child keeps it from staying behind as a zombie. Its status is not looked at,
    // as the text from the pipe decides the test.
    int status = 0;
    ::waitpid(child, &status, 0);
    return problem;
}

TEST(FrontConfig, AFileItsReaderMayNotReadIsRefusedNotTakenAsAbsent) {
    testsupport::ScopedWorkDir dir("nuv-front-config");
    // The folders may be passed through by anyone: only the file's mode bars.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir.path() / "config", fs::perms(0755));
    ASSERT_TRUE(testsupport::writeFile(kFrontConfigPath, "AppID=app\nAuthCode=code\n"));
    // Mode 0000 bars the owner as well, so the test also works when it is run by an ordinary user
    // who owns the file.
    ASSERT_EQ(0, ::chmod(kFrontConfigPath, 0000));
    // The reason has to come back as a problem: taken as absent, the file's settings would be
    // dropped without a word.
    EXPECT_EQ("it cannot be opened: Permission denied", problemForAnotherUser(kFrontConfigPath));
}

TEST(FrontConfig, AKeyGivenTwiceIsAWarningAndTheLaterValueIsUsed) {
    const FrontConfig c = parseFrontConfig(
        "AppID=first\nAuthCode=code\nFrontAddress=tcp://10.0.0.1:1\nFrontAddress=tcp://10.0.0.2:1\nAppID=second\n"
        "GTCTimeCondition=GFD\nGTCTimeCondition=GTC\n");
    EXPECT_EQ("", c.problem);
    EXPECT_EQ("second", c.appID);
    EXPECT_FALSE(c.validityTwoAsGFD);
    EXPECT_EQ(2u, c.frontAddresses.size()) << "FrontAddress is given once per front";
    EXPECT_EQ((std::vector<std::string>{"line 5: AppID is given again (first on line 1); this later value is used",
                                        "line 7: GTCTimeCondition is given again (first on line 6); this later value "
                                        "is used"}),
              c.warnings);
}

}  // namespace
