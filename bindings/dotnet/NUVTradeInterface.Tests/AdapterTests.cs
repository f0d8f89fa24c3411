using System;
using System.IO;
using System.Linq;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>The facade's operations from C#: their results, what they refuse,
    /// and where the callbacks go.</summary>
    public class AdapterTests
    {
        [Theory]
        [InlineData(0)]
        [InlineData(100)]
        [InlineData(987654)]
        [InlineData(int.MaxValue)]
        public void CurrentOrderIdRightAfterConstructionIsTheLastOrderId(int lastOrderID)
        {
            using var adapter = new NUVTradeAdapterDN(lastOrderID);
            Assert.Equal(lastOrderID, adapter.getCurrentOrderID());
        }

        [Fact]
        public void AChineseTextReachesTheHostAsTheRightCharacters()
        {
            // Not connected: the trader API refuses the order on the calling
            // thread, and the adapter's GBK failure text comes back.
            using var work = new SimWorkdir();
            var server = new RecordingServer();
            using var adapter = new NUVTradeAdapterDN(200);
            adapter.init(server, SimWorkdir.UnreachableFront(), "9999", "8001", "sim8001");
            adapter.start();
            int mark = server.Count;
            int orderID = 0;
            Assert.Equal(HostCodes.CallNotConnected, adapter.placeOrder(Commands.NewOrder("G201", "75100"), ref orderID));
            var refusal = server.Entries().Skip(mark).ToList();
            Assert.Contains(refusal, e => e.Kind == RecordingServer.Kind.Log && e.Text == "ErrorCode=[-1], ErrorMsg=[API接口网络连接失败]\n" &&
                                          e.ThreadId == Environment.CurrentManagedThreadId);
            Assert.Contains(refusal, e => e.Kind == RecordingServer.Kind.Message && e.Text == "ORDER001@G201@@@20002@@SHFE&" &&
                                          e.ThreadId == Environment.CurrentManagedThreadId);
            adapter.stop();
        }

        [Fact]
        public void AfterASecondInitEveryCallbackOfBothReachesTheSecondServer()
        {
            using var work = new SimWorkdir();
            var first = new RecordingServer();
            var second = new RecordingServer();
            using var a = new NUVTradeAdapterDN(1);
            a.init(first, work.Front, "9999", "8001", "sim8001");
            using var b = new NUVTradeAdapterDN(2);
            b.init(second, work.Front, "9999", "8002", "sim8002");
            int orderID = 0;
            a.placeOrder(Commands.NewOrder("G11", "75100"), ref orderID);
            b.placeOrder(Commands.NewOrder("G12", "75100"), ref orderID);
            a.start();  // the connection event comes on the first adapter's API thread
            Assert.NotEqual(Environment.CurrentManagedThreadId, second.WaitForEvent(HostCodes.EventConnected).ThreadId);
            // The one line the first server got: the warning, as the second adapter was made.
            Assert.Equal(new[] { "NUVTradeAdapter: a second adapter is made while another is live" },
                         first.Entries().Select(e => e.Text.Split(';')[0]));
            Assert.Contains("init: another adapter is live in this process; every callback of both now reaches this server",
                            second.Logs().Select(l => l.Split(',')[0]));
            Assert.Equal(2, second.Messages().Count(m => m.StartsWith("ORDER001@G1", StringComparison.Ordinal)));
            a.stop();
        }

        private class ThrowingServer : RecordingServer
        {
            public override void SendString(string message)
            {
                base.SendString(message);
                throw new InvalidOperationException("host refuses " + message[..8]);
            }

            public override void onUpperEvent(int code, string text)
            {
                base.onUpperEvent(code, text);
                if (code == HostCodes.EventConnected) throw new ApplicationException("connect handler failed");
            }
        }

        [Fact]
        public void AHostMethodThatThrowsNeitherStopsTheCallerNorTheApiThread()
        {
            using var work = new SimWorkdir();
            var server = new ThrowingServer();
            var error = new StringWriter();
            TextWriter saved = Console.Error;
            Console.SetError(TextWriter.Synchronized(error));
            try
            {
                using var adapter = new NUVTradeAdapterDN(300);
                adapter.init(server, work.Front, "9999", "8001", "sim8001");
                int orderID = 0;
                // Not connected yet: the API refuses the order (-1) and its failure message
                // reaches the throwing SendString on this thread.
                Assert.Equal(HostCodes.CallNotConnected, adapter.placeOrder(Commands.NewOrder("G301", "75100"), ref orderID));
                adapter.start();
                server.WaitForEvent(HostCodes.EventConnected);
                Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestLogin, "8001,sim8001"));
                server.WaitForEvent(HostCodes.EventSettlementConfirmed);
                adapter.stop();
            }
            finally
            {
                Console.SetError(saved);
            }
            Assert.Contains("nuvtrade: host SendString threw System.InvalidOperationException: host refuses ORDER001", error.ToString());
            Assert.Contains("nuvtrade: host onUpperEvent threw System.ApplicationException: connect handler failed", error.ToString());
        }

        [Fact]
        public void CallsAfterStopAreRefusedWithoutAnException()
        {
            using var work = new SimWorkdir();
            var server = new RecordingServer();
            using var adapter = new NUVTradeAdapterDN(400);
            adapter.init(server, work.Front, "9999", "8001", "sim8001");
            adapter.start();
            server.WaitForEvent(HostCodes.EventConnected);
            adapter.stop();
            int mark = server.Count;
            int orderID = 7;
            Assert.Equal(HostCodes.CallRefused, adapter.placeOrder(Commands.NewOrder("G401", "75100"), ref orderID));
            Assert.Equal(0, orderID);
            Assert.Equal(0, adapter.cancelOrder(Commands.Cancel("G402", "      100001")));
            Assert.Equal(0, adapter.modifyOrder(Commands.Modify("G403", "      100001", "1", "75000")));
            Assert.Equal(HostCodes.CallRefused, adapter.reqMiscellaneous(HostCodes.RequestAccount, ""));
            adapter.stop();
            Assert.Equal(400, adapter.getCurrentOrderID());
            var after = server.Entries().Skip(mark).ToList();
            foreach (string local in new[] { "G401", "G402", "G403" })
                Assert.Contains(after, e => e.Kind == RecordingServer.Kind.Message && e.Text.Split('@')[1] == local &&
                                            e.Text.EndsWith("&", StringComparison.Ordinal));
            Assert.Contains(after, e => e.Kind == RecordingServer.Kind.Log && e.Text.Contains("stopped", StringComparison.Ordinal));
        }

        [Fact]
        public void NullStringsAreRefusedBeforeAnythingIsSent()
        {
            using var work = new SimWorkdir();
            var server = new RecordingServer();
            using var adapter = new NUVTradeAdapterDN(500);
            int orderID = 0;
            var cases = new (string Parameter, Action Call)[]
            {
                ("commuServer", () => adapter.init(null!, work.Front, "9999", "8001", "pw")),
                ("upperURL", () => adapter.init(server, null!, "9999", "8001", "pw")),
                ("brokerID", () => adapter.init(server, work.Front, null!, "8001", "pw")),
                ("userID", () => adapter.init(server, work.Front, "9999", null!, "pw")),
                ("psw", () => adapter.init(server, work.Front, "9999", "8001", null!)),
                ("orderCmd", () => adapter.placeOrder(null!, ref orderID)),
                ("orderCmd", () => adapter.cancelOrder(null!)),
                ("orderCmd", () => adapter.modifyOrder(null!)),
                ("orderCmd", () => adapter.reqMiscellaneous(HostCodes.RequestLogin, null!)),
            };
            foreach (var (parameter, call) in cases)
                Assert.Equal(parameter, Assert.Throws<ArgumentNullException>(call).ParamName);
            Assert.Empty(server.Entries());
        }

        [Fact]
        public void ADisposedAdapterRefusesEveryOperation()
        {
            var server = new RecordingServer();
            var adapter = new NUVTradeAdapterDN(600);
            adapter.Dispose();
            adapter.Dispose();
            int orderID = 0;
            var cases = new Action[]
            {
                () => adapter.init(server, "sim://", "9999", "8001", "pw"),
                () => adapter.start(),
                () => adapter.stop(),
                () => adapter.placeOrder("ORDER001@G1", ref orderID),
                () => adapter.cancelOrder("CANCEL01@G1"),
                () => adapter.modifyOrder("MODIFY01@G1"),
                () => adapter.reqMiscellaneous(HostCodes.RequestInstruments, ""),
                () => adapter.getCurrentOrderID(),
            };
            foreach (Action call in cases)
                Assert.Contains(nameof(NUVTradeAdapterDN), Assert.Throws<ObjectDisposedException>(call).ObjectName);
            Assert.Empty(server.Entries());
        }

        [Fact]
        public void AMissingNativeLibraryIsNamedWithEveryPathLookedAt()
        {
            string empty = Directory.CreateTempSubdirectory("nuvtrade-nolib-").FullName;
            try
            {
                string nested = Path.Combine(empty, "runtimes", "linux-x64", "native");
                var e = Assert.Throws<DllNotFoundException>(() => NativeLibraryLoader.Load(new[] { empty, nested }));
                Assert.Contains(Path.Combine(empty, "libnuvtrade_adapter.so"), e.Message);
                Assert.Contains(Path.Combine(nested, "libnuvtrade_adapter.so"), e.Message);
            }
            finally
            {
                Directory.Delete(empty, recursive: true);
            }
        }

        [Fact]
        public void TheLibrariesAreLookedForBesideTheAssemblyAndInThePackageFolder()
        {
            string beside = Path.GetDirectoryName(typeof(NUVTradeAdapterDN).Assembly.Location)!;
            var folders = NativeLibraryLoader.SearchFolders();
            Assert.Equal(beside, folders[0]);
            Assert.Equal(Path.Combine(beside, "runtimes", "linux-x64", "native"), folders[1]);
        }
    }
}
