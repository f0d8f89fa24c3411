namespace NUVTradeInterface
{
    /// <summary>
    /// The host's server: the one way the adapter reaches the host. The methods
    /// are called synchronously on the adapter's API thread (events, reports,
    /// log lines) and on the host thread whose request was refused, possibly at
    /// the same time, so they must be safe on two threads at once. What they
    /// throw is caught, reported on standard error and goes no further.
    /// </summary>
    public abstract class CommunicationServer
    {
        /// <summary>One host message: layout A (eight '@'-terminated header fields,
        /// the character U+0001, an optional '@'-joined body) or layout B (a
        /// command's header block with the result code in field 4, closed by '&amp;').</summary>
        public abstract void SendString(string message);

        /// <summary>An event: 0 connected, 1 disconnected, 3 login accepted, 4 login
        /// refused, 98 settlement confirmed, 100/101 instrument record/end,
        /// 102/103 position record/end, 104/105 account record/end.</summary>
        public abstract void onUpperEvent(int code, string text);

        /// <summary>A log line; the adapter always uses level 2.</summary>
        public abstract void writeLog(int level, string line);
    }
}
