// The networked front's frames: exact header bytes, round trips of every
// request and notice shape, and refusal of frames a peer got wrong.
#include "wire/frame_reader.h"
#include "wire/wire_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace wire;

namespace {

// The frame a reader cuts from whole encoded bytes.
Frame frameOf(const std::vector<uint8_t>& bytes) {
    // The reader must find one whole frame in the bytes. EXPECT is used because a gtest ASSERT
    // can't stand in a function that returns a value, so after a failure the caller still goes on
    // with the frame as it is.
    FrameReader reader;
    reader.append(bytes.data(), bytes.size());
    Frame frame;
    EXPECT_EQ(reader.next(frame), FrameReader::Result::Frame);
    return frame;
}

template <class Record>
bool sameBytes(const Record& a, const Record& b) {
    // Compares padding as well as fields, and any bytes after a text's NUL, so it is stricter than
    // comparing field by field.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(WireFormat, HelloAndHeartbeatHaveTheirExactBytes) {
    Hello hello;
    hello.queryRate = 1;
    hello.orderRate = 6;
    hello.reconnectMs = 3000;
    hello.heartbeatMs = 0x01020304;
    const std::vector<uint8_t> expected = {
        25,   0,    0,   0,   1,           // length, kind Hello
        'N',  'U',  'V', 'F', 2, 0, 0, 0,  // magic, version
        1,    0,    0,   0,   6, 0, 0, 0,  // query and order rates
        0xb8, 0x0b, 0,   0,   4, 3, 2, 1,  // reconnect 3000 ms, heartbeat
    };
    EXPECT_EQ(encodeHello(hello), expected);
    EXPECT_EQ(encodeHeartbeat(), (std::vector<uint8_t>{1, 0, 0, 0, 2}));

    Hello back;
    ASSERT_TRUE(decodeHello(frameOf(expected), back));
    EXPECT_EQ(back.version, kVersion);
    EXPECT_EQ(back.reconnectMs, 3000);
    EXPECT_EQ(back.heartbeatMs, 0x01020304);
}

TEST(WireFormat, RequestHeaderPrecedesTheRecordBytes) {
    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    Request request{RequestKind::UserLogin, 0x11223344, login, {}};
    request.flow.mode = THOST_TERT_RESUME;
    request.flow.lastSequence = 7;
    std::strcpy(request.flow.tradingDay, "20250106");
    request.flow.endedCount = 1;
    request.flow.ended[0] = {1, -0x1234};
    std::vector<uint8_t> bytes = encodeRequest(request);
    ASSERT_EQ(bytes.size(), 5u + 16 + 9 + 36 + sizeof login);
    const std::vector<uint8_t> header = {0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 1, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 5, bytes.begin() + 21), header);
    EXPECT_EQ(std::memcmp(bytes.data() + 21, "20250106", 9), 0);
    const std::vector<uint8_t> ended = {1, 0, 0,    0,    1,    0,
                                        0, 0, 0xcc, 0xed, 0xff, 0xff};  // one: front 1, session -0x1234
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 30, bytes.begin() + 42), ended);
    EXPECT_TRUE(std::all_of(bytes.begin() + 42, bytes.begin() + 66, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::memcmp(bytes.data() + 66, &login, sizeof login), 0);
}

TEST(WireFormat, EveryRequestKindRoundTrips) {
    CThostFtdcInputOrderField order = {};
    std::strcpy(order.InstrumentID, "rb2505");
    order.LimitPrice = 3512.5;
    order.VolumeTotalOriginal = 3;
    CThostFtdcInputOrderActionField action = {};
    action.ActionFlag = THOST_FTDC_AF_Delete;
    std::strcpy(action.OrderSysID, "     12");
    const Request cases[] = {
        {RequestKind::UserLogin, 1, CThostFtdcReqUserLoginField{}, {}},
        {RequestKind::QrySettlementInfo, 2, CThostFtdcQrySettlementInfoField{}, {}},
        {RequestKind::SettlementInfoConfirm, 3, CThostFtdcSettlementInfoConfirmField{}, {}},
        {RequestKind::QryInstrument, 4, CThostFtdcQryInstrumentField{}, {}},
        {RequestKind::QryInvestorPosition, 5, CThostFtdcQryInvestorPositionField{}, {}},
        {RequestKind::QryTradingAccount, -6, CThostFtdcQryTradingAccountField{}, {}},
        {RequestKind::OrderInsert, 7, order, {}},
        {RequestKind::OrderAction, 8, action, {}},
        {RequestKind::ResubscribePrivateFlow,
         9,
         wire::PrivateFlowResubscription{},
         {THOST_TERT_RESUME, 41, "20250106"}},
        {RequestKind::UserLogout, 9, CThostFtdcUserLogoutField{}, {}},
        {RequestKind::UserPasswordUpdate, 10, CThostFtdcUserPasswordUpdateField{}, {}},
        {RequestKind::QrySettlementInfoConfirm, 11, CThostFtdcQrySettlementInfoConfirmField{}, {}},
        {RequestKind::QryOrder, 12, CThostFtdcQryOrderField{}, {}},
        {RequestKind::QryTrade, 13, CThostFtdcQryTradeField{}, {}},
        {RequestKind::QryInvestorPositionDetail, 14, CThostFtdcQryInvestorPositionDetailField{}, {}},
        {RequestKind::QryInstrumentMarginRate, 15, CThostFtdcQryInstrumentMarginRateField{}, {}},
        {RequestKind::QryInstrumentCommissionRate, 16, CThostFtdcQryInstrumentCommissionRateField{}, {}},
        {RequestKind::QryDepthMarketData, 17, CThostFtdcQryDepthMarketDataField{}, {}},
        {RequestKind::QryExchange, 18, CThostFtdcQryExchangeField{}, {}},
        {RequestKind::QryProduct, 19, CThostFtdcQryProductField{}, {}},
        {RequestKind::MdUserLogin, 20, MdLoginRequest{}, {}},
        {RequestKind::SubscribeMarketData, 21, SubscribeMarketDataRequest{}, {}},
        {RequestKind::UnSubscribeMarketData, 22, UnSubscribeMarketDataRequest{}, {}},
    };
    for (const Request& sent : cases) {
        Request got{RequestKind::UserLogin, 0, {}, {}};
        ASSERT_TRUE(decodeRequest(frameOf(encodeRequest(sent)), got)) << int(sent.kind);
        EXPECT_EQ(got.kind, sent.kind);
        EXPECT_EQ(got.requestId, sent.requestId);
        EXPECT_EQ(got.body.index(), sent.body.index());
        EXPECT_EQ(got.flow.lastSequence, sent.flow.lastSequence);
    }
    Request got{RequestKind::UserLogin, 0, {}, {}};
    ASSERT_TRUE(decodeRequest(frameOf(encodeRequest(cases[6])), got));
    EXPECT_TRUE(sameBytes(std::get<CThostFtdcInputOrderField>(got.body), order));
    ASSERT_TRUE(decodeRequest(frameOf(encodeRequest(cases[7])), got));
    EXPECT_TRUE(sameBytes(std::get<CThostFtdcInputOrderActionField>(got.body), action));
}

TEST(WireFormat, NoticesRoundTripWithTheirRecordOrANullOne) {
    CThostFtdcOrderField order = {};
    std::strcpy(order.OrderSysID, "     42");
    order.OrderStatus = THOST_FTDC_OST_AllTraded;
    Notice withRecord;
    withRecord.kind = NoticeKind::RtnOrder;
    withRecord.body = order;
    withRecord.flowSequence = 9;
    Notice nullRecord;
    nullRecord.kind = NoticeKind::RspError;
    nullRecord.requestId = 12;
    nullRecord.isLast = false;
    nullRecord.hasRspInfo = true;
    nullRecord.rspInfo.ErrorID = 90;
    // Bytes above 0x7f must cross unconverted; the comparison of the whole rspInfo at the end
    // covers them.
    std::strcpy(nullRecord.rspInfo.ErrorMsg, "CTP:\xb2\xe9\xd1\xaf");

    // Serves both decodes, so the second must also replace the order left by the first with an
    // empty body.
    Notice got;
    ASSERT_TRUE(decodeNotice(frameOf(encodeNotice(withRecord)), got));
    EXPECT_EQ(got.kind, NoticeKind::RtnOrder);
    EXPECT_EQ(got.flowSequence, 9);
    EXPECT_TRUE(sameBytes(std::get<CThostFtdcOrderField>(got.body), order));

    ASSERT_TRUE(decodeNotice(frameOf(encodeNotice(nullRecord)), got));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(got.body));
    EXPECT_EQ(got.requestId, 12);
    EXPECT_FALSE(got.isLast);
    EXPECT_TRUE(got.hasRspInfo);
    EXPECT_TRUE(sameBytes(got.rspInfo, nullRecord.rspInfo));
}

TEST(FrameReader, CutsFramesFromAnySplitOfTheBytes) {
    std::vector<uint8_t> bytes = encodeHello(Hello{});
    std::vector<uint8_t> beat = encodeHeartbeat();
    bytes.insert(bytes.end(), beat.begin(), beat.end());
    FrameReader reader;
    Frame frame;
    std::vector<FrameKind> kinds;
    // One byte at a time puts a split at every position, inside the length prefix too. The reader
    // is drained after each byte, so a frame comes out as soon as its last byte is in.
    for (uint8_t byte : bytes) {
        reader.append(&byte, 1);
        while (reader.next(frame) == FrameReader::Result::Frame) kinds.push_back(frame.kind);
    }
    EXPECT_EQ(kinds, (std::vector<FrameKind>{FrameKind::Hello, FrameKind::Heartbeat}));
    EXPECT_EQ(reader.next(frame), FrameReader::Result::NeedMore);
}

TEST(FrameReader, RefusesLengthsAndKindsNoPeerMaySend) {
    // The second length is 0x1001, or 4097, one more than the 4096 accepted at the end of this
    // test. A length of zero leaves no room for the kind byte it must count.
    static const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"zero length", {0, 0, 0, 0, 2}},
        {"one past the maximum", {0x01, 0x10, 0, 0, 3}},
        {"largest length", {0xff, 0xff, 0xff, 0xff, 3}},
        {"kind 0", {1, 0, 0, 0, 0}},
        {"unknown kind", {1, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        FrameReader reader;
        reader.append(c.bytes.data(), c.bytes.size());
        Frame frame;
        EXPECT_EQ(reader.next(frame), FrameReader::Result::Malformed) << c.what;
        // Even a good heartbeat is refused now: after a bad length the reader can't tell where the
        // next frame starts.
        std::vector<uint8_t> good = encodeHeartbeat();
        reader.append(good.data(), good.size());
        EXPECT_EQ(reader.next(frame), FrameReader::Result::Malformed) << c.what << ": stays refused";
    }
    // The largest length allowed is waited for, not refused.
    FrameReader reader;
    // Length 0x1000 is 4096, so the whole frame takes 4100 bytes, of which five are here.
    const uint8_t largest[] = {0x00, 0x10, 0, 0, 3};
    reader.append(largest, sizeof largest);
    Frame frame;
    EXPECT_EQ(reader.next(frame), FrameReader::Result::NeedMore);
}

// A frame whose payload is the request or notice bytes with `edit` applied.
Frame edited(std::vector<uint8_t> bytes, size_t at, int delta) {
    // A negative delta cuts that many bytes and ignores at. Otherwise delta is the byte's new
    // value, not an amount to add: (5, 9) sets byte 5 to 9. An at beyond the end, such as
    // SIZE_MAX, appends a zero byte.
    if (delta < 0)
        bytes.resize(bytes.size() - size_t(-delta));
    else if (at < bytes.size())
        bytes[at] = uint8_t(delta);
    else
        bytes.push_back(0);
    // Built by hand because the length prefix no longer matches after a cut or an added byte: a
    // FrameReader would wait for more or drop the extra byte, and the decoder would never see the
    // wrong size.
    Frame frame;
    frame.kind = FrameKind(bytes[4]);
    frame.payload.assign(bytes.begin() + 5, bytes.end());
    return frame;
}

TEST(WireFormat, DecodersRefuseMalformedPayloads) {
    Request order{RequestKind::OrderInsert, 1, CThostFtdcInputOrderField{}, {}};
    std::vector<uint8_t> request = encodeRequest(order);
    Notice notice;
    notice.kind = NoticeKind::RtnTrade;
    notice.body = CThostFtdcTradeField{};
    std::vector<uint8_t> rtn = encodeNotice(notice);
    const size_t noticeBodyIndexAt = 5 + 14 + sizeof(CThostFtdcRspInfoField);
    static const struct {
        const char* what;
        bool isRequest;
        size_t at;
        int value;  // a byte to write at `at`; negative: bytes cut off the end
    } cases[] = {
        {"request record one byte short", true, 0, -1},
        {"request record one byte long", true, SIZE_MAX, 0},
        {"request kind past the last", true, 5, int(RequestKind::UnSubscribeMarketData) + 1},
        {"request kind of another record", true, 5, 0},
        {"resume mode unknown", true, 13, 3},
        {"more ended sessions than there is room for", true, 30, wire::PrivateFlowStart::kMaxEndedSessions + 1},
        {"notice record one byte short", false, 0, -1},
        {"notice kind past the last", false, 5, int(NoticeKind::RtnDepthMarketData) + 1},
        {"notice isLast not 0 or 1", false, 13, 2},
        {"notice body index past the last", false, noticeBodyIndexAt, int(std::variant_size_v<wire::NoticeBody>)},
        {"notice body of another size", false, noticeBodyIndexAt, 9},
    };
    for (const auto& c : cases) {
        if (c.isRequest) {
            Request out{RequestKind::UserLogin, 0, {}, {}};
            EXPECT_FALSE(decodeRequest(edited(request, c.at, c.value), out)) << c.what;
        } else {
            Notice out;
            EXPECT_FALSE(decodeNotice(edited(rtn, c.at, c.value), out)) << c.what;
        }
    }
    Hello hello;
    std::vector<uint8_t> helloBytes = encodeHello(Hello{});
    EXPECT_FALSE(decodeHello(edited(helloBytes, 5, 'X'), hello)) << "bad magic";
    EXPECT_FALSE(decodeHello(edited(helloBytes, 0, -1), hello)) << "short hello";
    EXPECT_FALSE(decodeRequest(frameOf(helloBytes), order)) << "a hello is no request";
}

}  // namespace
