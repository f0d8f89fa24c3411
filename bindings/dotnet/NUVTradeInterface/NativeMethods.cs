using System;
using System.Runtime.InteropServices;

namespace NUVTradeInterface
{
    /// <summary>The host record of the C interface: one context and three function pointers.</summary>
    [StructLayout(LayoutKind.Sequential)]
    internal unsafe struct HostRecord
    {
        public IntPtr Context;
        public delegate* unmanaged[Cdecl]<IntPtr, byte*, nuint, void> SendString;
        public delegate* unmanaged[Cdecl]<IntPtr, int, byte*, nuint, void> UpperEvent;
        public delegate* unmanaged[Cdecl]<IntPtr, int, byte*, nuint, void> WriteLog;
    }

    /// <summary>The adapter's C interface, &lt;nuvtrade/nuvtrade.h&gt;.</summary>
    internal static unsafe class NativeMethods
    {
        internal const string Library = "nuvtrade_adapter";
        internal const uint AbiVersion = 1;

        // Results of the C interface's own; the facade's results are all above them.
        internal const int NullHandle = -100;
        internal const int NullArgument = -101;
        internal const int Failed = -102;

        // Runs before the first call into the library, so the resolver is in place to find it.
        static NativeMethods() => NativeLibrary.SetDllImportResolver(typeof(NativeMethods).Assembly, NativeLibraryLoader.Resolve);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern uint nuvtrade_abi_version();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern AdapterHandle nuvtrade_create(int lastOrderID);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void nuvtrade_destroy(IntPtr adapter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_init(AdapterHandle adapter, HostRecord* host, byte* upperURL, nuint upperURLLength,
            byte* brokerID, nuint brokerIDLength, byte* userID, nuint userIDLength, byte* password, nuint passwordLength);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_start(AdapterHandle adapter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_stop(AdapterHandle adapter);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_place_order(AdapterHandle adapter, byte* command, nuint length, int* orderID);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_cancel_order(AdapterHandle adapter, byte* command, nuint length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_modify_order(AdapterHandle adapter, byte* command, nuint length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_req_miscellaneous(AdapterHandle adapter, int code, byte* text, nuint length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int nuvtrade_current_order_id(AdapterHandle adapter, int* orderID);
    }
}
