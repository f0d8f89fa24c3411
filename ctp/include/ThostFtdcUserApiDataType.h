// Type definitions and code constants of the CTP trader API, written from the
// published names. Character arrays carry one byte for the terminating NUL.
#ifndef THOST_FTDC_USER_API_DATA_TYPE_H
#define THOST_FTDC_USER_API_DATA_TYPE_H

// The values run 0, 1, 2 and are compiled into clients, so a new name belongs at the end. In CTP
// the first replays the trading day from its start, the second continues after what was last
// received, and the third sends just what is new.
enum THOST_TE_RESUME_TYPE { THOST_TERT_RESTART = 0, THOST_TERT_RESUME, THOST_TERT_QUICK };

// Eight digits, year first, then the NUL; in this form a plain text comparison also gives date
// order.
typedef char TThostFtdcDateType[9];
// A time such as "09:30:00" fills eight bytes and the NUL the ninth, so milliseconds need a field
// of their own.
typedef char TThostFtdcTimeType[9];
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcUserIDType[16];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcAppIDType[33];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcProtocolInfoType[11];
typedef char TThostFtdcMacAddressType[21];
typedef char TThostFtdcIPAddressType[16];
typedef char TThostFtdcSystemNameType[41];
typedef char TThostFtdcAccountIDType[13];
typedef char TThostFtdcInstrumentIDType[31];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcExchangeInstIDType[31];
typedef char TThostFtdcInstrumentNameType[21];
// Twelve usable characters of text. Compared as strings, "9" sorts after "10", so convert to
// numbers or pad to equal width before comparing.
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcTradeIDType[21];
typedef char TThostFtdcParticipantIDType[11];
typedef char TThostFtdcClientIDType[11];
typedef char TThostFtdcTraderIDType[21];
typedef char TThostFtdcBusinessUnitType[21];
// The limit is 80 bytes, not 80 characters: text with two bytes per character fits 40.
typedef char TThostFtdcErrorMsgType[81];
// Holds 500 bytes of text, so a statement of 1200 bytes needs three records of 500, 500 and 200.
typedef char TThostFtdcContentType[501];
// One offset code per leg, up to four. An order in a single instrument sets just the first
// character and leaves the rest NUL.
typedef char TThostFtdcCombOffsetFlagType[5];
typedef char TThostFtdcCombHedgeFlagType[5];
typedef char TThostFtdcCurrencyIDType[4];
typedef char TThostFtdcInvestUnitIDType[17];
typedef char TThostFtdcExchangeNameType[61];
typedef char TThostFtdcProductNameType[21];

typedef int TThostFtdcErrorIDType;
typedef int TThostFtdcFrontIDType;
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcSettlementIDType;
typedef int TThostFtdcSequenceNoType;
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcVolumeMultipleType;
typedef int TThostFtdcYearType;
typedef int TThostFtdcMonthType;
// An int, not a C++ bool: it takes four bytes in the records, and narrowing it would move the
// fields behind it.
typedef int TThostFtdcBoolType;
typedef int TThostFtdcInstallIDType;
typedef int TThostFtdcOrderActionRefType;
typedef int TThostFtdcMillisecType;

typedef double TThostFtdcPriceType;
typedef double TThostFtdcMoneyType;
typedef double TThostFtdcRatioType;
// A volume kept as a double, so totals above the int limit of 2147483647 still fit.
typedef double TThostFtdcLargeVolumeType;
typedef double TThostFtdcUnderlyingMultipleType;

typedef char TThostFtdcAppTypeType;
#define THOST_FTDC_APP_TYPE_Investor '1'

// The codes are characters: '0' is byte 48, not zero. A zero-filled record therefore holds no
// valid direction, and the field must be set explicitly.
typedef char TThostFtdcDirectionType;
#define THOST_FTDC_D_Buy '0'
#define THOST_FTDC_D_Sell '1'

typedef char TThostFtdcOrderPriceTypeType;
#define THOST_FTDC_OPT_AnyPrice '1'
#define THOST_FTDC_OPT_LimitPrice '2'
#define THOST_FTDC_OPT_BestPrice '3'
#define THOST_FTDC_OPT_LastPrice '4'

// Exchanges such as SHFE keep today's and earlier positions apart, and there the closing code must
// name the right part; elsewhere the plain close is enough.
typedef char TThostFtdcOffsetFlagType;
#define THOST_FTDC_OF_Open '0'
#define THOST_FTDC_OF_Close '1'
#define THOST_FTDC_OF_ForceClose '2'
#define THOST_FTDC_OF_CloseToday '3'
#define THOST_FTDC_OF_CloseYesterday '4'

typedef char TThostFtdcHedgeFlagType;
#define THOST_FTDC_HF_Speculation '1'
#define THOST_FTDC_HF_Arbitrage '2'
#define THOST_FTDC_HF_Hedge '3'

typedef char TThostFtdcTimeConditionType;
#define THOST_FTDC_TC_IOC '1'
#define THOST_FTDC_TC_GFS '2'
#define THOST_FTDC_TC_GFD '3'
#define THOST_FTDC_TC_GTD '4'
#define THOST_FTDC_TC_GTC '5'
#define THOST_FTDC_TC_GFA '6'

// Read together with the time condition. With THOST_FTDC_TC_IOC, '1' accepts a partial fill and
// drops the rest, while '3' asks for the whole volume or nothing.
typedef char TThostFtdcVolumeConditionType;
#define THOST_FTDC_VC_AV '1'
#define THOST_FTDC_VC_MV '2'
#define THOST_FTDC_VC_CV '3'

typedef char TThostFtdcContingentConditionType;
#define THOST_FTDC_CC_Immediately '1'
#define THOST_FTDC_CC_Touch '2'
#define THOST_FTDC_CC_TouchProfit '3'

typedef char TThostFtdcForceCloseReasonType;
#define THOST_FTDC_FCC_NotForceClose '0'

typedef char TThostFtdcActionFlagType;
#define THOST_FTDC_AF_Delete '0'
#define THOST_FTDC_AF_Modify '3'

// In '1' and '3' the order still waits in the book. A cancelled order may have traded in part, so
// read VolumeTraded along with '5'.
typedef char TThostFtdcOrderStatusType;
#define THOST_FTDC_OST_AllTraded '0'
#define THOST_FTDC_OST_PartTradedQueueing '1'
#define THOST_FTDC_OST_PartTradedNotQueueing '2'
#define THOST_FTDC_OST_NoTradeQueueing '3'
#define THOST_FTDC_OST_NoTradeNotQueueing '4'
#define THOST_FTDC_OST_Canceled '5'
#define THOST_FTDC_OST_Unknown 'a'
#define THOST_FTDC_OST_NotTouched 'b'
#define THOST_FTDC_OST_Touched 'c'

// Follows the latest submission, separately from OrderStatus. The two sets share characters: '5'
// is a rejected cancel here but a cancelled order there.
typedef char TThostFtdcOrderSubmitStatusType;
#define THOST_FTDC_OSS_InsertSubmitted '0'
#define THOST_FTDC_OSS_CancelSubmitted '1'
#define THOST_FTDC_OSS_ModifySubmitted '2'
#define THOST_FTDC_OSS_Accepted '3'
#define THOST_FTDC_OSS_InsertRejected '4'
#define THOST_FTDC_OSS_CancelRejected '5'
#define THOST_FTDC_OSS_ModifyRejected '6'

typedef char TThostFtdcOrderActionStatusType;
#define THOST_FTDC_OAS_Submitted 'a'
#define THOST_FTDC_OAS_Accepted 'b'
#define THOST_FTDC_OAS_Rejected 'c'

typedef char TThostFtdcOrderSourceType;
#define THOST_FTDC_OSRC_Participant '0'
#define THOST_FTDC_OSRC_Administrator '1'

typedef char TThostFtdcOrderTypeType;
#define THOST_FTDC_ORDT_Normal '0'

typedef char TThostFtdcTradingRoleType;
#define THOST_FTDC_ER_Broker '1'
#define THOST_FTDC_ER_Host '2'
#define THOST_FTDC_ER_Maker '3'

typedef char TThostFtdcTradeTypeType;
#define THOST_FTDC_TRDT_Common '0'

typedef char TThostFtdcPriceSourceType;
#define THOST_FTDC_PSRC_LastPrice '0'
#define THOST_FTDC_PSRC_Buy '1'
#define THOST_FTDC_PSRC_Sell '2'

typedef char TThostFtdcTradeSourceType;
#define THOST_FTDC_TSRC_NORMAL '0'
#define THOST_FTDC_TSRC_QUERY '1'

// Not interchangeable with the buy and sell codes: '1' is net here and sell there, and since both
// types are plain char the compiler accepts a mix-up.
typedef char TThostFtdcPosiDirectionType;
#define THOST_FTDC_PD_Net '1'
#define THOST_FTDC_PD_Long '2'
#define THOST_FTDC_PD_Short '3'

typedef char TThostFtdcPositionDateType;
#define THOST_FTDC_PSD_Today '1'
#define THOST_FTDC_PSD_History '2'

typedef char TThostFtdcProductClassType;
#define THOST_FTDC_PC_Futures '1'
#define THOST_FTDC_PC_Options '2'
#define THOST_FTDC_PC_Combination '3'

typedef char TThostFtdcInstLifePhaseType;
#define THOST_FTDC_IP_NotStart '0'
#define THOST_FTDC_IP_Started '1'
#define THOST_FTDC_IP_Pause '2'
#define THOST_FTDC_IP_Expired '3'

typedef char TThostFtdcPositionTypeType;
#define THOST_FTDC_PT_Net '1'
#define THOST_FTDC_PT_Gross '2'

// A property of the instrument or product, whereas THOST_FTDC_PSD codes describe one position
// record; '2' has a different meaning in each set.
typedef char TThostFtdcPositionDateTypeType;
#define THOST_FTDC_PDT_UseHistory '1'
#define THOST_FTDC_PDT_NoUseHistory '2'

typedef char TThostFtdcMaxMarginSideAlgorithmType;
#define THOST_FTDC_MMSA_NO '0'
#define THOST_FTDC_MMSA_YES '1'

typedef char TThostFtdcInvestorRangeType;
#define THOST_FTDC_IR_All '1'
#define THOST_FTDC_IR_Group '2'
#define THOST_FTDC_IR_Single '3'

typedef char TThostFtdcExchangePropertyType;
#define THOST_FTDC_EXP_Normal '0'
#define THOST_FTDC_EXP_GenOrderByTrade '1'

typedef char TThostFtdcCloseDealTypeType;
#define THOST_FTDC_CDT_Normal '0'
#define THOST_FTDC_CDT_SpecFirst '1'

typedef char TThostFtdcMortgageFundUseRangeType;
#define THOST_FTDC_MFUR_None '0'

typedef char TThostFtdcBizTypeType;
#define THOST_FTDC_BZTP_Future '1'

typedef char TThostFtdcSpecPosiTypeType;

#endif
