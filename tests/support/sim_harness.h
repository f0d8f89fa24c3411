// Drives our trader API against a fresh simulated front per test: a manual
// clock for the whole process, a unique front address per test, and a client
// wrapper that logs in, confirms, sends orders and waits for their notices.
#ifndef NUVTRADE_TESTS_SUPPORT_SIM_HARNESS_H
#define NUVTRADE_TESTS_SUPPORT_SIM_HARNESS_H

#include "ThostFtdcTraderApi.h"
#include "support/platform_files.h"
#include "support/recording_spi.h"
#include "simfront/accounts_file.h"
#include "wire/clock.h"
#include "simfront/embedded_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace simtest {

// Monday 2025-01-06 09:30:00 in China: a trading day, in the day session.
inline int64_t startOfTests() { return wire::chinaTimeMs(2025, 1, 6, 9, 30, 0); }

// The one manual clock of the test process: every client and front of a
// test runs on it.
inline const std::shared_ptr<wire::ManualClock>& sharedTestClock() {
    static std::shared_ptr<wire::ManualClock> clock = std::make_shared<wire::ManualClock>(startOfTests());
    return clock;
}

inline wire::ManualClock& testClock() { return *sharedTestClock(); }

// A client for the tests' own sessions. The client's tests make it on the
// test clock; tests that reach the client only as a host does (through the
// shared library, whose clients run on the system clock) make it the same way.
CThostFtdcTraderApi* newTestClient(const std::string& flowPath);

// The clock moved to the start of the next whole second.
inline void advanceToNextSecond() {
    int64_t now = testClock().nowMs();
    testClock().advance((now / 1000 + 1) * 1000 - now);
}

inline std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/' || c == '&' || c == '?' || c == '=') c = '_';
    return name;
}

// An address of its own for the running test: a front no other test shares.
inline std::string testAddress(const std::string& settings = "") {
    return "sim://?name=" + testName() + (settings.empty() ? "" : "&" + settings);
}

// A fresh folder for flow files, a new one on every call.
inline std::string freshFolder(const std::string& tag = "") {
    static int serial = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("nuvsim-" + std::to_string(getpid()) + "-" + testName() + tag + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string() + "/";
}

// The demo password of an investor, read from the bundled accounts file.
inline std::string passwordOf(const std::string& investor) {
    for (const auto& seed : simfront::parseAccounts(simfront::kBundledAccountsToml).investors)
        if (seed.id == investor) return seed.password;
    return "";
}

// The demo client authentication of an investor (both empty when it needs
// none), read from the bundled accounts file.
struct AuthData {
    std::string appId;
    std::string authCode;
};

inline AuthData authOf(const std::string& investor) {
    for (const auto& seed : simfront::parseAccounts(simfront::kBundledAccountsToml).investors)
        if (seed.id == investor) return {seed.appId, seed.authCode};
    return {};
}

// config/NUVFront.cfg below the working directory with the client
// authentication given (and any further lines), readable by its owner only.
inline void writeFrontConfig(const AuthData& auth, const std::string& more = "") {
    const std::string path = "config/NUVFront.cfg";
    std::ofstream(path) << "AppID=" << auth.appId << "\nAuthCode=" << auth.authCode << "\nUserProductInfo=nuvtest\n"
                        << more;
    testsupport::letOthersRead(path, false);
}

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// The authentication request of a bundled investor, as a client sends it.
inline CThostFtdcReqAuthenticateField demoAuthentication(const std::string& investor) {
    CThostFtdcReqAuthenticateField req = {};
    const AuthData auth = authOf(investor);
    put(req.BrokerID, "9999");
    put(req.UserID, investor);
    put(req.AppID, auth.appId);
    put(req.AuthCode, auth.authCode);
    return req;
}

inline CThostFtdcInputOrderField limitOrder(const std::string& instrument, char direction, char offset, double price,
                                            int volume, const std::string& orderRef) {
    CThostFtdcInputOrderField o = {};
    put(o.BrokerID, "9999");
    put(o.InstrumentID, instrument);
    put(o.OrderRef, orderRef);
    o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    o.Direction = direction;
    o.CombOffsetFlag[0] = offset;
    o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    o.LimitPrice = price;
    o.VolumeTotalOriginal = volume;
    o.TimeCondition = THOST_FTDC_TC_GFD;
    o.VolumeCondition = THOST_FTDC_VC_AV;
    o.MinVolume = 1;
    o.ContingentCondition = THOST_FTDC_CC_Immediately;
    o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    return o;
}

class Client {
public:
    explicit Client(const std::string& address, const std::string& flowPath = "",
                    THOST_TE_RESUME_TYPE mode = THOST_TERT_RESTART, bool waitConnected = true) {
        api = newTestClient(flowPath.empty() ? freshFolder() : flowPath);
        api->RegisterSpi(&spi);
        api->SubscribePrivateTopic(mode);
        api->SubscribePublicTopic(THOST_TERT_QUICK);
        std::string front = address;
        api->RegisterFront(front.data());
        api->Init();
        if (waitConnected) {
            EXPECT_TRUE(spi.waitCount("OnFrontConnected", 1));
        }
    }
    ~Client() { release(); }

    void release() {
        if (api) api->Release();
        api = nullptr;
    }

    // Sends ReqAuthenticate and waits for its answer.
    int authenticate(const std::string& user, const AuthData& auth, const std::string& broker = "9999") {
        CThostFtdcReqAuthenticateField req = {};
        put(req.BrokerID, broker);
        put(req.UserID, user);
        put(req.AppID, auth.appId);
        put(req.AuthCode, auth.authCode);
        put(req.UserProductInfo, "nuvtest");
        size_t before = spi.count("OnRspAuthenticate");
        int result = api->ReqAuthenticate(&req, ++requestId);
        if (result == 0) {
            EXPECT_TRUE(spi.waitCount("OnRspAuthenticate", before + 1));
        }
        return result;
    }

    // Authenticates first with the investor's demo data where it has some.
    int login(const std::string& user, const std::string& password, const std::string& broker = "9999") {
        AuthData auth = authOf(user);
        if (!auth.appId.empty()) {
            int result = authenticate(user, auth, broker);
            if (result != 0) return result;
        }
        return loginOnly(user, password, broker);
    }

    int loginOnly(const std::string& user, const std::string& password, const std::string& broker = "9999") {
        CThostFtdcReqUserLoginField req = {};
        put(req.BrokerID, broker);
        put(req.UserID, user);
        put(req.Password, password);
        size_t before = spi.count("OnRspUserLogin");
        int result = api->ReqUserLogin(&req, ++requestId);
        if (result == 0) {
            EXPECT_TRUE(spi.waitCount("OnRspUserLogin", before + 1));
        }
        return result;
    }

    // Logs in with the investor's demo password and confirms the statement.
    void open(const std::string& user) {
        investor = user;
        ASSERT_EQ(login(user, passwordOf(user)), 0);
        ASSERT_EQ(spi.calls("OnRspUserLogin").back().info.ErrorID, 0);
        confirm();
    }

    void confirm() {
        CThostFtdcSettlementInfoConfirmField req = {};
        put(req.BrokerID, "9999");
        put(req.InvestorID, investor);
        int id = ++requestId;
        ASSERT_EQ(api->ReqSettlementInfoConfirm(&req, id), 0);
        waitAnswer("OnRspSettlementInfoConfirm", id);
    }

    // Returns once every notice the front sent before now has been delivered:
    // the confirmation answers in order, after what came before it.
    void barrier() { confirm(); }

    void waitAnswer(const std::string& name, int id) {
        EXPECT_TRUE(spi.waitUntil([&](const std::vector<Call>& calls) {
            for (const Call& c : calls)
                if (c.name == name && c.requestId == id && c.isLast) return true;
            return false;
        })) << name
            << " " << id;
    }

    int insert(CThostFtdcInputOrderField order) {
        put(order.InvestorID, investor);
        put(order.UserID, investor);
        return api->ReqOrderInsert(&order, ++requestId);
    }

    int action(CThostFtdcInputOrderActionField action) {
        put(action.BrokerID, "9999");
        put(action.InvestorID, investor);
        put(action.UserID, investor);
        return api->ReqOrderAction(&action, ++requestId);
    }

    // Positions (or the account) once the query's last answer is in.
    std::vector<CThostFtdcInvestorPositionField> positions(const std::string& instrument = "") {
        CThostFtdcQryInvestorPositionField q = {};
        put(q.BrokerID, "9999");
        put(q.InvestorID, investor);
        put(q.InstrumentID, instrument);
        spi.clear();
        int id = nextQueryId();
        EXPECT_EQ(api->ReqQryInvestorPosition(&q, id), 0);
        waitAnswer("OnRspQryInvestorPosition", id);
        return spi.records<CThostFtdcInvestorPositionField>("OnRspQryInvestorPosition");
    }

    CThostFtdcTradingAccountField account() {
        CThostFtdcQryTradingAccountField q = {};
        put(q.BrokerID, "9999");
        put(q.InvestorID, investor);
        spi.clear();
        int id = nextQueryId();
        EXPECT_EQ(api->ReqQryTradingAccount(&q, id), 0);
        waitAnswer("OnRspQryTradingAccount", id);
        auto records = spi.records<CThostFtdcTradingAccountField>("OnRspQryTradingAccount");
        return records.empty() ? CThostFtdcTradingAccountField{} : records.back();
    }

    // A query number after moving the clock on, so the one-per-second limit
    // never refuses the tests' queries.
    int nextQueryId() {
        advanceToNextSecond();
        return ++requestId;
    }

    RecordingSpi spi;
    CThostFtdcTraderApi* api = nullptr;
    std::string investor;
    int requestId = 0;
};

}  // namespace simtest

#endif
