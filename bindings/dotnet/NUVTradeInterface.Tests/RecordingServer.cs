using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;

namespace NUVTradeInterface.Tests
{
    /// <summary>A host server that records every call, in order, and lets a test wait for one.</summary>
    public class RecordingServer : CommunicationServer
    {
        public enum Kind { Message, Event, Log }

        public sealed record Entry(Kind Kind, int Code, string Text, int ThreadId);

        private readonly List<Entry> entries = new();

        public override void SendString(string message) => Add(new Entry(Kind.Message, 0, message, Environment.CurrentManagedThreadId));
        public override void onUpperEvent(int code, string text) => Add(new Entry(Kind.Event, code, text, Environment.CurrentManagedThreadId));
        public override void writeLog(int level, string line) => Add(new Entry(Kind.Log, level, line, Environment.CurrentManagedThreadId));

        protected void Add(Entry entry)
        {
            lock (entries)
            {
                entries.Add(entry);
                Monitor.PulseAll(entries);
            }
        }

        public List<Entry> Entries()
        {
            lock (entries) return entries.ToList();
        }

        public List<string> Messages() => Entries().Where(e => e.Kind == Kind.Message).Select(e => e.Text).ToList();
        public List<Entry> Events() => Entries().Where(e => e.Kind == Kind.Event).ToList();
        public List<string> Logs() => Entries().Where(e => e.Kind == Kind.Log).Select(e => e.Text).ToList();

        /// <summary>The first entry from index <paramref name="from"/> on that matches, waiting up to ten seconds.</summary>
        public Entry WaitFor(Func<Entry, bool> match, int from = 0)
        {
            DateTime deadline = DateTime.UtcNow.AddSeconds(10);
            lock (entries)
            {
                while (true)
                {
                    for (int i = from; i < entries.Count; ++i)
                    {
                        if (match(entries[i])) return entries[i];
                    }
                    TimeSpan left = deadline - DateTime.UtcNow;
                    if (left <= TimeSpan.Zero) throw new TimeoutException("the adapter did not send what the test waited for");
                    Monitor.Wait(entries, left);
                }
            }
        }

        public Entry WaitForEvent(int code, int from = 0) => WaitFor(e => e.Kind == Kind.Event && e.Code == code, from);
        public Entry WaitForMessage(string prefix, int from = 0) =>
            WaitFor(e => e.Kind == Kind.Message && e.Text.StartsWith(prefix, StringComparison.Ordinal), from);

        public int Count
        {
            get { lock (entries) return entries.Count; }
        }
    }
}
