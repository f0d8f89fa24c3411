using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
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
            // Each case is read only to its length, with a tail after it that must not show.
            var cases = new[]
            {
                (Bytes: System.Text.Encoding.UTF8.GetBytes("ORDER001@G1@@@20000@@@@\u0001合约不存在"), Text: "ORDER001@G1@@@20000@@@@\u0001合约不存在"),
                (Bytes: System.Text.Encoding.UTF8.GetBytes("ORDER001@G1@@@00000@@@@\u00018001@@@G1@\u007f"), Text: "ORDER001@G1@@@00000@@@@\u00018001@@@G1@\u007f"),
                (Bytes: new byte[] { (byte)'a', 0xFF, (byte)'b' }, Text: "a\uFFFDb"),
                (Bytes: new byte[] { (byte)'x' }, Text: "x"),
            };
            foreach (var c in cases)
            {
                var server = new RecordingServer();
                HostRecord host = HostBridge.RecordFor(server);
                byte[] withTail = c.Bytes.Concat(System.Text.Encoding.UTF8.GetBytes("@tail")).ToArray();
                fixed (byte* text = withTail) host.SendString(host.Context, text, (nuint)c.Bytes.Length);
                Assert.Equal(new[] { c.Text }, server.Messages());
            }
        }

        // Calls each of the host record's three entry points once with the text "x".
        private static void CallEach(HostRecord host)
        {
            byte x = (byte)'x';
            host.SendString(host.Context, &x, 1);
            host.UpperEvent(host.Context, 1, &x, 1);
            host.WriteLog(host.Context, 2, &x, 1);
        }

        // Runs the calls with standard error captured; returns what was written to it.
        private static string WithStandardError(Action calls)
        {
            var error = new StringWriter();
            TextWriter saved = Console.Error;
            Console.SetError(error);
            try
            {
                calls();
            }
            finally
            {
                Console.SetError(saved);
            }
            return error.ToString();
        }

        [Fact]
        public void WhatAHostMethodThrowsIsReportedWholeToTheHookAndGoesNoFurther()
        {
            var server = new ThrowingServer();
            HostRecord host = HostBridge.RecordFor(server);
            var seen = new List<(object? Sender, HostExceptionEventArgs Args, int Thread)>();
            EventHandler<HostExceptionEventArgs> hook = (sender, args) => seen.Add((sender, args, Environment.CurrentManagedThreadId));
            NUVTradeAdapterDN.HostException += hook;
            string reported;
            try
            {
                reported = WithStandardError(() => CallEach(host));
            }
            finally
            {
                NUVTradeAdapterDN.HostException -= hook;
            }
            Assert.Contains("nuvtrade: host SendString threw System.InvalidOperationException: host is busy", reported);
            Assert.Contains("nuvtrade: host onUpperEvent threw System.FormatException: bad event", reported);
            Assert.Contains("nuvtrade: host writeLog threw System.OutOfMemoryException", reported);

            var cases = new[]
            {
                (Method: "SendString", Type: typeof(InvalidOperationException), Thrower: nameof(ThrowingServer.SendString)),
                (Method: "onUpperEvent", Type: typeof(FormatException), Thrower: nameof(ThrowingServer.onUpperEvent)),
                (Method: "writeLog", Type: typeof(OutOfMemoryException), Thrower: nameof(ThrowingServer.writeLog)),
            };
            Assert.Equal(cases.Length, seen.Count);
            for (int i = 0; i < cases.Length; ++i)
            {
                Assert.Same(server, seen[i].Sender);
                Assert.Equal(cases[i].Method, seen[i].Args.Method);
                Assert.IsType(cases[i].Type, seen[i].Args.Exception);
                // The whole exception: its stack names the host method that threw.
                Assert.Contains($"ThrowingServer.{cases[i].Thrower}", seen[i].Args.Exception.StackTrace);
                // On the thread that called the host method.
                Assert.Equal(Environment.CurrentManagedThreadId, seen[i].Thread);
            }
        }

        [Fact]
        public void AHookThatThrowsIsReportedAndGoesNoFurther()
        {
            HostRecord host = HostBridge.RecordFor(new ThrowingServer());
            EventHandler<HostExceptionEventArgs> hook = (_, _) => throw new ArgumentException("hook broke");
            NUVTradeAdapterDN.HostException += hook;
            string reported;
            try
            {
                reported = WithStandardError(() => CallEach(host));
            }
            finally
            {
                NUVTradeAdapterDN.HostException -= hook;
            }
            Assert.Equal(3, reported.Split("nuvtrade: a HostException handler threw System.ArgumentException: hook broke").Length - 1);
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
