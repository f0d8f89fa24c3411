using System;
using System.Runtime.InteropServices;
using System.Threading;

namespace NUVTradeInterface
{
    // The native adapter. As a SafeHandle it is never destroyed while a call
    // on another thread still uses it: the destroy waits for the last one.
    internal sealed class AdapterHandle : SafeHandle
    {
        // Set by the host's Dispose. Any other release is the garbage
        // collector's, on its finalizer thread.
        private volatile bool releasedByHost;

        public AdapterHandle() : base(IntPtr.Zero, ownsHandle: true) { }

        public override bool IsInvalid => handle == IntPtr.Zero;

        // Destroys the native adapter on this thread, or on the thread of a
        // call still using it, as that call returns.
        public void ReleaseNow()
        {
            releasedByHost = true;
            Dispose();
        }

        private static int destroysInProgress;

        // Native adapters dropped without Dispose whose destroy has not ended.
        internal static int DestroysInProgress => Volatile.Read(ref destroysInProgress);

        protected override bool ReleaseHandle()
        {
            IntPtr adapter = handle;
            if (releasedByHost)
            {
                NativeMethods.nuvtrade_destroy(adapter);
                return true;
            }
            // The native destroy releases the trader API, which waits for a
            // callback in progress on the API thread to return; that callback
            // is the host's code and may wait on anything. The finalizer thread
            // must not wait with it, so the destroy runs on a thread of its own.
            Interlocked.Increment(ref destroysInProgress);
            var destroyer = new Thread(() =>
            {
                try { NativeMethods.nuvtrade_destroy(adapter); }
                finally { Interlocked.Decrement(ref destroysInProgress); }
            })
            {
                IsBackground = true,
                Name = "nuvtrade destroy",
            };
            destroyer.Start();
            return true;
        }
    }
}
