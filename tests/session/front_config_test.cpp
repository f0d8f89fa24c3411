// The front config file: its keys, the values refused by name, the warnings,
// and the permission check of the file that holds the AuthCode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "session/front_config.h"
#include "support/platform_files.h"
#include "support/scoped_workdir.h"

namespace {

// The longest value each authentication field takes.
const std::size_t kAppID = sizeof(CThostFtdcReqAuthenticateField::AppID) - 1;
const std::size_t kAuthCode = sizeof(CThostFtdcReqAuthenticateField::AuthCode) - 1;
const std::size_t kProductInfo = sizeof(CThostFtdcReqAuthenticateField::UserProductInfo) - 1;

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

TEST(FrontConfig, WithoutAuthenticationKeysNothingAuthenticates) {
    const FrontConfig c = parseFrontConfig("FrontAddress=tcp://10.0.0.1:41205\nGTCTimeCondition=GTC\n");
    EXPECT_EQ("", c.problem);
    EXPECT_FALSE(c.authenticates());
    EXPECT_FALSE(c.validityTwoAsGFD);
}

TEST(FrontConfig, RefusesAValueLongerThanItsFieldByNameOnly) {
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
        EXPECT_EQ(std::string::npos, config.problem.find(secret));
    }
    // The longest values fit.
    const FrontConfig fits =
        parseFrontConfig("AppID=" + std::string(kAppID, 'A') + "\nAuthCode=" + std::string(kAuthCode, 'K') + "\n");
    EXPECT_EQ("", fits.problem);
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
    static const struct {
        mode_t mode;
        bool warned;
    } cases[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
    ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "AppID=app\nAuthCode=code\n"));
    for (const auto& c : cases) {
        ASSERT_EQ(0, ::chmod("config/NUVFront.cfg", c.mode));
        const FrontConfig config = readFrontConfig(kFrontConfigPath);
        EXPECT_TRUE(config.present);
        EXPECT_EQ("code", config.authCode);
        EXPECT_EQ(c.warned ? 1u : 0u, config.warnings.size()) << std::oct << c.mode;
    }
    EXPECT_FALSE(readFrontConfig("config/none.cfg").present);
}

// The same through the platform's own permissions (an ACL on Windows).
TEST(FrontConfig, AFileOthersMayReadIsWarnedAbout) {
    testsupport::ScopedWorkDir dir("nuv-front-config");
    ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "AppID=app\nAuthCode=code\n"));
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

}  // namespace
