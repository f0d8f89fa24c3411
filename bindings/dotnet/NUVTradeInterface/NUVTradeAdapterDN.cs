using System;
using System.Security.Cryptography;
using System.Threading;

namespace NUVTradeInterface
{
    /// <summary>
    /// The adapter's facade: a host's one way to the CTP trading front.
    /// </summary>
    /// <remarks>
    /// One instance per process: the callback bridge, the front address, the code maps and
    /// the order registry are process-wide, and a second instance's <see cref="init"/> sends
    /// the callbacks of both to its server. Call in this order: constructor,
    /// <see cref="init"/>, <see cref="start"/>, any requests (from any threads),
    /// <see cref="stop"/>, <see cref="Dispose"/>. Results come back through the
    /// <see cref="CommunicationServer"/> given to <see cref="init"/>.
    /// </remarks>
    public class NUVTradeAdapterDN : IDisposable
    {
        private static int abiChecked;

        /// <summary>Raised for each exception a <see cref="CommunicationServer"/> method threw,
        /// on the thread that called the method (usually the adapter's API thread), after the
        /// line on standard error (<c>nuvtrade: host METHOD threw TYPE: MESSAGE</c>). The
        /// sender is the server whose method threw. The adapter goes on either way. A handler
        /// should be short and must not wait for the adapter; what a handler throws is
        /// written to standard error and dropped.</summary>
        public static event EventHandler<HostExceptionEventArgs>? HostException;

        // The bridge's way to the hook. Nothing may leave it.
        internal static void RaiseHostException(CommunicationServer? server, string method, Exception exception)
        {
            EventHandler<HostExceptionEventArgs>? handlers = HostException;
            if (handlers == null) return;
            try
            {
                handlers(server, new HostExceptionEventArgs(method, exception));
            }
            catch (Exception e)
            {
                try
                {
                    Console.Error.WriteLine($"nuvtrade: a HostException handler threw {e.GetType().FullName}: {e.Message}");
                }
                catch
                {
                }
            }
        }

        private readonly AdapterHandle m_impl;
        private CommunicationServer? commuServer;

        /// <summary>Creates the native adapter; nothing connects yet.</summary>
        /// <param name="lastOrderID">The host's last order number: <see cref="getCurrentOrderID"/>
        /// returns it from now on.</param>
        /// <exception cref="DllNotFoundException">The native libraries are neither in the
        /// application's folder nor in its runtimes/linux-x64/native folder; the message names
        /// every path looked at.</exception>
        /// <exception cref="InvalidOperationException">The native library is of another interface
        /// version than this assembly, or the native adapter could not be created.</exception>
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

        /// <summary>Points every callback at <paramref name="commuServer"/> and stores the front
        /// address and the login data; nothing connects yet.</summary>
        /// <remarks>Limits in UTF-8 converted to GBK: broker 10 bytes, user 12, password 40,
        /// address 255; a longer value, or one holding a NUL, is refused with a log line naming
        /// it and not stored, and the others are stored. Characters with no GBK form become
        /// '?'. The server is held until the process ends (a callback may still be on its way
        /// to it after a later init).</remarks>
        /// <param name="commuServer">The host's server: every report, event and log line goes to it.</param>
        /// <param name="upperURL">The front: <c>sim://</c> (the embedded simulated front),
        /// <c>tcp://HOST:PORT</c> (a front server over TCP), or a real front's address.</param>
        /// <param name="brokerID">The broker's id (the simulated front's is "9999").</param>
        /// <param name="userID">The investor's id.</param>
        /// <param name="psw">The investor's password; the facade's copy is zeroed once handed over.</param>
        /// <exception cref="ArgumentNullException">An argument is null.</exception>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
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

        /// <summary>Loads the good-till-cancel file and the contracts file of config/ below the
        /// working directory, then connects: event 0 follows on the API thread (await it with
        /// <see cref="CommunicationServer.EventSeen"/>). Called once.</summary>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
        public void start()
        {
            ThrowIfDisposed();
            Check(NativeMethods.nuvtrade_start(m_impl), nameof(start));
        }

        /// <summary>Writes the good-till-cancel file and releases the trader API: no callback
        /// follows. From its start on requests are refused at once. It returns once a host
        /// callback in progress on the API thread has returned; a CommunicationServer method
        /// may call it.</summary>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
        public void stop()
        {
            ThrowIfDisposed();
            Check(NativeMethods.nuvtrade_stop(m_impl), nameof(stop));
        }

        /// <summary>Sends a new order. Its answer and reports arrive at
        /// <see cref="CommunicationServer.SendString"/>.</summary>
        /// <param name="orderCmd">The new-order command line: 26 '@'-separated fields (0
        /// "ORDER001", 1 local system code, 6 exchange, 15 host contract code, 16 direction, 17
        /// quantity, 18 limit price, 20 price type, 24 validity, 25 offset).</param>
        /// <param name="orderID">Receives the order reference sent (the host's next order number).</param>
        /// <returns>0 sent; -1 not connected (yet), -2 or -3 too many requests
        /// (refused by the trader API, with a layout-B message); -4 refused by the adapter (a
        /// command it cannot take, or a stopped adapter; a message or a log line says why).</returns>
        /// <exception cref="ArgumentNullException"><paramref name="orderCmd"/> is null.</exception>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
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

        /// <summary>Cancels a working order.</summary>
        /// <param name="orderCmd">The cancel command line: 26 '@'-separated fields (0 "CANCEL01",
        /// 1 local system code, 6 exchange, 15 the exchange order number of the reports, 17 host
        /// contract code).</param>
        /// <returns>Always 0: failures reach the host as messages ("CANCEL01" with "20014").</returns>
        /// <exception cref="ArgumentNullException"><paramref name="orderCmd"/> is null.</exception>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
        public unsafe int cancelOrder(string orderCmd)
        {
            byte[] command = Utf8Text.Of(orderCmd, nameof(orderCmd));
            ThrowIfDisposed();
            fixed (byte* c = command)
            {
                return Check(NativeMethods.nuvtrade_cancel_order(m_impl, c, Utf8Text.LengthOf(command)), nameof(cancelOrder));
            }
        }

        /// <summary>Changes a working order's quantity and price.</summary>
        /// <param name="orderCmd">The modify command line: 27 '@'-separated fields (0 "MODIFY01",
        /// 1 local system code, 6 exchange, 13 exchange order number, 20 quantity, 21 price).</param>
        /// <returns>Always 0: failures reach the host as messages ("MODIFY01" with "20016").</returns>
        /// <exception cref="ArgumentNullException"><paramref name="orderCmd"/> is null.</exception>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
        public unsafe int modifyOrder(string orderCmd)
        {
            byte[] command = Utf8Text.Of(orderCmd, nameof(orderCmd));
            ThrowIfDisposed();
            fixed (byte* c = command)
            {
                return Check(NativeMethods.nuvtrade_modify_order(m_impl, c, Utf8Text.LengthOf(command)), nameof(modifyOrder));
            }
        }

        /// <summary>A request other than an order: login, instruments, positions, account.</summary>
        /// <param name="cmdCode">10 login (events 3 or 4, then 98), 100 instrument download
        /// (events 100, then 101), 102 position query (102, then 103), 104 account query (104,
        /// then 105); other codes do nothing.</param>
        /// <param name="orderCmd">For 10 "user,password" (the facade's copy is zeroed once handed
        /// over); for 102 a host contract code or empty for all; otherwise empty.</param>
        /// <returns>The trader API's result (0 sent, -1 not connected, -2 or -3 too many
        /// requests: ask again later), -4 when the adapter refused the request, 0 for an
        /// unknown code.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="orderCmd"/> is null.</exception>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        /// <exception cref="InvalidOperationException">The native adapter failed (see standard error).</exception>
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
                if (cmdCode == HostCodes.RequestLogin) CryptographicOperations.ZeroMemory(text);
            }
        }

        /// <summary>The host's last order number.</summary>
        /// <returns>The number given to the constructor.</returns>
        /// <exception cref="ObjectDisposedException">The adapter was disposed.</exception>
        public unsafe int getCurrentOrderID()
        {
            ThrowIfDisposed();
            int id = 0;
            Check(NativeMethods.nuvtrade_current_order_id(m_impl, &id), nameof(getCurrentOrderID));
            return id;
        }

        /// <summary>Destroys the native adapter; if a call is still running on another
        /// thread, the destroy happens as that call returns. Call <see cref="stop"/> first
        /// (Dispose does not write the good-till-cancel file); a second Dispose does nothing,
        /// and any other call afterwards throws <see cref="ObjectDisposedException"/>.</summary>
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
