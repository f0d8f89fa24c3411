using System;
using System.IO;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>The managed end of the bridge, called through the very function
    /// pointers the native side is given.</summary>
    public unsafe class BridgeTests
    {
        private class ThrowingServer : CommunicationServer
        {
            public override void SendString(string message) => throw new InvalidOperationException("host is busy");
            public override void onUpperEvent(int code, string text) => throw new FormatException("bad event");
            public override void writeLog(int level, string line) => throw new OutOfMemoryException();
        }

        [Fact]
        public void AnEmptyNativeTextIsAnEmptyString()
        {
            var server = new RecordingServer();
            HostRecord host = HostBridge.RecordFor(server);
            byte nul = 0;
            foreach (byte* text in new[] { &nul, null })
            {
                host.SendString(host.Context, text, 0);
                host.UpperEvent(host.Context, 0, text, 0);
                host.WriteLog(host.Context, 2, text, 0);
            }
            Assert.Equal(6, server.Count);
            Assert.All(server.Entries(), e => Assert.Equal("", e.Text));
        }

        [Fact]
        public void TextIsReadToItsLengthAsUtf8()
        {
            var server = new RecordingServer();
            HostRecord host = HostBridge.RecordFor(server);
            byte[] bytes = System.Text.Encoding.UTF8.GetBytes("ORDER001@G1@@@20000@@@@\u0001合约不存在@tail");
            fixed (byte* text = bytes) host.SendString(host.Context, text, (nuint)(bytes.Length - 5));
            Assert.Equal(new[] { "ORDER001@G1@@@20000@@@@\u0001合约不存在" }, server.Messages());
        }

        [Fact]
        public void WhatAHostMethodThrowsIsReportedAndGoesNoFurther()
        {
            HostRecord host = HostBridge.RecordFor(new ThrowingServer());
            var error = new StringWriter();
            TextWriter saved = Console.Error;
            Console.SetError(error);
            try
            {
                byte x = (byte)'x';
                host.SendString(host.Context, &x, 1);
                host.UpperEvent(host.Context, 1, &x, 1);
                host.WriteLog(host.Context, 2, &x, 1);
            }
            finally
            {
                Console.SetError(saved);
            }
            string reported = error.ToString();
            Assert.Contains("nuvtrade: host SendString threw System.InvalidOperationException: host is busy", reported);
            Assert.Contains("nuvtrade: host onUpperEvent threw System.FormatException: bad event", reported);
            Assert.Contains("nuvtrade: host writeLog threw System.OutOfMemoryException", reported);
        }

        [Fact]
        public void OneServerKeepsOneHandle()
        {
            var server = new RecordingServer();
            Assert.Equal(HostBridge.RecordFor(server).Context, HostBridge.RecordFor(server).Context);
            Assert.NotEqual(HostBridge.RecordFor(server).Context, HostBridge.RecordFor(new RecordingServer()).Context);
        }
    }
}
