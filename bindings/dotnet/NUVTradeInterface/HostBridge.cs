using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace NUVTradeInterface
{
    /// <summary>
    /// The way back from native code to the host's server. The context the
    /// native side hands back is a strong GCHandle to the server; the entry
    /// points are static and unmanaged-callers-only, so there is no delegate
    /// the collector could take away while native code holds it.
    /// </summary>
    internal static unsafe class HostBridge
    {
        // One strong handle per server, kept until the process ends: once a
        // server was given to init, a call on the API thread may still be on
        // its way to it after a later init has redirected the rest.
        private static readonly Dictionary<CommunicationServer, GCHandle> handles = new(ReferenceEqualityComparer.Instance);

        internal static HostRecord RecordFor(CommunicationServer server)
        {
            GCHandle handle;
            lock (handles)
            {
                if (!handles.TryGetValue(server, out handle))
                {
                    handle = GCHandle.Alloc(server, GCHandleType.Normal);
                    handles.Add(server, handle);
                }
            }
            return new HostRecord
            {
                Context = GCHandle.ToIntPtr(handle),
                SendString = &SendString,
                UpperEvent = &UpperEvent,
                WriteLog = &WriteLog,
            };
        }

        [UnmanagedCallersOnly(CallConvs = new[] { typeof(CallConvCdecl) })]
        private static void SendString(IntPtr context, byte* text, nuint length)
        {
            try
            {
                ServerOf(context).SendString(Text(text, length));
            }
            catch (Exception e)
            {
                Report("SendString", e);
            }
        }

        [UnmanagedCallersOnly(CallConvs = new[] { typeof(CallConvCdecl) })]
        private static void UpperEvent(IntPtr context, int code, byte* text, nuint length)
        {
            try
            {
                ServerOf(context).onUpperEvent(code, Text(text, length));
            }
            catch (Exception e)
            {
                Report("onUpperEvent", e);
            }
        }

        [UnmanagedCallersOnly(CallConvs = new[] { typeof(CallConvCdecl) })]
        private static void WriteLog(IntPtr context, int level, byte* text, nuint length)
        {
            try
            {
                ServerOf(context).writeLog(level, Text(text, length));
            }
            catch (Exception e)
            {
                Report("writeLog", e);
            }
        }

        private static CommunicationServer ServerOf(IntPtr context) => (CommunicationServer)GCHandle.FromIntPtr(context).Target!;

        // The one allocation of a report: the host's string.
        private static string Text(byte* text, nuint length) =>
            length == 0 ? string.Empty : Encoding.UTF8.GetString(text, checked((int)length));

        // Nothing may unwind into the native frames below, not even a failure
        // to write the report.
        private static void Report(string method, Exception e)
        {
            try
            {
                Console.Error.WriteLine($"nuvtrade: host {method} threw {e.GetType().FullName}: {e.Message}");
            }
            catch
            {
            }
        }
    }
}
