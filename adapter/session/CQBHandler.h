// The trader API callback handler: connection, login and settlement, and the
// handler state every request reads (login record, identity, request numbers).
#ifndef NUVTRADE_SESSION_CQB_HANDLER_H
#define NUVTRADE_SESSION_CQB_HANDLER_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "ThostFtdcTraderApi.h"
#include "base/annotated_mutex.h"
#include "session/deadline_timer.h"

// Callbacks run on the API's thread, one at a time. The fields the host's
// threads share with it are made safe here: the request counter, frontID and
// sessionID are atomics, and the login record is copied under a small lock.
// The order, trade and instrument callbacks hand their records to the area
// that reports them (answer_forwarding.cpp).
class CQBHandler final : public CThostFtdcTraderSpi {
public:
    // One call on the API object, and the way every such call is made: the
    // adapter runs it one at a time with every other call on the object, or
    // returns kAdapterStopped without running it once stop() has begun.
    using ApiCall = std::function<int(CThostFtdcTraderApi&)>;
    using ApiGate = std::function<int(const ApiCall&)>;
    explicit CQBHandler(ApiGate gate);
    // Not virtual in every trader API version, so not marked override: only
    // the adapter deletes the handler, never through the base.
    ~CQBHandler();
    CQBHandler(const CQBHandler&) = delete;
    CQBHandler& operator=(const CQBHandler&) = delete;

    // Connection and login (session/).
    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    // Client authentication (session/authentication.cpp).
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticateField, CThostFtdcRspInfoField* pRspInfo,
                           int nRequestID, bool bIsLast) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                        bool bIsLast) override;
    // Insert and action answers, reported by reports/.
    void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                          bool bIsLast) override;
    void OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, CThostFtdcRspInfoField* pRspInfo,
                          int nRequestID, bool bIsLast) override;
    // Settlement confirmation (session/).
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    // Position and account answers (session/).
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) override;
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    // Instrument download, answered by refdata/.
    void OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                            bool bIsLast) override;
    // Settlement statement and errors (session/).
    void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    // Order and trade notices, insert and action error notices, reported by reports/.
    void OnRtnOrder(CThostFtdcOrderField* pOrder) override;
    void OnRtnTrade(CThostFtdcTradeField* pTrade) override;
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) override;
    void OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) override;

    // Adds 1 to the request counter and returns the new value; distinct across
    // threads. The first number is 1.
    int getRequestID();
    int32_t getCurOrderRef() const { return curOrderRef; }
    void setCurOrderRef(int32_t ref) { curOrderRef = ref; }

    // Sends the settlement statement query and its confirmation; always 0.
    int confirmRisk();

    // The host's login: ReqUserLogin with the login record, or, with client
    // authentication set, ReqAuthenticate, whose accepted answer sends that
    // ReqUserLogin. Returns the API's result for the request sent.
    int requestLogin() EXCLUDES(loginMutex);
    // From now on every login authenticates first with these values; the
    // caller has checked that each fits its record field. A login whose
    // authentication is not answered within timeoutMs gives up (event 4).
    // Set before start.
    void setAuthentication(const char* appID, const char* authCode, const char* userProductInfo, int timeoutMs)
        EXCLUDES(loginMutex);
    // Ends the authentication deadline's thread: no deadline passes once it
    // has begun. stop() and the adapter's release call it, from any thread.
    void stopDeadlines() { authenticationDeadline.shutdown(); }
    // From now on every callback returns at once: nothing reaches the host.
    void silence() { silenced.store(true, std::memory_order_release); }
    // True while the calling thread runs one of the handler's callbacks (on
    // the API thread): there the API's Release cannot be called.
    static bool insideFrontCallback();

    // A consistent copy of the login record (broker, user, password).
    CThostFtdcReqUserLoginField loginSnapshot() const EXCLUDES(loginMutex);
    // Stores broker, user and password as given, each but a null one, which
    // keeps its earlier value; the caller has checked that each fits its
    // record field.
    void setLogin(const char* brokerID, const char* userID, const char* password) EXCLUDES(loginMutex);
    // Stores user and password, keeping the broker.
    void setUserAndPassword(const char* userID, const char* password) EXCLUDES(loginMutex);

    // The login record's lock, named only by the adapter's lock-order
    // annotation (NUVTradeAdapter::apiMutex is taken before it).
    Mutex& loginLock() const RETURN_CAPABILITY(loginMutex) { return loginMutex; }

    int32_t getFrontID() const { return frontID.load(std::memory_order_acquire); }
    int32_t getSessionID() const { return sessionID.load(std::memory_order_acquire); }

private:
    // Marks the calling thread as inside a callback for as long as it lives.
    class FrontCallback {
    public:
        FrontCallback();
        ~FrontCallback();
        FrontCallback(const FrontCallback&) = delete;
        FrontCallback& operator=(const FrontCallback&) = delete;
    };

    // Third in the adapter's lock order (session/NUVTradeAdapter.h).
    mutable Mutex loginMutex;
    const std::unique_ptr<CThostFtdcReqUserLoginField> loginReq PT_GUARDED_BY(loginMutex);
    // 0 until the first accepted login.
    std::atomic<int32_t> frontID{0};
    std::atomic<int32_t> sessionID{0};
    // BrokerID and UserID come from loginReq when sent. AuthCode is a secret:
    // nothing copies it anywhere but into the request.
    bool authenticates GUARDED_BY(loginMutex) = false;
    const std::unique_ptr<CThostFtdcReqAuthenticateField> authReq PT_GUARDED_BY(loginMutex);
    // The authentication a login waits for: its request number; 0 when none
    // waits (cleared by its answer and by a disconnection, so the next
    // connection's login starts over); minus its number once the login gave
    // up on it, so that its late answer is only logged.
    std::atomic<int> awaitedAuthentication{0};
    std::atomic<int> authenticationTimeoutMs{10000};
    const ApiGate apiGate;
    // Set by stop(): callbacks still queued on the API thread go nowhere.
    std::atomic<bool> silenced{false};
    bool isSilenced() const { return silenced.load(std::memory_order_acquire); }
    int32_t curOrderRef = 0;
    std::atomic<int32_t> requestID{0};

    // The deadline's action (authentication.cpp): the awaited authentication
    // numbered requestID, still unanswered, is given up: event 4.
    void giveUpAuthentication(int requestID);
    // The answer to an authentication the login gave up on: logged only.
    static void logLateAuthentication(int requestID, const CThostFtdcRspInfoField* info);
    // Last: its thread, which calls the handler, ends before anything else
    // of the handler is destroyed.
    DeadlineTimer authenticationDeadline{[this](int id) { giveUpAuthentication(id); }};
};

#endif
