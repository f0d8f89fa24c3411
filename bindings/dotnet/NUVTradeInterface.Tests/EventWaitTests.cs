using System;
using System.Collections.Generic;
using System.IO;
using System.Threading.Tasks;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>CommunicationServer.EventSeen and NextEvent, fed through the bridge's own
    /// entry point as the API thread feeds it.</summary>
    public class EventWaitTests
    {
        private sealed class OrderServer : RecordingServer
        {
            public readonly List<string> Order = new();
            public override void onUpperEvent(int code, string text)
            {
                lock (Order) Order.Add($"host {code}");
                base.onUpperEvent(code, text);
                if (text == "throw") throw new InvalidOperationException("host failed on the event");
            }
        }

        private static unsafe void Event(HostRecord host, int code, string text)
        {
            byte[] bytes = System.Text.Encoding.UTF8.GetBytes(text);
            fixed (byte* t = bytes) host.UpperEvent(host.Context, code, t, (nuint)bytes.Length);
        }

        [Fact]
        public async Task EventSeenCountsEarlierEventsAndNextEventOnlyLaterOnes()
        {
            var server = new OrderServer();
            HostRecord host = HostBridge.RecordFor(server);
            Task<string> connectedBefore = server.EventSeen(HostCodes.EventConnected);
            Assert.False(connectedBefore.IsCompleted);
            Event(host, 0, "first connect");
            Task<string> nextConnect = server.NextEvent(HostCodes.EventConnected);
            Task<string> connectedAfter = server.EventSeen(HostCodes.EventConnected);
            Event(host, 1, "disconnected");
            Assert.False(nextConnect.IsCompleted);
            Event(host, 0, "second connect");

            var cases = new[]
            {
                (Task: connectedBefore, Text: "first connect"),
                (Task: connectedAfter, Text: "first connect"),
                (Task: nextConnect, Text: "second connect"),
                (Task: server.EventSeen(HostCodes.EventDisconnected), Text: "disconnected"),
            };
            foreach (var c in cases) Assert.Equal(c.Text, await c.Task.WaitAsync(TimeSpan.FromSeconds(5)));
            Assert.False(server.EventSeen(HostCodes.EventLoggedIn).IsCompleted);
            Assert.False(server.NextEvent(HostCodes.EventConnected).IsCompleted);
        }

        // A host that waits with a limit in a loop (await NextEvent(code).WaitAsync(...)) asks
        // again and again before the event comes: what it asked for is answered by that event,
        // and the server does not keep something for every ask.
        [Fact]
        public async Task RepeatedNextEventsBeforeTheEventAreAnsweredByItAndNotKeptOneEach()
        {
            var server = new OrderServer();
            HostRecord host = HostBridge.RecordFor(server);
            Task<string> first = server.NextEvent(HostCodes.EventDisconnected);
            long before = GC.GetTotalMemory(forceFullCollection: true);
            for (int i = 0; i < 100_000; ++i) _ = server.NextEvent(HostCodes.EventDisconnected);
            long kept = GC.GetTotalMemory(forceFullCollection: true) - before;
            Assert.True(kept < 1_000_000, $"100,000 unanswered NextEvent calls keep {kept} bytes");

            Task<string> last = server.NextEvent(HostCodes.EventDisconnected);
            Event(host, 1, "disconnected");
            foreach (Task<string> t in new[] { first, last })
                Assert.Equal("disconnected", await t.WaitAsync(TimeSpan.FromSeconds(5)));
            Assert.False(server.NextEvent(HostCodes.EventDisconnected).IsCompleted);
        }

        [Fact]
        public async Task AnAwaitedEventFollowsTheHostsMethodOnAnotherThreadEvenWhenTheMethodThrew()
        {
            var server = new OrderServer();
            HostRecord host = HostBridge.RecordFor(server);
            int callingThread = Environment.CurrentManagedThreadId;
            Task<int> continuation = server.NextEvent(HostCodes.EventLoginFailed).ContinueWith(t =>
            {
                lock (server.Order) server.Order.Add("awaited 4");
                return Environment.CurrentManagedThreadId;
            }, TaskContinuationOptions.ExecuteSynchronously);
            TextWriter saved = Console.Error;
            Console.SetError(TextWriter.Null);
            try
            {
                Event(host, 4, "throw");
            }
            finally
            {
                Console.SetError(saved);
            }
            Assert.NotEqual(callingThread, await continuation.WaitAsync(TimeSpan.FromSeconds(5)));
            lock (server.Order) Assert.Equal(new[] { "host 4", "awaited 4" }, server.Order);
        }
    }
}
