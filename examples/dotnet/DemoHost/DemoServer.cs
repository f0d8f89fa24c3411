using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using NUVTradeInterface;

namespace NuvtradeDemo
{
    public enum EntryKind { Message, Event, Log }

    public sealed record HostEntry(EntryKind Kind, int Code, string Text);

    /// <summary>The demo's server: prints what the adapter sends, as nuvtrade-demo
    /// --raw does, and lets the session wait for it.</summary>
    public sealed class DemoServer : CommunicationServer
    {
        private readonly TextWriter output;
        private readonly bool verbose;
        private readonly List<HostEntry> entries = new();
        private readonly Dictionary<string, string> sysIDs = new();
        private int instrumentEvents;

        public DemoServer(TextWriter output, bool verbose)
        {
            this.output = output;
            this.verbose = verbose;
        }

        public override void SendString(string message)
        {
            HostMessage parsed = HostMessage.Parse(message);
            string sysID = parsed.OrderSysID();
            lock (entries)
            {
                if (sysID.Length > 0) sysIDs[parsed.LocalSystemCode] = sysID;
            }
            Add(new HostEntry(EntryKind.Message, 0, message), "message " + Raw(message));
        }

        public override void onUpperEvent(int code, string text)
        {
            string printed = $"event {code} {text}";
            lock (entries)
            {
                // The download describes every instrument: show the first few.
                if (code == HostCodes.EventInstrument && !verbose && ++instrumentEvents > 3) printed = "";
                if (code == HostCodes.EventInstrumentsEnd)
                {
                    printed = $"event {code} {text} ({instrumentEvents} instruments described)";
                    instrumentEvents = 0;
                }
            }
            Add(new HostEntry(EntryKind.Event, code, text), printed);
        }

        public override void writeLog(int level, string line) =>
            Add(new HostEntry(EntryKind.Log, level, line), verbose ? "log " + line : "");

        /// <summary>Prints a line of the session's own.</summary>
        public void Note(string line)
        {
            lock (entries) output.WriteLine(line);
        }

        /// <summary>The index the next entry will get: waits look from such a mark on.</summary>
        public int Mark()
        {
            lock (entries) return entries.Count;
        }

        public HostEntry? WaitFor(int from, Func<HostEntry, bool> match, TimeSpan timeout)
        {
            DateTime deadline = DateTime.UtcNow + timeout;
            lock (entries)
            {
                while (true)
                {
                    for (; from < entries.Count; ++from)
                    {
                        if (match(entries[from])) return entries[from];
                    }
                    TimeSpan left = deadline - DateTime.UtcNow;
                    if (left <= TimeSpan.Zero) return null;
                    Monitor.Wait(entries, left);
                }
            }
        }

        /// <summary>The exchange order number the last report of an order gave, or "".</summary>
        public string OrderSysID(string localSystemCode)
        {
            lock (entries) return sysIDs.TryGetValue(localSystemCode, out string? id) ? id : "";
        }

        public List<HostEntry> Entries()
        {
            lock (entries) return new List<HostEntry>(entries);
        }

        private void Add(HostEntry entry, string printed)
        {
            lock (entries)
            {
                if (printed.Length > 0) output.WriteLine(printed);
                entries.Add(entry);
                Monitor.PulseAll(entries);
            }
        }

        /// <summary>A message as the bytes sent, control characters written \xHH.</summary>
        private static string Raw(string message)
        {
            var text = new StringBuilder(message.Length + 8);
            foreach (char c in message)
            {
                if (c < 0x20) text.Append("\\x").Append(((int)c).ToString("X2"));
                else text.Append(c);
            }
            return text.ToString();
        }
    }
}
