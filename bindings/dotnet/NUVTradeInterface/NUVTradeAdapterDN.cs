using System;
using System.Security.Cryptography;
using System.Threading;

namespace NUVTradeInterface
{
    /// <summary>
    /// The adapter's facade. One instance per process: the callback bridge, the
    /// front address, the code maps and the order registry are process-wide, and
    /// a second instance's init sends the callbacks of both to its server. Call
    /// in this order: constructor, init, start, any requests (from any threads),
    /// stop, Dispose.
    /// </summary>
    public class NUVTradeAdapterDN : IDisposable
    {
        private static int abiChecked;

        private readonly AdapterHandle m_impl;
        private CommunicationServer? commuServer;

        /// <summary>Creates the native adapter; nothing connects yet.
        /// <see cref="getCurrentOrderID"/> returns <paramref name="lastOrderID"/> from now on.</summary>
        /// <exception cref="DllNotFoundException">The native libraries are not beside the assembly
        /// nor in its runtimes/linux-x64/native folder.</exception>
        public NUVTradeAdapterDN(int lastOrderID)
        {
            CheckAbi();
            m_impl = NativeMethods.nuvtrade_create(lastOrderID);
            if (m_impl.IsInvalid) throw new InvalidOperationException("nuvtrade: the native adapter could not be created (see standard error)");
        }

        /// <summary>Destroys the native adapter when the host dropped this object
        /// without <see cref="Dispose"/>. The destroy waits for a callback in
        /// progress to return, so it runs on a thread of its own, never on the
        /// finalizer thread. It does not stop the adapter.</summary>
        ~NUVTradeAdapterDN()
        {
            // A constructor that threw left no handle.
            m_impl?.Dispose();
        }

        /// <summary>Points every callback at <paramref name="commuServer"/> (held until the
        /// process ends) and stores the front address and the login data. Limits in UTF-8
        /// converted to GBK: broker 10 bytes, user 12, password 40, address 255; a longer
        /// value, or one holding a NUL, is refused with a log line naming it and not stored,
        /// and the others are stored. Characters with no GBK form become '?'.</summary>
        public unsafe void init(CommunicationServer commuServer, string upperURL, string brokerID, string userID, string psw)
        {
            ArgumentNullException.ThrowIfNull(commuServer);
            byte[] url = Utf8Text.Of(upperURL, nameof(upperURL));
            byte[] broker = Utf8Text.Of(brokerID, nameof(brokerID));
            byte[] user = Utf8Text.Of(userID, nameof(userID));
            byte[] password = Utf8Text.Of(psw, nameof(psw));
            ThrowIfDisposed();
            HostRecord host = HostBridge.RecordFor(commuServer);
            this.commuServer = commuServer;
            try
            {
                fixed (byte* u = url, b = broker, i = user, p = password)
                {
                    Check(NativeMethods.nuvtrade_init(m_impl, &host, u, Utf8Text.LengthOf(url), b, Utf8Text.LengthOf(broker),
                        i, Utf8Text.LengthOf(user), p, Utf8Text.LengthOf(password)), nameof(init));
                }
            }
            finally
            {
                // The native side keeps its own copy; this one is not left on the heap.
                CryptographicOperations.ZeroMemory(password);
            }
        }

        /// <summary>Loads the good-till-cancel file and the contracts file, then connects
        /// (event 0). Called once.</summary>
        public void start()
        {
            ThrowIfDisposed();
            Check(NativeMethods.nuvtrade_start(m_impl), nameof(start));
        }

        /// <summary>Writes the good-till-cancel file and releases the trader API: no callback
        /// follows. From its start on requests are refused at once. It returns once a host
        /// callback in progress on the API thread has returned; a CommunicationServer method
        /// may call it.</summary>
        public void stop()
        {
            ThrowIfDisposed();
            Check(NativeMethods.nuvtrade_stop(m_impl), nameof(stop));
        }

        /// <summary>New order. Returns 0 (sent), -1, -2, -3 (refused by the trader API) or -4
        /// (refused by the adapter); <paramref name="orderID"/> receives the order reference sent.</summary>
        public unsafe int placeOrder(string orderCmd, ref int orderID)
        {
            byte[] command = Utf8Text.Of(orderCmd, nameof(orderCmd));
            ThrowIfDisposed();
            int sent = 0;
            int result;
            fixed (byte* c = command)
            {
                result = Check(NativeMethods.nuvtrade_place_order(m_impl, c, Utf8Text.LengthOf(command), &sent), nameof(placeOrder));
            }
            orderID = sent;
            return result;
        }

        /// <summary>Cancel. Always 0: failures reach the host as messages.</summary>
        public unsafe int cancelOrder(string orderCmd)
        {
            byte[] command = Utf8Text.Of(orderCmd, nameof(orderCmd));
            ThrowIfDisposed();
            fixed (byte* c = command)
            {
                return Check(NativeMethods.nuvtrade_cancel_order(m_impl, c, Utf8Text.LengthOf(command)), nameof(cancelOrder));
            }
        }

        /// <summary>Modify. Always 0: failures reach the host as messages.</summary>
        public unsafe int modifyOrder(string orderCmd)
        {
            byte[] command = Utf8Text.Of(orderCmd, nameof(orderCmd));
            ThrowIfDisposed();
            fixed (byte* c = command)
            {
                return Check(NativeMethods.nuvtrade_modify_order(m_impl, c, Utf8Text.LengthOf(command)), nameof(modifyOrder));
            }
        }

        /// <summary>10 login ("user,password"), 100 instrument download, 102 position query
        /// (host contract code or empty), 104 account query; other codes give 0. Returns the
        /// trader API's result, or -4 when the adapter refused the request.</summary>
        public unsafe int reqMiscellaneous(int cmdCode, string orderCmd)
        {
            byte[] text = Utf8Text.Of(orderCmd, nameof(orderCmd));
            try
            {
                ThrowIfDisposed();
                fixed (byte* t = text)
                {
                    return Check(NativeMethods.nuvtrade_req_miscellaneous(m_impl, cmdCode, t, Utf8Text.LengthOf(text)), nameof(reqMiscellaneous));
                }
            }
            finally
            {
                // A login's text holds the password.
                if (cmdCode == 10) CryptographicOperations.ZeroMemory(text);
            }
        }

        /// <summary>The host's last order number, as given to the constructor.</summary>
        public unsafe int getCurrentOrderID()
        {
            ThrowIfDisposed();
            int id = 0;
            Check(NativeMethods.nuvtrade_current_order_id(m_impl, &id), nameof(getCurrentOrderID));
            return id;
        }

        /// <summary>Destroys the native adapter; if a call is still running on another
        /// thread, the destroy happens as that call returns. Call <see cref="stop"/> first;
        /// a second Dispose does nothing.</summary>
        public void Dispose()
        {
            m_impl.ReleaseNow();
            GC.SuppressFinalize(this);
        }

        private void ThrowIfDisposed() => ObjectDisposedException.ThrowIf(m_impl.IsClosed, this);

        // The facade's own results pass; the C interface's errors become exceptions.
        private static int Check(int result, string operation) => result switch
        {
            NativeMethods.NullHandle => throw new ObjectDisposedException(nameof(NUVTradeAdapterDN)),
            NativeMethods.NullArgument => throw new ArgumentNullException(operation),
            NativeMethods.Failed => throw new InvalidOperationException($"nuvtrade: {operation} failed inside the adapter (see standard error)"),
            _ => result,
        };

        private static void CheckAbi()
        {
            if (Volatile.Read(ref abiChecked) != 0) return;
            uint version = NativeMethods.nuvtrade_abi_version();
            if (version != NativeMethods.AbiVersion)
                throw new InvalidOperationException(
                    $"nuvtrade: the native adapter library has interface version {version}; this assembly needs {NativeMethods.AbiVersion}");
            Volatile.Write(ref abiChecked, 1);
        }
    }
}
