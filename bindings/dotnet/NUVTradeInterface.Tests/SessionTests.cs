using System;
using System.IO;
using System.Linq;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>A whole trading session on the simulated front, driven from C#.</summary>
    public class SessionTests
    {
        [Fact]
        public void LoginInstrumentsFillCancelPositionsAccountAndStop()
        {
            using var work = new SimWorkdir();
            string sampleGtc = File.ReadAllText(work.GtcFile);
            var server = new RecordingServer();
            using var adapter = new NUVTradeAdapterDN(100);
            adapter.init(server, work.Front, "9999", "8001", "sim8001");
            adapter.start();
            server.WaitForEvent(HostCodes.EventConnected);

            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestLogin, "8001,sim8001"));
            server.WaitForEvent(HostCodes.EventLoggedIn);
            server.WaitForEvent(HostCodes.EventSettlementConfirmed);

            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestInstruments, ""));
            server.WaitForEvent(HostCodes.EventInstrumentsEnd);
            var instruments = server.Events().Where(e => e.Code == HostCodes.EventInstrument).Select(e => e.Text).ToList();
            Assert.True(instruments.Count > 50, $"{instruments.Count} instruments");
            Assert.Contains(instruments, t => t.StartsWith("SHFE,cu2501,10,铜2501,cu2501,", StringComparison.Ordinal));

            int orderID = 0;
            Assert.Equal(HostCodes.CallSent, adapter.placeOrder(Commands.NewOrder("G101", "75100"), ref orderID));
            Assert.Equal(101, orderID);
            string fill = server.WaitForMessage("FILCST01@G101@@@00000@@@@\u0001").Text;
            Assert.Equal("SQ-cu2501", Commands.BodyField(fill, 7));

            Assert.Equal(HostCodes.CallSent, adapter.placeOrder(Commands.NewOrder("G102", "74500", validity: "2", volume: "2"), ref orderID));
            string resting = server.WaitForMessage("ORDER001@G102@@@00000@@@@\u0001").Text;
            string sysID = Commands.BodyField(resting, 4);
            Assert.Equal("100002", sysID.Trim());
            int mark = server.Count;
            Assert.Equal(0, adapter.cancelOrder(Commands.Cancel("G102", sysID)));
            string cancelled = server.WaitForMessage("CANCEL01@G102@@@00000@@@@\u0001", mark).Text;
            Assert.Equal(sysID, Commands.BodyField(cancelled, 3));

            mark = server.Count;
            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestPositions, ""));
            server.WaitForEvent(HostCodes.EventPositionsEnd, mark);
            Assert.Contains(server.Events().Skip(0), e => e.Code == HostCodes.EventPosition && e.Text.StartsWith("SQ-cu2501@9999@8001@", StringComparison.Ordinal));
            mark = server.Count;
            Assert.Equal(HostCodes.CallSent, adapter.reqMiscellaneous(HostCodes.RequestAccount, ""));
            server.WaitForEvent(HostCodes.EventAccountEnd, mark);
            Assert.Contains(server.Events(), e => e.Code == HostCodes.EventAccount && e.Text.StartsWith("9999@8001@", StringComparison.Ordinal));

            adapter.stop();
            // The day order of the samples is gone; the good-till-cancel ones stay.
            string[] gtc = File.ReadAllLines(work.GtcFile);
            Assert.NotEqual(sampleGtc, File.ReadAllText(work.GtcFile));
            Assert.Contains(gtc, l => l.StartsWith("ORDER001@G90@", StringComparison.Ordinal));
            Assert.DoesNotContain(gtc, l => l.StartsWith("ORDER001@G91@", StringComparison.Ordinal));
        }
    }
}
