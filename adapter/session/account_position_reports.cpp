// Position and account answers: one event text per record, every field of the
// record in its own order joined by '@'.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "base/text_widths.h"
#include "refdata/code_map.h"
#include "session/CQBHandler.h"

namespace {

// Joins fields with '@'. The text usually fits 1023 bytes, but money fields
// holding numbers as large as the largest double print hundreds of digits
// under "%f", so it grows instead of being cut: the host gets every field.
class RecordText {
public:
    RecordText() { text_.reserve(1024); }

    void text(std::string_view field) { separate().append(field); }
    template <std::size_t N>
    void text(const char (&field)[N]) {
        text(recordField(field));
    }
    void number(int value) { formatted("%d", value); }
    void money(double value) { formatted("%f", value); }
    // A one-byte flag, written as that byte.
    void flag(char value) { separate().push_back(value); }

    // Ends at the first zero byte, as the host receives it.
    const char* c_str() const { return text_.c_str(); }

private:
    std::string& separate() {
        if (!first_) text_.push_back('@');
        first_ = false;
        return text_;
    }
    template <class Value>
    void formatted(const char* format, Value value) {
        char field[400];
        static_assert(kLongestF < sizeof field && kLongestWhole < sizeof field);
        std::snprintf(field, sizeof field, format, value);
        text(std::string_view(field));
    }

    std::string text_;
    bool first_ = true;
};

RecordText accountText(const CThostFtdcTradingAccountField& a) {
    RecordText t;
    t.text(a.BrokerID);
    t.text(a.AccountID);
    for (double money :
         {a.PreMortgage, a.PreCredit,     a.PreDeposit, a.PreBalance,   a.PreMargin,      a.InterestBase,
          a.Interest,    a.Deposit,       a.Withdraw,   a.FrozenMargin, a.FrozenCash,     a.FrozenCommission,
          a.CurrMargin,  a.CashIn,        a.Commission, a.CloseProfit,  a.PositionProfit, a.Balance,
          a.Available,   a.WithdrawQuota, a.Reserve}) {
        t.money(money);
    }
    t.text(a.TradingDay);
    t.number(a.SettlementID);
    for (double money : {a.Credit, a.Mortgage, a.ExchangeMargin, a.DeliveryMargin, a.ExchangeDeliveryMargin}) {
        t.money(money);
    }
    return t;
}

// The first field is the host code of the position's instrument, or the
// instrument code itself when the mapping does not know it.
std::string_view hostCodeOf(const TThostFtdcInstrumentIDType& instrumentID) {
    const std::string_view code = recordField(instrumentID);
    const CodeBean* bean = findByInstrument(code);
    return bean != nullptr ? recordField(bean->qbCode) : code;
}

RecordText positionText(const CThostFtdcInvestorPositionField& p) {
    RecordText t;
    t.text(hostCodeOf(p.InstrumentID));
    t.text(p.BrokerID);
    t.text(p.InvestorID);
    t.flag(p.PosiDirection);
    t.flag(p.HedgeFlag);
    t.flag(p.PositionDate);
    for (int volume : {p.YdPosition, p.Position, p.LongFrozen, p.ShortFrozen}) t.number(volume);
    t.money(p.LongFrozenAmount);
    t.money(p.ShortFrozenAmount);
    t.number(p.OpenVolume);
    t.number(p.CloseVolume);
    for (double money : {p.OpenAmount, p.CloseAmount, p.PositionCost, p.PreMargin, p.UseMargin, p.FrozenMargin,
                         p.FrozenCash, p.FrozenCommission, p.CashIn, p.Commission, p.CloseProfit, p.PositionProfit,
                         p.PreSettlementPrice, p.SettlementPrice}) {
        t.money(money);
    }
    t.text(p.TradingDay);
    t.number(p.SettlementID);
    t.money(p.OpenCost);
    t.money(p.ExchangeMargin);
    for (int volume : {p.CombPosition, p.CombLongFrozen, p.CombShortFrozen}) t.number(volume);
    t.money(p.CloseProfitByDate);
    t.money(p.CloseProfitByTrade);
    t.number(p.TodayPosition);
    t.money(p.MarginRateByMoney);
    t.money(p.MarginRateByVolume);
    return t;
}

void logError(const char* callback, const CThostFtdcRspInfoField& info) {
    char text[256];
    std::snprintf(text, sizeof text, "%s() : code=%d Msg=%.*s", callback, info.ErrorID, RECORD_FIELD(info.ErrorMsg));
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
}

}  // namespace

void CQBHandler::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                        CThostFtdcRspInfoField* pRspInfo, int, bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    if (pTradingAccount != nullptr)
        gCallbackObj.triggerEvent(NUVTRADE_EVENT_ACCOUNT, accountText(*pTradingAccount).c_str());
    if (pRspInfo != nullptr && pRspInfo->ErrorID != 0) logError("OnRspQryTradingAccount", *pRspInfo);
    if (bIsLast) gCallbackObj.triggerEvent(NUVTRADE_EVENT_ACCOUNT_END, "OnRspQryTradingAccount query completed!");
}

void CQBHandler::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                          CThostFtdcRspInfoField* pRspInfo, int, bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    if (pInvestorPosition == nullptr) {
        // An empty answer ends here, whatever the last flag says; its error,
        // if any, goes to the log whatever the code.
        gCallbackObj.triggerEvent(NUVTRADE_EVENT_POSITIONS_END, "pInvestorPosition is null pointer from callback!");
        if (pRspInfo != nullptr) logError("OnRspQryInvestorPosition", *pRspInfo);
        return;
    }
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_POSITION, positionText(*pInvestorPosition).c_str());
    if (bIsLast) gCallbackObj.triggerEvent(NUVTRADE_EVENT_POSITIONS_END, "OnRspQryInvestorPosition query completed!");
}
