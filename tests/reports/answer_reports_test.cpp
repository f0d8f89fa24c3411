// The insert and action answers: header-only messages, log lines, standard
// output lines, absent records and unknown action flags.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/adapter_fixture.h"
#include "support/copper_contract.h"
#include "support/records.h"

using namespace testsupport;

namespace {

using Kind = RecordingHost::Kind;
using Entries = std::vector<std::pair<Kind, std::string>>;
// Feeds insert and action answers to the adapter's callbacks and compares, in order, the messages
// and log lines the host receives and the text printed to standard output. The small builders make
// zeroed records with just the fields a case needs, and run() delivers one callback, waits for it
// and collects the results. Most tests are tables whose rows pair a callback with its expected
// entries. Action flag '0' means cancel and '3' modify, which decides both the message type and
// the failure code. Expected messages end with the byte defined here.
const std::string kEnd = "\x01";

// ErrorID 0 stands for success and any other value for failure, negative ones included, as the -5
// case below shows.
CThostFtdcRspInfoField rspInfo(int errorID, const char* text = "") {
    CThostFtdcRspInfoField info{};
    info.ErrorID = errorID;
    setField(info.ErrorMsg, text);
    return info;
}

// Only the reference is set, because it is the one part of the order that shows up in the expected
// messages and logs.
CThostFtdcInputOrderField inputOrder(const char* ref) {
    CThostFtdcInputOrderField r{};
    setField(r.OrderRef, ref);
    return r;
}

// The record of the direct answer, OnRspOrderAction; the error notice needs the type built by
// orderAction().
CThostFtdcInputOrderActionField inputAction(const char* ref, char flag) {
    CThostFtdcInputOrderActionField r{};
    setField(r.OrderRef, ref);
    r.ActionFlag = flag;
    return r;
}

// Same content as inputAction(), but in the record type that OnErrRtnOrderAction takes.
CThostFtdcOrderActionField orderAction(const char* ref, char flag) {
    CThostFtdcOrderActionField r{};
    setField(r.OrderRef, ref);
    r.ActionFlag = flag;
    return r;
}

class AnswerReports : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        // Start-up may already have left entries at the host; they do not belong to any answer.
        host->clear();
    }

    // Runs callback on the front's thread; returns what the host received,
    // and in *out what went to standard output.
    Entries run(const std::function<void(CThostFtdcTraderSpi&)>& callback, std::string* out = nullptr) {
        // Each call starts from an empty host, so rows of a table never see the entries of earlier
        // rows.
        host->clear();
        ::testing::internal::CaptureStdout();
        // The callback prints on the front's thread, so capturing has to begin before delivery and
        // may end only after the wait. Nothing between may leave the function early: GoogleTest
        // allows one capture at a time, and an open one would abort the next call.
        front->deliver(callback);
        front->waitIdle();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // The text is fetched even when the caller does not want it, because fetching is what ends
        // the capture. Such callers leave the printed text unchecked.
        if (out != nullptr) *out = printed;
        Entries entries;
        for (const auto& e : host->entries()) {
            // Log entries must carry code 2 and other entries 0. Checking it here lets the
            // expected tables list just kind and text.
            EXPECT_EQ(e.kind == Kind::Log ? 2 : 0, e.code);
            entries.emplace_back(e.kind, e.text);
        }
        return entries;
    }
};

// Every byte of the record 'Z', the order reference "0000000123456" in all 13
// bytes of its field, no NUL.
template <class Record>
Record withFullReference() {
    Record record;
    // Filling with 'Z' makes any read beyond the reference visible, since a 'Z' would then turn up
    // in the header. This works only for plain record types that may be written bytewise.
    std::memset(&record, 'Z', sizeof record);
    // Copies 13 of the literal's 14 bytes and so leaves out its terminator; the next byte in the
    // record is a 'Z'.
    std::memcpy(record.OrderRef, "0000000123456", sizeof record.OrderRef);
    return record;
}

// An order reference that fills its 13 bytes without a NUL is read within
// its width: the field after it never reaches the header.
TEST_F(AnswerReports, HeadersReadAReferenceWithoutItsNulWithinItsWidth) {
    static const struct {
        const char* name;
        // The information is passed by reference and belongs to the caller's lambda, so each row
        // builds only its own record.
        std::function<void(CThostFtdcTraderSpi&, CThostFtdcRspInfoField&)> call;
        std::string header;
    } cases[] = {
        {"insert answer",
         [](CThostFtdcTraderSpi& spi, CThostFtdcRspInfoField& info) {
             auto r = withFullReference<CThostFtdcInputOrderField>();
             spi.OnRspOrderInsert(&r, &info, 1, true);
         },
         "ORDER001@G123456@@@20000@@@@" + kEnd},
        {"insert error notice",
         [](CThostFtdcTraderSpi& spi, CThostFtdcRspInfoField& info) {
             auto r = withFullReference<CThostFtdcInputOrderField>();
             spi.OnErrRtnOrderInsert(&r, &info);
         },
         "ORDER001@G123456@@@20000@@@@" + kEnd},
        {"cancel answer",
         [](CThostFtdcTraderSpi& spi, CThostFtdcRspInfoField& info) {
             auto r = withFullReference<CThostFtdcInputOrderActionField>();
             // The fill left 'Z' here, which is neither cancel nor modify, and no message would be
             // sent.
             r.ActionFlag = '0';
             spi.OnRspOrderAction(&r, &info, 1, true);
         },
         "CANCEL01@G123456@@@20014@@@@" + kEnd},
        {"modify error notice",
         [](CThostFtdcTraderSpi& spi, CThostFtdcRspInfoField& info) {
             auto r = withFullReference<CThostFtdcOrderActionField>();
             // Turns the notice into a modify, hence MODIFY01 and code 20016 where the cancel row
             // has CANCEL01 and 20014.
             r.ActionFlag = '3';
             spi.OnErrRtnOrderAction(&r, &info);
         },
         "MODIFY01@G123456@@@20016@@@@" + kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entries got = run([&c](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspInfoField info = rspInfo(31, "x");
            c.call(spi, info);
        });
        // Only messages are compared, as this test is about the header; the log lines for a
        // failure are covered by the tables further down.
        std::vector<std::string> messages;
        for (const auto& [kind, text] : got) {
            if (kind == Kind::Message) messages.push_back(text);
        }
        EXPECT_EQ(std::vector<std::string>{c.header}, messages);
    }
}

// A failure sends the message first and then logs it; a success sends only the message with code
// 00000. The error notice with ErrorID 0 yields nothing at all. The message strips the leading
// zeros, 000000000123 becoming G123, while the log line quotes the reference as it came.
TEST_F(AnswerReports, InsertAnswers) {
    static const struct {
        const char* name;
        bool errorNotice;  // OnErrRtnOrderInsert, else OnRspOrderInsert
        int errorID;
        Entries expected;
    } cases[] = {
        {"answer, failure",
         false,
         31,
         {{Kind::Message, "ORDER001@G123@@@20000@@@@" + kEnd},
          {Kind::Log, "OnRspOrderInsert() : code=31 msg=资金不足 OrderRef=000000000123"}}},
        {"answer, success", false, 0, {{Kind::Message, "ORDER001@G123@@@00000@@@@" + kEnd}}},
        {"error notice, failure",
         true,
         31,
         {{Kind::Message, "ORDER001@G123@@@20000@@@@" + kEnd},
          {Kind::Log, "OnErrRtnOrderInsert() : code=31 msg=资金不足 OrderRef=000000000123"}}},
        {"error notice, no error", true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const Entries got = run(
            [&c](CThostFtdcTraderSpi& spi) {
                CThostFtdcInputOrderField order = inputOrder("000000000123");
                // The error text goes in as GBK bytes and is expected in the log as UTF-8.
                CThostFtdcRspInfoField info = rspInfo(c.errorID, "\xd7\xca\xbd\xf0\xb2\xbb\xd7\xe3");  // 资金不足
                if (c.errorNotice)
                    spi.OnErrRtnOrderInsert(&order, &info);
                else
                    spi.OnRspOrderInsert(&order, &info, 9, true);
            },
            &out);
        EXPECT_EQ(c.expected, got);
        // Unlike a failed action answer, the insert callbacks print nothing.
        EXPECT_EQ("", out);
    }
}

// A failed answer gives a log line, the message and a second log line, in that order; a successful
// one stops after the message. The notice logs the error text first instead, and with ErrorID 0 it
// stays silent. A flag that is neither cancel nor modify is logged and sends no message, since no
// message type would fit it.
TEST_F(AnswerReports, ActionAnswers) {
    const std::string failedLog = "onrsporderaction撤单失败返回";
    const std::string doneLog = "onrsporderaction撤单成功返回";
    const struct {
        const char* name;
        bool errorNotice;  // OnErrRtnOrderAction, else OnRspOrderAction
        char flag;
        const char* ref;
        // For failures this number appears in the log and the printed line, never in the message,
        // which carries 20014 or 20016 instead.
        int errorID;
        Entries expected;
        // Only the direct answer prints, and only on failure, whatever the flag is; the notice
        // rows expect an empty text.
        std::string printed;
    } cases[] = {
        {"cancel failed",
         false,
         '0',
         "000000000123",
         26,
         {{Kind::Log, failedLog},
          {Kind::Message, "CANCEL01@G123@@@20014@@@@" + kEnd},
          {Kind::Log, "OnRspOrderAction() : OrderRef=000000000123, code=26"}},
         ">>>>>OnRspOrderAction: 26  refused\n"},
        {"modify failed",
         false,
         '3',
         "123",
         26,
         {{Kind::Log, failedLog},
          {Kind::Message, "MODIFY01@G123@@@20016@@@@" + kEnd},
          {Kind::Log, "OnRspOrderAction() : OrderRef=123, code=26"}},
         ">>>>>OnRspOrderAction: 26  refused\n"},
        {"cancel done",
         false,
         '0',
         "000000000123",
         0,
         {{Kind::Log, doneLog}, {Kind::Message, "CANCEL01@G123@@@00000@@@@" + kEnd}},
         ""},
        {"modify done",
         false,
         '3',
         "123",
         0,
         {{Kind::Log, doneLog}, {Kind::Message, "MODIFY01@G123@@@00000@@@@" + kEnd}},
         ""},
        {"unknown flag",
         false,
         '1',
         "123",
         26,
         {{Kind::Log,
           "OnRspOrderAction() : OrderRef=123, ActionFlag '1' is neither cancel nor modify; "
           "no answer sent"}},
         ">>>>>OnRspOrderAction: 26  refused\n"},
        {"notice: cancel failed",
         true,
         '0',
         "000000000123",
         -5,
         {{Kind::Log, "OnErrRtnOrderAction() : OrderRef=000000000123, code=-5, msg=refused"},
          {Kind::Message, "CANCEL01@G123@@@20014@@@@" + kEnd},
          {Kind::Log, "OnErrRtnOrderAction() : OrderRef=000000000123, code=-5"}},
         ""},
        {"notice: modify failed",
         true,
         '3',
         "123",
         12,
         {{Kind::Log, "OnErrRtnOrderAction() : OrderRef=123, code=12, msg=refused"},
          {Kind::Message, "MODIFY01@G123@@@20016@@@@" + kEnd},
          {Kind::Log, "OnErrRtnOrderAction() : OrderRef=123, code=12"}},
         ""},
        {"notice: no error", true, '0', "123", 0, {}, ""},
        {"notice: unknown flag",
         true,
         '2',
         "123",
         12,
         {{Kind::Log, "OnErrRtnOrderAction() : OrderRef=123, code=12, msg=refused"},
          {Kind::Log,
           "OnErrRtnOrderAction() : OrderRef=123, ActionFlag '2' is neither cancel nor modify; "
           "no answer sent"}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const Entries got = run(
            [&c](CThostFtdcTraderSpi& spi) {
                CThostFtdcRspInfoField info = rspInfo(c.errorID, "refused");
                // The two callbacks differ in record type, and only the direct answer has a
                // request number and a last flag, so each branch builds its own record.
                if (c.errorNotice) {
                    CThostFtdcOrderActionField action = orderAction(c.ref, c.flag);
                    spi.OnErrRtnOrderAction(&action, &info);
                } else {
                    CThostFtdcInputOrderActionField action = inputAction(c.ref, c.flag);
                    spi.OnRspOrderAction(&action, &info, 9, true);
                }
            },
            &out);
        EXPECT_EQ(c.expected, got);
        EXPECT_EQ(c.printed, out);
    }
}

// Either pointer of a callback may be null. Without response information a direct answer counts as
// a failure; without the record there is no reference to answer for, so no message goes out.
TEST_F(AnswerReports, AbsentRecordsAreNeverRead) {
    static const struct {
        const char* name;
        std::function<void(CThostFtdcTraderSpi&)> callback;
        Entries expected;
        const char* printed;
    } cases[] = {
        // The front answers only to reject: no information is no success.
        {"insert answer without information is a rejection",
         [](CThostFtdcTraderSpi& spi) {
             CThostFtdcInputOrderField order = inputOrder("7");
             // No ErrorID is available, so the log names the missing information in place of a
             // code, while the message still carries the failure code 20000.
             spi.OnRspOrderInsert(&order, nullptr, 1, true);
         },
         {{Kind::Message, "ORDER001@G7@@@20000@@@@" + kEnd},
          {Kind::Log, "OnRspOrderInsert() : answer without response information, OrderRef=7"}},
         ""},
        {"insert answer without its record",
         [](CThostFtdcTraderSpi& spi) {
             CThostFtdcRspInfoField info = rspInfo(31);
             spi.OnRspOrderInsert(nullptr, &info, 1, true);
         },
         {{Kind::Log, "OnRspOrderInsert() : answer without its order record, code=31"}},
         ""},
        {"insert notice without anything",
         [](CThostFtdcTraderSpi& spi) { spi.OnErrRtnOrderInsert(nullptr, nullptr); },
         {},
         ""},
        {"insert notice without its record",
         [](CThostFtdcTraderSpi& spi) {
             // An error without its record is at least logged; the row above, with no information
             // either, leaves no trace.
             CThostFtdcRspInfoField info = rspInfo(31);
             spi.OnErrRtnOrderInsert(nullptr, &info);
         },
         {{Kind::Log, "OnErrRtnOrderInsert() : answer without its order record, code=31"}},
         ""},
        {"action answer without its record",
         [](CThostFtdcTraderSpi& spi) {
             // The error line is printed although the record is missing, so printing must not
             // depend on the record.
             CThostFtdcRspInfoField info = rspInfo(26, "x");
             spi.OnRspOrderAction(nullptr, &info, 1, true);
         },
         {{Kind::Log, "OnRspOrderAction() : answer without its action record"}},
         ">>>>>OnRspOrderAction: 26  x\n"},
        {"cancel answer without information is a rejection",
         [](CThostFtdcTraderSpi& spi) {
             // Nothing is printed in this case, because the printed line would need the ErrorID
             // and text of the missing information.
             CThostFtdcInputOrderActionField action = inputAction("123", '0');
             spi.OnRspOrderAction(&action, nullptr, 1, true);
         },
         {{Kind::Log, "onrsporderaction撤单失败返回"},
          {Kind::Message, "CANCEL01@G123@@@20014@@@@" + kEnd},
          {Kind::Log, "OnRspOrderAction() : OrderRef=123, answer without response information"}},
         ""},
        {"modify answer without information is a rejection",
         [](CThostFtdcTraderSpi& spi) {
             // The reference is padded here and short in the cancel row: both give G123, while
             // each log line keeps its own form.
             CThostFtdcInputOrderActionField action = inputAction("000000000123", '3');
             spi.OnRspOrderAction(&action, nullptr, 1, true);
         },
         {{Kind::Log, "onrsporderaction撤单失败返回"},
          {Kind::Message, "MODIFY01@G123@@@20016@@@@" + kEnd},
          {Kind::Log, "OnRspOrderAction() : OrderRef=000000000123, answer without response information"}},
         ""},
        {"action notice without its record",
         [](CThostFtdcTraderSpi& spi) {
             // This complaint goes to standard output alone and the host hears nothing, unlike the
             // insert notice without its record.
             CThostFtdcRspInfoField info = rspInfo(26);
             spi.OnErrRtnOrderAction(nullptr, &info);
         },
         {},
         ">>>>>pOrderAction is null\n"},
        {"action notice without record, no error",
         [](CThostFtdcTraderSpi& spi) {
             // With ErrorID 0 the missing record is not even mentioned, so the error is what
             // triggers the printed line above.
             CThostFtdcRspInfoField info = rspInfo(0);
             spi.OnErrRtnOrderAction(nullptr, &info);
         },
         {},
         ""},
        {"action notice without anything",
         [](CThostFtdcTraderSpi& spi) { spi.OnErrRtnOrderAction(nullptr, nullptr); },
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(c.expected, run(c.callback, &out));
        EXPECT_EQ(c.printed, out);
    }
}

TEST_F(AnswerReports, ErrorTextWithoutNulIsReadToItsWidth) {
    std::string out;
    const Entries got = run(
        [](CThostFtdcTraderSpi& spi) {
            CThostFtdcInputOrderActionField action = inputAction("123", '0');
            // Overwrites the "123" and its terminator, so all 13 bytes are digits and the header
            // must carry exactly 13 of them.
            std::memset(action.OrderRef, '1', sizeof action.OrderRef);
            CThostFtdcRspInfoField info = rspInfo(4);
            // All 81 bytes become text with no terminator; the printed line must hold 81 letters
            // and then its newline.
            std::memset(info.ErrorMsg, 'e', sizeof info.ErrorMsg);
            spi.OnRspOrderAction(&action, &info, 1, true);
        },
        &out);
    EXPECT_EQ(">>>>>OnRspOrderAction: 4  " + std::string(81, 'e') + "\n", out);
    // Stops the test before got[1] is read if an entry is missing; the message lies between the
    // two log lines.
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ("CANCEL01@G" + std::string(13, '1') + "@@@20014@@@@" + kEnd, got[1].second);
}

// One order may be named in padded or short form. Both must reduce to G123, or the host could not
// match the modify to the order it cancelled or placed under the other form.
TEST_F(AnswerReports, CancelAndModifyOfOneOrderShareTheLocalSystemCode) {
    const Entries cancel = run([](CThostFtdcTraderSpi& spi) {
        CThostFtdcInputOrderActionField action = inputAction("000000000123", '0');
        CThostFtdcRspInfoField info = rspInfo(0);
        spi.OnRspOrderAction(&action, &info, 1, true);
    });
    const Entries modify = run([](CThostFtdcTraderSpi& spi) {
        CThostFtdcInputOrderActionField action = inputAction("123", '3');
        CThostFtdcRspInfoField info = rspInfo(0);
        spi.OnRspOrderAction(&action, &info, 1, true);
    });
    // A success gives two entries, the log line and then the message, which is why index 1 is
    // compared below.
    ASSERT_EQ(2u, cancel.size());
    ASSERT_EQ(2u, modify.size());
    EXPECT_EQ("CANCEL01@G123@@@00000@@@@" + kEnd, cancel[1].second);
    EXPECT_EQ("MODIFY01@G123@@@00000@@@@" + kEnd, modify[1].second);
}

}  // namespace
