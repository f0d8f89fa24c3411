using System;
using System.Collections.Generic;
using System.Threading.Tasks;

namespace NUVTradeInterface
{
    /// <summary>
    /// The host's server: the one way the adapter reaches the host. Derive from it and pass
    /// the object to <see cref="NUVTradeAdapterDN.init"/>.
    /// </summary>
    /// <remarks>
    /// The three abstract methods are called synchronously on the adapter's API thread
    /// (events, reports, log lines) and, for a request refused at once, on the host thread
    /// that made it, possibly at the same time: they must be safe on two threads at once,
    /// and the API thread waits while they run. What they throw is caught where native
    /// code calls in, written to standard error, handed to
    /// <see cref="NUVTradeAdapterDN.HostException"/>, and goes no further: the adapter goes on.
    /// <see cref="EventSeen"/> and <see cref="NextEvent"/> let a host await an event
    /// instead of handling it in <see cref="onUpperEvent"/>; both are built on the
    /// callback, which is still called first.
    /// </remarks>
    public abstract class CommunicationServer
    {
        private readonly object eventsLock = new();
        // The first event of each code that reached this server, as a finished task.
        private readonly Dictionary<int, TaskCompletionSource<string>> seen = new();
        // The task of the next event of each code that NextEvent was asked for: one per code,
        // shared by every call before that event, so that a host that asks again and again
        // (a wait with a limit, in a loop) keeps one task, not one per call.
        private readonly Dictionary<int, TaskCompletionSource<string>> next = new();

        /// <summary>For the host's derived class; no event has been seen yet.</summary>
        protected CommunicationServer()
        {
        }

        /// <summary>One host message: a report or an answer from the front.</summary>
        /// <param name="message">Layout A: eight '@'-terminated header fields (message type,
        /// local system code, result code in the fifth), the character U+0001, then an
        /// optional '@'-joined body; for example
        /// <c>"FILCST01@G101@@@00000@@@@\u0001"</c> followed by a fill's 21 body fields.
        /// Layout B, for a request the trader API refused at once: the command's header
        /// block with the result code in field 4, closed by '&amp;'.</param>
        public abstract void SendString(string message);

        /// <summary>An event of the session.</summary>
        /// <param name="code">0 connected, 1 disconnected, 3 login accepted, 4 login refused,
        /// 98 settlement confirmed, 100/101 instrument record/end of the list, 102/103 position
        /// record/end, 104/105 account record/end.</param>
        /// <param name="text">The event's text: the record for 100, 102 and 104, the reason
        /// for 1 and 4 (for 4 the front's error code and message), otherwise short or empty.</param>
        public abstract void onUpperEvent(int code, string text);

        /// <summary>A log line of the adapter.</summary>
        /// <param name="level">The level; the adapter always uses 2.</param>
        /// <param name="line">The line, without a line end.</param>
        public abstract void writeLog(int level, string line);

        /// <summary>A task that completes with the text of the first event with this code that
        /// reached this server: at once if one already did, otherwise when one does, after
        /// <see cref="onUpperEvent"/> has returned for it.</summary>
        /// <param name="code">The event code (see <see cref="onUpperEvent"/>).</param>
        /// <returns>The task; its continuations run on the thread pool, never on the adapter's
        /// API thread. It never fails and never times out by itself: use
        /// <see cref="Task{TResult}.WaitAsync(TimeSpan)"/> for a limit.</returns>
        /// <example><c>await server.EventSeen(HostCodes.EventConnected).WaitAsync(TimeSpan.FromSeconds(10));</c>
        /// waits for the connection after <see cref="NUVTradeAdapterDN.start"/>; no event is
        /// missed, since one that came before the call counts.</example>
        public Task<string> EventSeen(int code)
        {
            lock (eventsLock)
            {
                if (!seen.TryGetValue(code, out TaskCompletionSource<string>? source))
                {
                    source = NewSource();
                    seen.Add(code, source);
                }
                return source.Task;
            }
        }

        /// <summary>A task that completes with the text of the next event with this code that
        /// reaches this server after this call, after <see cref="onUpperEvent"/> has returned
        /// for it: for an event that comes again, such as 0 after a reconnect.</summary>
        /// <param name="code">The event code (see <see cref="onUpperEvent"/>).</param>
        /// <returns>The task; its continuations run on the thread pool, never on the adapter's
        /// API thread. It never fails and never times out by itself, and stays with the server
        /// until an event of the code comes (a host that gave up waiting need not ask again:
        /// the same code's next task is answered by the same event). Calls before that event
        /// get one and the same task, so asking again and again keeps no more than one.</returns>
        public Task<string> NextEvent(int code)
        {
            lock (eventsLock)
            {
                if (!next.TryGetValue(code, out TaskCompletionSource<string>? source))
                {
                    source = NewSource();
                    next.Add(code, source);
                }
                return source.Task;
            }
        }

        // Called by the bridge after onUpperEvent returned or threw.
        internal void NoteEvent(int code, string text)
        {
            TaskCompletionSource<string>? first = null;
            TaskCompletionSource<string>? answered = null;
            lock (eventsLock)
            {
                if (!seen.TryGetValue(code, out first))
                {
                    first = NewSource();
                    seen.Add(code, first);
                }
                next.Remove(code, out answered);
            }
            // Outside the lock; a completed one (an earlier event of the code) stays as it was.
            first.TrySetResult(text);
            answered?.TrySetResult(text);
        }

        private static TaskCompletionSource<string> NewSource() => new(TaskCreationOptions.RunContinuationsAsynchronously);
    }
}
