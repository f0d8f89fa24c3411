using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace NUVTradeInterface
{
    // The host record of the C interface: one context and three function pointers.
    [StructLayout(LayoutKind.Sequential)]
    internal unsafe struct HostRecord
    {
        public IntPtr Context;
        public delegate* unmanaged[Cdecl]<IntPtr, byte*, nuint, void> SendString;
        public delegate* unmanaged[Cdecl]<IntPtr, int, byte*, nuint, void> UpperEvent;
        public delegate* unmanaged[Cdecl]<IntPtr, int, byte*, nuint, void> WriteLog;
    }

    // The adapter's C interface, <nuvtrade/nuvtrade.h>. The marshalling is
    // generated at build time (no IL stubs made at run time, nothing for a
    // trimmer or the NativeAOT compiler to guess): every parameter is a
    // blittable value, a pointer or the SafeHandle.
    internal static unsafe partial class NativeMethods
    {
        internal const string Library = "nuvtrade_adapter";
        internal const uint AbiVersion = 1;

        // Results of the C interface's own; the facade's results are all above them.
        internal const int NullHandle = -100;
        internal const int NullArgument = -101;
        internal const int Failed = -102;

        // Runs before the first call into the library, so the resolver is in place to find it.
        static NativeMethods() => NativeLibrary.SetDllImportResolver(typeof(NativeMethods).Assembly, NativeLibraryLoader.Resolve);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial uint nuvtrade_abi_version();

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial AdapterHandle nuvtrade_create(int lastOrderID);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial void nuvtrade_destroy(IntPtr adapter);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_init(AdapterHandle adapter, HostRecord* host, byte* upperURL, nuint upperURLLength,
            byte* brokerID, nuint brokerIDLength, byte* userID, nuint userIDLength, byte* password, nuint passwordLength);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_start(AdapterHandle adapter);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_stop(AdapterHandle adapter);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_place_order(AdapterHandle adapter, byte* command, nuint length, int* orderID);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_cancel_order(AdapterHandle adapter, byte* command, nuint length);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_modify_order(AdapterHandle adapter, byte* command, nuint length);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_req_miscellaneous(AdapterHandle adapter, int code, byte* text, nuint length);

        [LibraryImport(Library)]
        [UnmanagedCallConv(CallConvs = new[] { typeof(CallConvCdecl) })]
        internal static partial int nuvtrade_current_order_id(AdapterHandle adapter, int* orderID);
    }
}
