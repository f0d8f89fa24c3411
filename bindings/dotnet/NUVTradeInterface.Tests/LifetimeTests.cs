using System;
using System.Runtime.CompilerServices;
using System.Threading;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>An adapter the host drops without Dispose while the front is still sending.</summary>
    public class LifetimeTests
    {
        // Holds the API thread inside the first instrument event until released.
        private sealed class BlockingServer : RecordingServer
        {
            public readonly ManualResetEventSlim Entered = new();
            public readonly ManualResetEventSlim Release = new();

            public override void onUpperEvent(int code, string text)
            {
                base.onUpperEvent(code, text);
                if (code == HostCodes.EventInstrument && !Entered.IsSet)
                {
                    Entered.Set();
                    Release.Wait(TimeSpan.FromSeconds(30));
                }
            }
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        private static WeakReference StartAndDrop(BlockingServer server, string front)
        {
            var adapter = new NUVTradeAdapterDN(700);
            adapter.init(server, front, "9999", "8001", "sim8001");
            adapter.start();
            server.WaitForEvent(HostCodes.EventConnected);
            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestLogin, "8001,sim8001"));
            server.WaitForEvent(HostCodes.EventSettlementConfirmed);
            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestInstruments, ""));
            Assert.True(server.Entered.Wait(TimeSpan.FromSeconds(10)), "no instrument event arrived");
            return new WeakReference(adapter);
        }

        [Fact]
        public void CollectingItDuringACallbackDoesNotBlockTheFinalizerThread()
        {
            using var work = new SimWorkdir();
            var server = new BlockingServer();
            WeakReference dropped = StartAndDrop(server, work.Front);

            var collector = new Thread(() =>
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            });
            collector.Start();
            bool finalizedInTime = collector.Join(TimeSpan.FromSeconds(10));
            server.Release.Set();
            Assert.True(finalizedInTime, "the finalizer thread waited for the callback in progress");
            Assert.False(dropped.IsAlive);

            // The process goes on: once the dropped adapter is gone (the adapter is
            // one per process), a new one works.
            Assert.True(SpinWait.SpinUntil(() => AdapterHandle.DestroysInProgress == 0, TimeSpan.FromSeconds(10)),
                        "the dropped adapter's destroy did not end");
            var next = new RecordingServer();
            using var adapter = new NUVTradeAdapterDN(800);
            adapter.init(next, work.Front, "9999", "8001", "sim8001");
            adapter.start();
            next.WaitForEvent(HostCodes.EventConnected);
            adapter.stop();
        }
    }
}
