// The C interface: what it refuses, how texts travel both ways, and that it
// forwards to the facade.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/CallbackWrapper.h"
#include "nuvtrade/nuvtrade.h"
#include "orders/command_lines.h"
#include "support/scripted_front.h"

namespace {

// What the C host received; the context pointer given to init leads here.
struct CHost {
    // One callback as it arrived. All three kinds share this shape, so a test can check the order
    // across messages, events and logs in a single list.
    struct Call {
        char kind;  // 'm' message, 'e' event, 'l' log
        int32_t code;
        std::string text;
        bool terminated;  // the byte after the text is NUL
    };
    // Guards calls, because callbacks may come from a thread other than the test's.
    std::mutex mutex;
    std::vector<Call> calls;

    // The text is copied by its length, so a NUL inside it would survive. Reading text[length]
    // looks one byte past the counted text, which relies on the interface always putting a
    // terminator there, even after an empty text.
    void add(char kind, int32_t code, const char* text, size_t length) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back({kind, code, std::string(text, length), text[length] == '\0'});
    }
    // Returns a copy, so a test can walk the calls without holding the lock while more arrive.
    std::vector<Call> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

// A message carries no number, so its code is recorded as 0.
void onMessage(void* context, const char* text, size_t length) {
    static_cast<CHost*>(context)->add('m', 0, text, length);
}
void onEvent(void* context, int32_t code, const char* text, size_t length) {
    static_cast<CHost*>(context)->add('e', code, text, length);
}
// The log level is kept in the code field.
void onLog(void* context, int32_t level, const char* text, size_t length) {
    static_cast<CHost*>(context)->add('l', level, text, length);
}

// The lengths 6, 4 and 4 are counted by hand for these literals and must change with them; only
// the password is measured. The adapter may be null, which the null handle test uses.
int32_t initWith(nuvtrade_adapter* adapter, const nuvtrade_host* host, const char* password = "secret-pw") {
    return nuvtrade_init(adapter, host, "sim://", 6, "9999", 4, "8001", 4, password, std::strlen(password));
}

// Each test begins with an adapter that is initialised but not started, whose callbacks land in
// received. Tests that need a session call startAndLogin themselves.
class CInterface : public ::testing::Test {
protected:
    void SetUp() override {
        adapter = nuvtrade_create(500);
        ASSERT_NE(nullptr, adapter);
        // Looked up only after the adapter is made, and not owned here: TearDown makes the fronts
        // go.
        front = ScriptedFront::last();
        // This struct ends with SetUp while later callbacks are still expected through it, so the
        // tests also require init to keep its own copy of the pointers.
        const nuvtrade_host host{&received, onMessage, onEvent, onLog};
        ASSERT_EQ(0, initWith(adapter, &host));
    }
    // The adapter goes before the fronts are forgotten. The received member outlives both, so a
    // callback during the destroy still has a valid context.
    void TearDown() override {
        nuvtrade_destroy(adapter);
        ScriptedFront::forgetAll();
    }
    // The order matters: start, connection, login request, then its answer. The length 14 is that
    // of "8001,secret-pw": 4 + 1 + 9.
    void startAndLogin() {
        ASSERT_EQ(0, nuvtrade_start(adapter));
        front->connect();
        ASSERT_EQ(NUVTRADE_CALL_SENT,
                  nuvtrade_req_miscellaneous(adapter, NUVTRADE_REQUEST_LOGIN, "8001,secret-pw", 14));
        // The zeroed info has ErrorID 0, which means the login succeeded.
        front->deliver([](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            CThostFtdcRspInfoField info{};
            spi.OnRspUserLogin(&answer, &info, 1, true);
        });
        front->waitIdle();
    }

    CHost received;
    nuvtrade_adapter* adapter = nullptr;
    ScriptedFront* front = nullptr;
};

// The managed facade refuses a native library of another interface version, so
// the version it expects must move with the header's. (That the installed
// library reports its installed header's version is checked by the consumer
// host built against an install.)
TEST(CInterfaceVersion, TheManagedFacadeExpectsTheHeadersVersion) {
    std::ifstream file(NUVTRADE_SOURCE_DIR "/bindings/dotnet/NUVTradeInterface/NativeMethods.cs");
    ASSERT_TRUE(file) << "the managed facade's native methods are not where this test looks";
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    // "AbiVersion = N;" (std::regex is left out: g++ 12 warns inside it under ASan).
    const std::size_t name = source.find("AbiVersion");
    ASSERT_NE(std::string::npos, name);
    // Takes the first run of digits after the first mention of the name: "AbiVersion = 12;" gives
    // "12". A mention or a digit placed earlier in that source would be picked up instead.
    const std::size_t digits = source.find_first_of("0123456789", name);
    ASSERT_NE(std::string::npos, digits);
    const std::string version = source.substr(digits, source.find_first_not_of("0123456789", digits) - digits);
    EXPECT_EQ(std::to_string(NUVTRADE_ABI_VERSION), version);
}

TEST(CInterfaceNullHandle, EveryOperationRefusesIt) {
    const nuvtrade_host host{nullptr, nullptr, nullptr, nullptr};
    // A sentinel: still 7 at the end, it shows that neither call given its address wrote to it.
    int32_t id = 7;
    const int32_t results[] = {
        initWith(nullptr, &host),
        nuvtrade_start(nullptr),
        nuvtrade_stop(nullptr),
        nuvtrade_place_order(nullptr, "x", 1, &id),
        nuvtrade_cancel_order(nullptr, "x", 1),
        nuvtrade_modify_order(nullptr, "x", 1),
        nuvtrade_req_miscellaneous(nullptr, NUVTRADE_REQUEST_INSTRUMENTS, "", 0),
        nuvtrade_current_order_id(nullptr, &id),
    };
    for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(NUVTRADE_E_NULL_HANDLE, results[i]) << "call " << i;
    EXPECT_EQ(7, id);
    // There is no result to check; the test passes this point by not crashing.
    nuvtrade_destroy(nullptr);
}

// Logged in first, so that a request wrongly let through could reach the front and show up in its
// calls. Each init row nulls just one text or the host, so the refusal can only come from that
// argument.
TEST_F(CInterface, NullTextsAreRefusedAndNothingIsSent) {
    startAndLogin();
    const auto before = front->calls();
    const nuvtrade_host host{&received, onMessage, onEvent, onLog};
    int32_t id = 0;
    const int32_t results[] = {
        nuvtrade_init(adapter, nullptr, "sim://", 6, "9999", 4, "8001", 4, "pw", 2),
        nuvtrade_init(adapter, &host, nullptr, 0, "9999", 4, "8001", 4, "pw", 2),
        nuvtrade_init(adapter, &host, "sim://", 6, nullptr, 0, "8001", 4, "pw", 2),
        nuvtrade_init(adapter, &host, "sim://", 6, "9999", 4, nullptr, 0, "pw", 2),
        nuvtrade_init(adapter, &host, "sim://", 6, "9999", 4, "8001", 4, nullptr, 0),
        nuvtrade_place_order(adapter, nullptr, 0, &id),
        nuvtrade_cancel_order(adapter, nullptr, 0),
        nuvtrade_modify_order(adapter, nullptr, 0),
        nuvtrade_req_miscellaneous(adapter, NUVTRADE_REQUEST_INSTRUMENTS, nullptr, 0),
        nuvtrade_current_order_id(adapter, nullptr),
    };
    for (std::size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(NUVTRADE_E_NULL_ARGUMENT, results[i]) << "call " << i;
    EXPECT_EQ(before, front->calls());
}

TEST_F(CInterface, HostTextsArriveAsUtf8WithTheirLengthAndContext) {
    // The ten GBK bytes after \x01 must come out as five characters of UTF-8, with the ASCII
    // fields before them unchanged. Driving the callback object directly needs no session.
    gCallbackObj.sendString(0, "ORDER001@G1@@@20000@@@@\x01\xBA\xCF\xD4\xBC\xB2\xBB\xB4\xE6\xD4\xDA");  // GBK
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_CONNECTED, "");
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "line");
    const auto calls = received.snapshot();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ('m', calls[0].kind);
    EXPECT_EQ("ORDER001@G1@@@20000@@@@\x01合约不存在", calls[0].text);
    EXPECT_EQ('e', calls[1].kind);
    EXPECT_EQ(NUVTRADE_EVENT_CONNECTED, calls[1].code);
    EXPECT_EQ("", calls[1].text);
    EXPECT_EQ('l', calls[2].kind);
    EXPECT_EQ(NUVTRADE_LOG_LEVEL, calls[2].code);
    for (const auto& call : calls) EXPECT_TRUE(call.terminated) << call.text;
}

TEST_F(CInterface, RequestTextsAreReadToTheirLengthNotToANul) {
    startAndLogin();
    const std::string login = "8001,pw2-and-more";
    // Length 8 covers just "8001,pw2". The byte after it is '-', not NUL, so reading to the
    // terminator would make the password "pw2-and-more".
    ASSERT_EQ(NUVTRADE_CALL_SENT, nuvtrade_req_miscellaneous(adapter, NUVTRADE_REQUEST_LOGIN, login.c_str(), 8));
    const auto logins = front->logins();
    // The first login is the one startAndLogin made.
    ASSERT_EQ(2u, logins.size());
    EXPECT_STREQ("pw2", logins.back().record.Password);
}

TEST_F(CInterface, OperationsReachTheFacade) {
    int32_t id = -1;
    ASSERT_EQ(0, nuvtrade_current_order_id(adapter, &id));
    // Before any order, the current id is the one given to nuvtrade_create.
    EXPECT_EQ(500, id);
    startAndLogin();
    mapCopperContract();
    const std::string order = newOrder("G123");
    ASSERT_EQ(NUVTRADE_CALL_SENT, nuvtrade_place_order(adapter, order.c_str(), order.size(), &id));
    // The id comes from the digits of the order's own name, G123, not from the 500 the adapter
    // began with.
    EXPECT_EQ(123, id);
    const std::string cancel = cancelCommand("G123");
    EXPECT_EQ(0, nuvtrade_cancel_order(adapter, cancel.c_str(), cancel.size()));
    const std::string modify = modifyCommand("G123");
    EXPECT_EQ(0, nuvtrade_modify_order(adapter, modify.c_str(), modify.size()));
    EXPECT_EQ(1, front->requestCount("ReqOrderInsert"));
    // The cancel and the modify both reach the front as order actions.
    EXPECT_EQ(2, front->requestCount("ReqOrderAction"));
    ASSERT_EQ(1u, front->orderInserts().size());
    EXPECT_STREQ("cu1405", front->orderInserts()[0].record.InstrumentID);
}

TEST_F(CInterface, CallsAfterStopAreTheFacadesRefusals) {
    startAndLogin();
    ASSERT_EQ(0, nuvtrade_stop(adapter));
    const std::string order = newOrder("G124");
    int32_t id = -1;
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, nuvtrade_place_order(adapter, order.c_str(), order.size(), &id));
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, nuvtrade_req_miscellaneous(adapter, NUVTRADE_REQUEST_INSTRUMENTS, "", 0));
    EXPECT_EQ(0, front->requestCount("ReqOrderInsert"));
    bool refusalReported = false;
    for (const auto& call : received.snapshot())
        refusalReported |= call.kind == 'm' && call.text.rfind("ORDER001@G124@", 0) == 0;
    EXPECT_TRUE(refusalReported);
}

TEST_F(CInterface, AMissingHostFunctionLeavesThatCallUndelivered) {
    CHost other;
    const nuvtrade_host onlyEvents{&other, nullptr, onEvent, nullptr};
    // A second init on the same adapter replaces its host, which is why received stays empty
    // below.
    ASSERT_EQ(0, initWith(adapter, &onlyEvents));
    gCallbackObj.sendString(0, "m");
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "l");
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_LOGGED_IN, "e");
    const auto calls = other.snapshot();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ('e', calls[0].kind);
    EXPECT_TRUE(received.snapshot().empty());
}

// A second adapter made while one is live is warned about twice: at its
// making, to the live adapter's server, and at its init, to its own, which
// from then on receives every callback of both.
TEST_F(CInterface, ASecondAdaptersInitRedirectsBoth) {
    nuvtrade_adapter* second = nuvtrade_create(1);
    ASSERT_NE(nullptr, second);
    CHost other;
    const nuvtrade_host host{&other, onMessage, onEvent, onLog};
    ASSERT_EQ(0, initWith(second, &host));
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_CONNECTED, "after the second init");
    // Destroyed before the snapshots, so that anything it reported while going would be counted
    // too.
    nuvtrade_destroy(second);
    const auto first = received.snapshot();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ('l', first[0].kind);
    EXPECT_EQ(0u, first[0].text.rfind("NUVTradeAdapter: a second adapter is made while another is live;", 0))
        << first[0].text;
    const auto calls = other.snapshot();
    // Exactly two: the warning from init comes before the event, and nothing else is sent.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ('l', calls[0].kind);
    EXPECT_EQ(0u, calls[0].text.rfind("init: another adapter is live in this process;", 0)) << calls[0].text;
    EXPECT_EQ('e', calls[1].kind);
    EXPECT_EQ("after the second init", calls[1].text);
}

// Once the second is gone, a new one is a second again only while the first
// still lives: after its stop the first no longer counts.
TEST_F(CInterface, AnAdapterMadeAfterTheOthersStopIsNotWarnedAbout) {
    ASSERT_EQ(0, nuvtrade_start(adapter));
    ASSERT_EQ(0, nuvtrade_stop(adapter));
    nuvtrade_adapter* next = nuvtrade_create(1);
    ASSERT_NE(nullptr, next);
    CHost other;
    const nuvtrade_host host{&other, onMessage, onEvent, onLog};
    ASSERT_EQ(0, initWith(next, &host));
    nuvtrade_destroy(next);
    // Both warnings contain the word "another", so its absence rules out either one reaching the
    // first host.
    for (const auto& call : received.snapshot()) EXPECT_EQ(std::string::npos, call.text.find("another")) << call.text;
    EXPECT_TRUE(other.snapshot().empty());
}

}  // namespace
