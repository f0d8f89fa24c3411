using System;

namespace NUVTradeInterface
{
    /// <summary>What a host method threw into the adapter: the event data of
    /// <see cref="NUVTradeAdapterDN.HostException"/>.</summary>
    public sealed class HostExceptionEventArgs : EventArgs
    {
        /// <summary>Made by the adapter for each exception a host method threw.</summary>
        /// <param name="method">The method that threw: "SendString", "onUpperEvent" or "writeLog".</param>
        /// <param name="exception">The exception, whole.</param>
        /// <exception cref="ArgumentNullException"><paramref name="method"/> or
        /// <paramref name="exception"/> is null.</exception>
        public HostExceptionEventArgs(string method, Exception exception)
        {
            ArgumentNullException.ThrowIfNull(method);
            ArgumentNullException.ThrowIfNull(exception);
            Method = method;
            Exception = exception;
        }

        /// <summary>The host method that threw: "SendString", "onUpperEvent" or "writeLog".</summary>
        public string Method { get; }

        /// <summary>The exception as it was thrown: its type, message, stack trace and inner
        /// exceptions.</summary>
        public Exception Exception { get; }
    }
}
