// Request and answer records of the CTP trader API, written from the published
// names, with the field lists of the API version whose login record is 188 bytes.
#ifndef THOST_FTDC_USER_API_STRUCT_H
#define THOST_FTDC_USER_API_STRUCT_H

#include "ThostFtdcUserApiDataType.h"

// Every field is a char array, so the record has no padding and its size is the plain sum
// 9+11+16+41+11+11+11+21+41+16 = 188. Zero the whole record before filling it, so that unused
// fields are empty strings.
struct CThostFtdcReqUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    // Takes up to 40 characters; a copy has to leave the last byte as NUL.
    TThostFtdcPasswordType Password;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcProductInfoType InterfaceProductInfo;
    TThostFtdcProtocolInfoType ProtocolInfo;
    TThostFtdcMacAddressType MacAddress;
    TThostFtdcPasswordType OneTimePassword;
    TThostFtdcIPAddressType ClientIPAddress;
};

// Besides confirming the login, this supplies what a client needs for the session: its identity,
// the last order reference and the exchange clocks.
struct CThostFtdcRspUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcTimeType LoginTime;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcSystemNameType SystemName;
    // Together with SessionID this identifies the login session. Orders carry both, so a client
    // can tell its own orders from those of another session of the same user.
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    // New references should continue above this one. It is text: parse "41" to 41, add one, and
    // write "42" back.
    TThostFtdcOrderRefType MaxOrderRef;
    // The five exchange times let a client work out a separate clock offset for each exchange. One
    // can be blank or malformed, so check the text before parsing it.
    TThostFtdcTimeType SHFETime;
    TThostFtdcTimeType DCETime;
    TThostFtdcTimeType CZCETime;
    TThostFtdcTimeType FFEXTime;
    TThostFtdcTimeType INETime;
};

// Client authentication, sent after connecting and before the login. AuthCode
// is the secret a broker issues for the AppID.
struct CThostFtdcReqAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcAppIDType AppID;
    // Sixteen characters plus NUL. This is absent from the answer record, so it is not echoed to
    // the client.
    TThostFtdcAuthCodeType AuthCode;
    TThostFtdcProductInfoType UserProductInfo;
};

struct CThostFtdcRspAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcAppIDType AppID;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcAppTypeType AppType;
};

struct CThostFtdcUserLogoutField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
};

// Accompanies most answers. An ErrorID of 0 means success, so the presence of this record alone
// does not signal a failure.
struct CThostFtdcRspInfoField {
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcQrySettlementInfoField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // Picks the day whose statement is wanted; by CTP convention an empty field asks for the
    // latest one.
    TThostFtdcDateType TradingDay;
};

struct CThostFtdcSettlementInfoField {
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // Orders the pieces of one statement. Since a cut falls at a byte count, it can split a
    // multi-byte character, so join the pieces before decoding the text.
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcContentType Content;
};

// Serves as the request, as its answer and as the record of the confirmation query. An empty
// ConfirmDate in a query answer tells that nothing has been confirmed.
struct CThostFtdcSettlementInfoConfirmField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcDateType ConfirmDate;
    TThostFtdcTimeType ConfirmTime;
};

// The fields act as filters, and by CTP convention an empty one matches everything, so a zeroed
// record asks for all instruments.
struct CThostFtdcQryInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
};

struct CThostFtdcInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentNameType InstrumentName;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
    TThostFtdcProductClassType ProductClass;
    TThostFtdcYearType DeliveryYear;
    TThostFtdcMonthType DeliveryMonth;
    // Market and limit orders have separate volume bounds, so check an order against the pair for
    // its price type and split it when it exceeds the maximum.
    TThostFtdcVolumeType MaxMarketOrderVolume;
    TThostFtdcVolumeType MinMarketOrderVolume;
    TThostFtdcVolumeType MaxLimitOrderVolume;
    TThostFtdcVolumeType MinLimitOrderVolume;
    // Turns a price into money: at a multiple of 10, one lot at 3500 is worth 35000, and a tick of
    // 1 is worth 10.
    TThostFtdcVolumeMultipleType VolumeMultiple;
    // Order prices must be whole multiples of this. As a double such as 0.2 is not exact, round
    // price / PriceTick to the nearest integer instead of testing for a zero remainder.
    TThostFtdcPriceType PriceTick;
    TThostFtdcDateType CreateDate;
    TThostFtdcDateType OpenDate;
    TThostFtdcDateType ExpireDate;
    TThostFtdcDateType StartDelivDate;
    TThostFtdcDateType EndDelivDate;
    TThostFtdcInstLifePhaseType InstLifePhase;
    TThostFtdcBoolType IsTrading;
    TThostFtdcPositionTypeType PositionType;
    TThostFtdcPositionDateTypeType PositionDateType;
    // General ratios of the instrument. The rates that apply to one investor come from the margin
    // rate query and can be higher.
    TThostFtdcRatioType LongMarginRatio;
    TThostFtdcRatioType ShortMarginRatio;
    TThostFtdcMaxMarginSideAlgorithmType MaxMarginSideAlgorithm;
};

struct CThostFtdcQryInvestorPositionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// One investor can have several records for an instrument, told apart by PosiDirection, HedgeFlag
// and PositionDate. Use all of them in a key, or long and short records overwrite each other.
struct CThostFtdcInvestorPositionField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcPosiDirectionType PosiDirection;
    TThostFtdcHedgeFlagType HedgeFlag;
    // Where an exchange separates today's position from earlier ones, each part has its own record
    // and both must be added for the total.
    TThostFtdcPositionDateType PositionDate;
    // In CTP this is the volume carried over at the start of the day and does not shrink with
    // closes. Carry over 10, close 4 of them and open 3: Position is 9, TodayPosition 3, and the
    // earlier part still held is 9 - 3 = 6.
    TThostFtdcVolumeType YdPosition;
    TThostFtdcVolumeType Position;
    TThostFtdcVolumeType LongFrozen;
    TThostFtdcVolumeType ShortFrozen;
    TThostFtdcMoneyType LongFrozenAmount;
    TThostFtdcMoneyType ShortFrozenAmount;
    TThostFtdcVolumeType OpenVolume;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType OpenAmount;
    TThostFtdcMoneyType CloseAmount;
    // Values carried-over lots at the previous settlement price, while OpenCost keeps the opening
    // price. Two lots opened at 3500 and settled at 3600 with a multiple of 10 give 72000 here and
    // 70000 in OpenCost.
    TThostFtdcMoneyType PositionCost;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType UseMargin;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType OpenCost;
    TThostFtdcMoneyType ExchangeMargin;
    TThostFtdcVolumeType CombPosition;
    TThostFtdcVolumeType CombLongFrozen;
    TThostFtdcVolumeType CombShortFrozen;
    // Measured from the previous settlement price for carried-over lots; CloseProfitByTrade
    // measures from the opening price. The two are alternative views of the same closes, so never
    // add them.
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    TThostFtdcVolumeType TodayPosition;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
};

struct CThostFtdcQryTradingAccountField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

// A snapshot of the account's money. The fields starting with Pre hold the previous settlement's
// figures, the others the current day's.
struct CThostFtdcTradingAccountField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcMoneyType PreMortgage;
    TThostFtdcMoneyType PreCredit;
    TThostFtdcMoneyType PreDeposit;
    TThostFtdcMoneyType PreBalance;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType InterestBase;
    TThostFtdcMoneyType Interest;
    TThostFtdcMoneyType Deposit;
    TThostFtdcMoneyType Withdraw;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    // Margin of positions already held. FrozenMargin is what working orders would need; it moves
    // here as they fill and is freed when they are cancelled.
    TThostFtdcMoneyType CurrMargin;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcMoneyType Balance;
    // What is left for new orders. With a Balance of 100000, CurrMargin 20000, FrozenMargin 5000
    // and FrozenCommission 10, and nothing else held back, it is 74990. Balance alone overstates
    // what can be spent.
    TThostFtdcMoneyType Available;
    // Can be below Available, because brokers may bar part of the money, such as unsettled profit,
    // from withdrawal.
    TThostFtdcMoneyType WithdrawQuota;
    TThostFtdcMoneyType Reserve;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType Credit;
    TThostFtdcMoneyType Mortgage;
    TThostFtdcMoneyType ExchangeMargin;
    TThostFtdcMoneyType DeliveryMargin;
    TThostFtdcMoneyType ExchangeDeliveryMargin;
};

// The order as the client sends it. The code fields are characters with no valid zero value, so
// each one that matters must be set even after the record has been zeroed.
struct CThostFtdcInputOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    // Chosen by the client and unique within a session. With FrontID and SessionID it identifies
    // the order before the exchange has given it an OrderSysID.
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    // Set the first character to the offset code and end the string after it; assigning the code
    // to the array as a whole does not compile.
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    // Follows OrderPriceType: a limit order needs a price on the tick grid, while a market order
    // does not use it and conventionally sends 0.
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    // Matters just for THOST_FTDC_TC_GTD; other time conditions leave it empty.
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    // The smallest acceptable fill, used with THOST_FTDC_VC_MV; CTP clients otherwise send 1.
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    // Trigger price for the contingent conditions. It has no role when the condition is
    // THOST_FTDC_CC_Immediately.
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcBoolType IsSwapOrder;
    TThostFtdcExchangeIDType ExchangeID;
};

// Begins with the input order's fields and adds what the front and the exchange know: identifiers,
// status, volumes and times. It serves both OnRtnOrder and the order query.
struct CThostFtdcOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    // Tells how the last submission fared, while OrderStatus tells where the order stands. After a
    // refused cancel this is '5' and the order may well still be working.
    TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
    TThostFtdcSequenceNoType NotifySequence;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    // Given by the exchange, so it is empty in the first returns of a new order. It is unique per
    // exchange, not overall, hence the pairing with ExchangeID.
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcOrderSourceType OrderSource;
    TThostFtdcOrderStatusType OrderStatus;
    TThostFtdcOrderTypeType OrderType;
    // Cumulative, not the size of the latest fill. Two fills of 3 and 1 bring it to 4; the single
    // sizes come in the trade records.
    TThostFtdcVolumeType VolumeTraded;
    // The volume still untraded, despite the name: an order for 10 with VolumeTraded 4 has 6 here.
    // Cancelling the order does not turn those 6 into trades.
    TThostFtdcVolumeType VolumeTotal;
    TThostFtdcDateType InsertDate;
    TThostFtdcTimeType InsertTime;
    TThostFtdcTimeType ActiveTime;
    TThostFtdcTimeType SuspendTime;
    TThostFtdcTimeType UpdateTime;
    TThostFtdcTimeType CancelTime;
    TThostFtdcTraderIDType ActiveTraderID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcSequenceNoType SequenceNo;
    // Compare this, SessionID and OrderRef with the login's values. OrderRef alone is not enough,
    // since another session can use the same number.
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcProductInfoType UserProductInfo;
    // Text for people, where a refusal's reason appears. Base decisions on the status codes, as
    // the wording can change.
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcUserIDType ActiveUserID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcOrderSysIDType RelativeOrderSysID;
    TThostFtdcVolumeType ZCETotalTradedVolume;
    TThostFtdcBoolType IsSwapOrder;
};

// One fill. An order that trades in parts yields one record per part, each with its own Price and
// Volume.
struct CThostFtdcTradeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcExchangeIDType ExchangeID;
    // Both sides of a trade can carry the same number, so an account that trades with itself needs
    // Direction in the key as well.
    TThostFtdcTradeIDType TradeID;
    TThostFtdcDirectionType Direction;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcTradingRoleType TradingRole;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    // A single code here, where the order has a string with one code per leg; compare it with
    // CombOffsetFlag[0], not with the array.
    TThostFtdcOffsetFlagType OffsetFlag;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcPriceType Price;
    TThostFtdcVolumeType Volume;
    TThostFtdcDateType TradeDate;
    TThostFtdcTimeType TradeTime;
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcPriceSourceType PriceSource;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcTradeSourceType TradeSource;
};

// Names an existing order in one of two ways: FrontID, SessionID and OrderRef, or ExchangeID and
// OrderSysID. The first works even before the exchange has numbered the order.
struct CThostFtdcInputOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // Numbers the action itself, while OrderRef refers to the order being acted upon.
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    // These are the session values of the order's insertion, not of the current login; after a
    // reconnect they differ, so copy them from the stored order.
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    // With '0' the order is cancelled, and LimitPrice and VolumeChange have no part in it; they
    // belong to '3'.
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcUserIDType UserID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// Describes an action after processing: the request's fields plus times, local numbers and a
// result.
struct CThostFtdcOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcDateType ActionDate;
    TThostFtdcTimeType ActionTime;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    // Number of the action, whereas OrderLocalID beside it belongs to the order.
    TThostFtdcOrderLocalIDType ActionLocalID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcOrderActionStatusType OrderActionStatus;
    TThostFtdcUserIDType UserID;
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcInstrumentIDType InstrumentID;
};

// The records of the further calls a trading program uses: logout, password
// change, the day's orders, trades and position details, rates, market data,
// exchanges and products.

struct CThostFtdcUserPasswordUpdateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcPasswordType OldPassword;
    TThostFtdcPasswordType NewPassword;
};

// Asks whether a settlement was confirmed; the answer reuses CThostFtdcSettlementInfoConfirmField.
struct CThostFtdcQrySettlementInfoConfirmField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcCurrencyIDType CurrencyID;
};

struct CThostFtdcQryOrderField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    // Start and end bound the insertion time, both as HH:MM:SS text; left empty they do not
    // restrict the query.
    TThostFtdcTimeType InsertTimeStart;
    TThostFtdcTimeType InsertTimeEnd;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcQryTradeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcTimeType TradeTimeStart;
    TThostFtdcTimeType TradeTimeEnd;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcQryInvestorPositionDetailField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

// One record per opening trade, where CThostFtdcInvestorPositionField sums them up. Direction uses
// the buy and sell codes, so a long position shows '0' here but '2' in PosiDirection.
struct CThostFtdcInvestorPositionDetailField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcDirectionType Direction;
    // Together with TradeID this points to the opening trade. Comparing it with TradingDay
    // separates today's lots from carried-over ones.
    TThostFtdcDateType OpenDate;
    TThostFtdcTradeIDType TradeID;
    // The part still open. A fully closed trade can remain listed with 0, its closed lots in
    // CloseVolume, so skip zero volumes when summing positions.
    TThostFtdcVolumeType Volume;
    TThostFtdcPriceType OpenPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcInstrumentIDType CombInstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    // For one long lot opened at 3500 on an earlier day, settled at 3600 and now at 3650, with a
    // multiple of 10, this is 500 and PositionProfitByTrade is 1500. For a lot opened today both
    // start from the opening price and agree.
    TThostFtdcMoneyType PositionProfitByDate;
    TThostFtdcMoneyType PositionProfitByTrade;
    TThostFtdcMoneyType Margin;
    TThostFtdcMoneyType ExchMargin;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
    TThostFtdcPriceType LastSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType CloseAmount;
    TThostFtdcVolumeType TimeFirstVolume;
    TThostFtdcInvestUnitIDType InvestUnitID;
    TThostFtdcSpecPosiTypeType SpecPosiType;
};

struct CThostFtdcQryInstrumentMarginRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcInstrumentMarginRateField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    // A fraction of contract value, while LongMarginRatioByVolume is money per lot; the margin is
    // the sum of both parts. Two lots at 4000 with a multiple of 10 and 0.1 here need 80000 x 0.1
    // = 8000, plus twice the per-lot amount.
    TThostFtdcRatioType LongMarginRatioByMoney;
    TThostFtdcMoneyType LongMarginRatioByVolume;
    TThostFtdcRatioType ShortMarginRatioByMoney;
    TThostFtdcMoneyType ShortMarginRatioByVolume;
    TThostFtdcBoolType IsRelative;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcQryInstrumentCommissionRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcInstrumentCommissionRateField {
    // By CTP convention this may hold a product code instead of the instrument asked for, when the
    // rate applies to the whole product; match answers by nRequestID.
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // Fee as a fraction of contract value, with OpenRatioByVolume as money per lot despite its
    // ratio type. For 80000 of value in 2 lots, 0.0001 and 3 give 8 + 6 = 14.
    TThostFtdcRatioType OpenRatioByMoney;
    TThostFtdcRatioType OpenRatioByVolume;
    TThostFtdcRatioType CloseRatioByMoney;
    TThostFtdcRatioType CloseRatioByVolume;
    // Closing lots opened the same day has its own rate, which can be far above or below the
    // normal closing rate, so a fee estimate must know which lots are closed.
    TThostFtdcRatioType CloseTodayRatioByMoney;
    TThostFtdcRatioType CloseTodayRatioByVolume;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcBizTypeType BizType;
    TThostFtdcInvestUnitIDType InvestUnitID;
};

struct CThostFtdcQryDepthMarketDataField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
};

// One instrument's market: last trade, the day's figures, limits and the best
// five price levels on each side.
struct CThostFtdcDepthMarketDataField {
    TThostFtdcDateType TradingDay;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcPriceType LastPrice;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType PreClosePrice;
    TThostFtdcLargeVolumeType PreOpenInterest;
    // Empty until the first trade of the day. CTP marks a price that does not exist with the
    // largest double, so test the range before calculating with this or other prices.
    TThostFtdcPriceType OpenPrice;
    TThostFtdcPriceType HighestPrice;
    TThostFtdcPriceType LowestPrice;
    // Total since the start of the trading day, like Turnover. The volume between two ticks is the
    // difference: 1215 after 1200 means 15 lots.
    TThostFtdcVolumeType Volume;
    TThostFtdcMoneyType Turnover;
    TThostFtdcLargeVolumeType OpenInterest;
    TThostFtdcPriceType ClosePrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcPriceType UpperLimitPrice;
    TThostFtdcPriceType LowerLimitPrice;
    TThostFtdcRatioType PreDelta;
    TThostFtdcRatioType CurrDelta;
    TThostFtdcTimeType UpdateTime;
    // Completes UpdateTime, which stops at seconds: "14:59:59" with 500 means 14:59:59.500. Two
    // ticks within the same second can be ordered only with this field.
    TThostFtdcMillisecType UpdateMillisec;
    // Level 1 is the best price and the levels move away from the market from there. A side with
    // no orders, as at a price limit, has no usable price, so check the volume too.
    TThostFtdcPriceType BidPrice1;
    TThostFtdcVolumeType BidVolume1;
    TThostFtdcPriceType AskPrice1;
    TThostFtdcVolumeType AskVolume1;
    TThostFtdcPriceType BidPrice2;
    TThostFtdcVolumeType BidVolume2;
    TThostFtdcPriceType AskPrice2;
    TThostFtdcVolumeType AskVolume2;
    TThostFtdcPriceType BidPrice3;
    TThostFtdcVolumeType BidVolume3;
    TThostFtdcPriceType AskPrice3;
    TThostFtdcVolumeType AskVolume3;
    TThostFtdcPriceType BidPrice4;
    TThostFtdcVolumeType BidVolume4;
    TThostFtdcPriceType AskPrice4;
    TThostFtdcVolumeType AskVolume4;
    TThostFtdcPriceType BidPrice5;
    TThostFtdcVolumeType BidVolume5;
    TThostFtdcPriceType AskPrice5;
    TThostFtdcVolumeType AskVolume5;
    TThostFtdcPriceType AveragePrice;
    // The calendar day of the tick. In a night session TradingDay already names the next trading
    // day, so build timestamps from this field.
    TThostFtdcDateType ActionDay;
};

struct CThostFtdcQryExchangeField {
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcExchangeField {
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeNameType ExchangeName;
    TThostFtdcExchangePropertyType ExchangeProperty;
};

struct CThostFtdcQryProductField {
    TThostFtdcInstrumentIDType ProductID;
    TThostFtdcProductClassType ProductClass;
    TThostFtdcExchangeIDType ExchangeID;
};

// Holds the rules shared by a product's instruments. It lacks what varies by contract, such as
// delivery and expiry dates, which are in CThostFtdcInstrumentField.
struct CThostFtdcProductField {
    TThostFtdcInstrumentIDType ProductID;
    TThostFtdcProductNameType ProductName;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcProductClassType ProductClass;
    TThostFtdcVolumeMultipleType VolumeMultiple;
    TThostFtdcPriceType PriceTick;
    TThostFtdcVolumeType MaxMarketOrderVolume;
    TThostFtdcVolumeType MinMarketOrderVolume;
    TThostFtdcVolumeType MaxLimitOrderVolume;
    TThostFtdcVolumeType MinLimitOrderVolume;
    TThostFtdcPositionTypeType PositionType;
    TThostFtdcPositionDateTypeType PositionDateType;
    TThostFtdcCloseDealTypeType CloseDealType;
    TThostFtdcCurrencyIDType TradeCurrencyID;
    TThostFtdcMortgageFundUseRangeType MortgageFundUseRange;
    TThostFtdcInstrumentIDType ExchangeProductID;
    TThostFtdcUnderlyingMultipleType UnderlyingMultiple;
};

// An instrument named in a market-data subscription's answer.
struct CThostFtdcSpecificInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
};

#if defined(__cplusplus) && __cplusplus >= 201103L
// The adapter's layouts are fixed by this API version; a field added or removed
// would change these sizes.
static_assert(sizeof(CThostFtdcReqUserLoginField) == 188, "login record of this API version");
// The last field ends at byte 189, and three bytes of tail padding round the size up to a multiple
// of 8 for the doubles, giving 192.
static_assert(sizeof(CThostFtdcInputOrderField) == 192, "order insert record of this API version");
// Char arrays alone, so 11+16+33+17+11 = 88 without padding. Field order matters as well, although
// moving a field leaves this sum unchanged.
static_assert(sizeof(CThostFtdcReqAuthenticateField) == 88, "authentication request of this API version");
// 11+16+33+11 and one byte for AppType make 72.
static_assert(sizeof(CThostFtdcRspAuthenticateField) == 72, "authentication answer of this API version");
// InstrumentID ends at byte 147, and five bytes of tail padding bring the size to 152.
static_assert(sizeof(CThostFtdcInputOrderActionField) == 152, "order action record of this API version");
#endif

#endif
