using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace NUVTradeInterface
{
    // The way back from native code to the host's server. The context the
    // native side hands back is a strong GCHandle to the server; the entry
    // points are static and unmanaged-callers-only, so there is no delegate
    // the collector could take away while native code holds it.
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
            CommunicationServer? server = null;
            try
            {
                server = ServerOf(context);
                server.SendString(Text(text, length));
            }
            catch (Exception e)
            {
                Report("SendString", server, e);
            }
        }

        [UnmanagedCallersOnly(CallConvs = new[] { typeof(CallConvCdecl) })]
        private static void UpperEvent(IntPtr context, int code, byte* text, nuint length)
        {
            CommunicationServer server;
            string message;
            try
            {
                server = ServerOf(context);
                message = Text(text, length);
            }
            catch (Exception e)
            {
                Report("onUpperEvent", null, e);
                return;
            }
            try
            {
                server.onUpperEvent(code, message);
            }
            catch (Exception e)
            {
                Report("onUpperEvent", server, e);
            }
            // What a host awaits is answered after its own method had the event.
            try
            {
                server.NoteEvent(code, message);
            }
            catch (Exception e)
            {
                Report("onUpperEvent", server, e);
            }
        }

        [UnmanagedCallersOnly(CallConvs = new[] { typeof(CallConvCdecl) })]
        private static void WriteLog(IntPtr context, int level, byte* text, nuint length)
        {
            CommunicationServer? server = null;
            try
            {
                server = ServerOf(context);
                server.writeLog(level, Text(text, length));
            }
            catch (Exception e)
            {
                Report("writeLog", server, e);
            }
        }

        private static CommunicationServer ServerOf(IntPtr context) => (CommunicationServer)GCHandle.FromIntPtr(context).Target!;

        // The one allocation of a report: the host's string.
        private static string Text(byte* text, nuint length) =>
            length == 0 ? string.Empty : Encoding.UTF8.GetString(text, checked((int)length));

        // Nothing may unwind into the native frames below, not even a failure
        // to write the report or a handler of the hook that throws.
        private static void Report(string method, CommunicationServer? server, Exception e)
        {
            try
            {
                Console.Error.WriteLine($"nuvtrade: host {method} threw {e.GetType().FullName}: {e.Message}");
            }
            catch
            {
            }
            NUVTradeAdapterDN.RaiseHostException(server, method, e);
        }
    }
}
