namespace NUVTradeInterface
{
    /// <summary>
    /// The codes a host and the adapter exchange, as the native header
    /// &lt;nuvtrade/host_codes.h&gt; names them: each constant is a macro
    /// NUVTRADE_NAME of that header under its name in Pascal case
    /// (NUVTRADE_EVENT_LOGGED_IN is <see cref="EventLoggedIn"/>). The managed
    /// tests check that the two agree, name for name and value for value.
    /// </summary>
    public static class HostCodes
    {
        /// <summary>reqMiscellaneous: log in with "user,password"; answered by event 3 or 4.</summary>
        public const int RequestLogin = 10;
        /// <summary>reqMiscellaneous: download the instruments; events 100 per instrument, 101 at the end.</summary>
        public const int RequestInstruments = 100;
        /// <summary>reqMiscellaneous: query positions (a host contract code, or "" for all); events 102, 103.</summary>
        public const int RequestPositions = 102;
        /// <summary>reqMiscellaneous: query the account; events 104, 105.</summary>
        public const int RequestAccount = 104;

        /// <summary>onUpperEvent: the front is connected.</summary>
        public const int EventConnected = 0;
        /// <summary>onUpperEvent: the front is disconnected; the text gives the reason code.</summary>
        public const int EventDisconnected = 1;
        /// <summary>onUpperEvent: the login was accepted.</summary>
        public const int EventLoggedIn = 3;
        /// <summary>onUpperEvent: the login was refused.</summary>
        public const int EventLoginFailed = 4;
        /// <summary>onUpperEvent: the settlement statement is confirmed.</summary>
        public const int EventSettlementConfirmed = 98;
        /// <summary>onUpperEvent: one instrument's description.</summary>
        public const int EventInstrument = 100;
        /// <summary>onUpperEvent: the instrument download has ended.</summary>
        public const int EventInstrumentsEnd = 101;
        /// <summary>onUpperEvent: one position record.</summary>
        public const int EventPosition = 102;
        /// <summary>onUpperEvent: the position query has ended.</summary>
        public const int EventPositionsEnd = 103;
        /// <summary>onUpperEvent: one account record.</summary>
        public const int EventAccount = 104;
        /// <summary>onUpperEvent: the account query has ended.</summary>
        public const int EventAccountEnd = 105;

        /// <summary>The level of every writeLog line.</summary>
        public const int LogLevel = 2;

        /// <summary>Message type of new orders and order reports.</summary>
        public const string MessageOrder = "ORDER001";
        /// <summary>Message type of cancels and cancel reports.</summary>
        public const string MessageCancel = "CANCEL01";
        /// <summary>Message type of modifies and their answers.</summary>
        public const string MessageModify = "MODIFY01";
        /// <summary>Message type of fill reports.</summary>
        public const string MessageTrade = "FILCST01";

        /// <summary>Result code: success.</summary>
        public const string ResultOk = "00000";
        /// <summary>Result code: the order insert was refused.</summary>
        public const string ResultInsertFailed = "20000";
        /// <summary>Result code: the front was not connected.</summary>
        public const string ResultNetworkFailed = "20002";
        /// <summary>Result code: the cancel was refused.</summary>
        public const string ResultCancelFailed = "20014";
        /// <summary>Result code: the modify was refused.</summary>
        public const string ResultModifyFailed = "20016";

        /// <summary>Fields of a new order command, header block included.</summary>
        public const int OrderCommandFields = 26;
        /// <summary>Fields of a cancel command.</summary>
        public const int CancelCommandFields = 26;
        /// <summary>Fields of a modify command.</summary>
        public const int ModifyCommandFields = 27;

        /// <summary>Body fields of an order report.</summary>
        public const int OrderBodyFields = 27;
        /// <summary>Body fields of a cancel report.</summary>
        public const int CancelBodyFields = 19;
        /// <summary>Body fields of a fill report.</summary>
        public const int TradeBodyFields = 21;

        /// <summary>placeOrder, reqMiscellaneous: the request was sent.</summary>
        public const int CallSent = 0;
        /// <summary>Refused by the trader API: not connected.</summary>
        public const int CallNotConnected = -1;
        /// <summary>Refused by the trader API: too many requests in flight; ask again later.</summary>
        public const int CallTooManyInFlight = -2;
        /// <summary>Refused by the trader API: over the per-second rate; ask again later.</summary>
        public const int CallOverRate = -3;
        /// <summary>Refused by the adapter itself: nothing was sent, a log line says why.</summary>
        public const int CallRefused = -4;
    }
}
