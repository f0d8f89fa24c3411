using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using NUVTradeInterface;

namespace NuvtradeDemo
{
    /// <summary>What the default session trades, from the demo's settings file.</summary>
    public sealed class SessionSettings
    {
        public string Broker = "9999";
        public string User = "";
        public string Password = "";
        public string Contract = "SQ-cu2501";
        public string Exchange = "SHFE";
        public double FillPrice;
        public double RestPrice;
        public double RejectPrice;
        public int LastOrderID = 100;
    }

    /// <summary>Runs host commands one a line, as nuvtrade-demo's scripts do:
    /// login, misc, place, cancel, modify, expect message|event, sleep.</summary>
    public sealed class SessionScript
    {
        private readonly NUVTradeAdapterDN adapter;
        private readonly DemoServer server;
        private readonly TimeSpan timeout = TimeSpan.FromSeconds(5);
        private int mark;

        public int Failures { get; private set; }

        // Set when the front refused the login: a script does not go on trading
        // on a session that has none (every later wait would only time out).
        public bool LoginRefused { get; private set; }

        public SessionScript(NUVTradeAdapterDN adapter, DemoServer server)
        {
            this.adapter = adapter;
            this.server = server;
            mark = server.Mark();
        }

        public bool Run(string rawLine)
        {
            string line = Substitute(rawLine);
            string trimmed = line.TrimStart();
            int space = trimmed.IndexOf(' ');
            string verb = space < 0 ? trimmed : trimmed[..space];
            string rest = space < 0 ? "" : trimmed[(space + 1)..].TrimStart();
            if (verb.Length == 0 || verb[0] == '#') return true;
            if (verb != "expect")
            {
                server.Note("> " + ShownLine(verb, rest, line));
                mark = server.Mark();
            }
            int orderID = 0;
            switch (verb)
            {
                case "login": return Login(rest);
                case "misc": return Misc(rest);
                case "place": return Check("placeOrder", adapter.placeOrder(rest, ref orderID));
                case "cancel": return Check("cancelOrder", adapter.cancelOrder(rest));
                case "modify": return Check("modifyOrder", adapter.modifyOrder(rest));
                case "sleep":
                    Thread.Sleep(int.Parse(rest, CultureInfo.InvariantCulture));
                    return true;
                case "expect":
                    string[] parts = rest.Split(' ', 2);
                    string what = parts.Length > 1 ? parts[1].TrimStart() : "";
                    if (parts[0] == "event") return ExpectEvent(int.Parse(what, CultureInfo.InvariantCulture));
                    if (parts[0] == "message") return Expect("message " + what, e => e.Kind == EntryKind.Message && e.Text.StartsWith(what, StringComparison.Ordinal));
                    break;
            }
            server.Note("!! unknown command: " + verb); // the rest may hold a password
            ++Failures;
            return false;
        }

        // A script line as the transcript shows it: a login's text (the login verb, or
        // miscellaneous request 10) holds the password and is never echoed, nor is
        // the rest of a line whose verb is unknown (a mistyped login).
        private static string ShownLine(string verb, string rest, string line)
        {
            if (verb == "login") return "login ****";
            string login = HostCodes.RequestLogin.ToString(CultureInfo.InvariantCulture);
            if (verb == "misc" && (rest == login || rest.StartsWith(login + " ", StringComparison.Ordinal))) return $"misc {login} ****";
            if (verb is "misc" or "place" or "cancel" or "modify" or "sleep") return line;
            return verb + " ****";
        }

        // "${sysid:G102}" becomes the exchange order number reported for G102.
        private string Substitute(string line)
        {
            for (int at; (at = line.IndexOf("${sysid:", StringComparison.Ordinal)) >= 0;)
            {
                int end = line.IndexOf('}', at);
                if (end < 0) break;
                line = line[..at] + server.OrderSysID(line[(at + 8)..end]) + line[(end + 1)..];
            }
            return line;
        }

        private bool Expect(string what, Func<HostEntry, bool> match)
        {
            if (server.WaitFor(mark, match, timeout) != null) return true;
            server.Note("!! timed out waiting for " + what);
            ++Failures;
            return false;
        }

        private bool ExpectEvent(int code) => Expect("event " + code, e => e.Kind == EntryKind.Event && e.Code == code);

        private bool Check(string what, int result)
        {
            server.Note($"-> {what} returned {result}");
            if (result == 0) return true;
            ++Failures;
            return false;
        }

        private bool Login(string credentials)
        {
            if (!Check("login", adapter.reqMiscellaneous(HostCodes.RequestLogin, credentials))) return false;
            HostEntry? answer = server.WaitFor(mark, e => e.Kind == EntryKind.Event && (e.Code == HostCodes.EventLoggedIn || e.Code == HostCodes.EventLoginFailed), timeout);
            if (answer == null)
            {
                server.Note("!! timed out waiting for the login answer");
                ++Failures;
                return false;
            }
            if (answer.Code != HostCodes.EventLoggedIn)
            {
                server.Note("!! login refused; the rest of the script is not run");
                LoginRefused = true;
                ++Failures;
                return false;
            }
            return ExpectEvent(HostCodes.EventSettlementConfirmed);
        }

        // Fronts take one query at a time and a few a second (-2, -3): wait and ask again.
        private bool Misc(string rest)
        {
            string[] parts = rest.Split(' ', 2);
            int code = int.Parse(parts[0], CultureInfo.InvariantCulture);
            string text = parts.Length > 1 ? parts[1].TrimStart() : "";
            int result = adapter.reqMiscellaneous(code, text);
            for (int attempt = 0; (result == HostCodes.CallTooManyInFlight || result == HostCodes.CallOverRate) && attempt < 5; ++attempt)
            {
                server.Note($"-> reqMiscellaneous {code} returned {result} (front's flow control); asking again in a second");
                Thread.Sleep(1000);
                result = adapter.reqMiscellaneous(code, text);
            }
            if (!Check($"reqMiscellaneous {code}", result)) return false;
            // A query's end event is its code plus one.
            return code is HostCodes.RequestInstruments or HostCodes.RequestPositions or HostCodes.RequestAccount ? ExpectEvent(code + 1) : true;
        }

        /// <summary>The default session: login, instrument download, a limit order that
        /// fills, a resting order modified and cancelled, a rejected order, positions, account.</summary>
        public static List<string> DefaultSession(SessionSettings s)
        {
            string filled = "G" + (s.LastOrderID + 1);
            string resting = "G" + (s.LastOrderID + 2);
            string rejected = "G" + (s.LastOrderID + 3);
            return new List<string>
            {
                "# log in: the settlement statement is confirmed on the way",
                $"login {s.User},{s.Password}",
                "misc 100",
                "place " + NewOrder(filled, s, 1, s.FillPrice, '1'),
                $"expect message FILCST01@{filled}@",
                "place " + NewOrder(resting, s, 2, s.RestPrice, '2'),
                $"expect message ORDER001@{resting}@@@00000@@@@\u0001",
                "modify " + Line(HostCodes.ModifyCommandFields, (0, HostCodes.MessageModify), (1, resting), (6, s.Exchange), (13, "${sysid:" + resting + "}"), (20, "1"), (21, Number(s.RestPrice))),
                $"expect message MODIFY01@{resting}@",
                "cancel " + Line(HostCodes.CancelCommandFields, (0, HostCodes.MessageCancel), (1, resting), (6, s.Exchange), (15, "${sysid:" + resting + "}"), (17, s.Contract)),
                $"expect message CANCEL01@{resting}@@@00000@@@@\u0001",
                "place " + NewOrder(rejected, s, 1, s.RejectPrice, '1'),
                $"expect message ORDER001@{rejected}@@@20000@",
                "misc 102",
                "misc 104",
            };
        }

        private static string NewOrder(string local, SessionSettings s, int volume, double price, char validity) =>
            Line(HostCodes.OrderCommandFields, (0, HostCodes.MessageOrder), (1, local), (6, s.Exchange), (15, s.Contract), (16, "1"), (17, volume.ToString(CultureInfo.InvariantCulture)),
                (18, Number(price)), (20, "1"), (24, validity.ToString()), (25, "1"));

        private static string Line(int count, params (int Index, string Value)[] fields)
        {
            var values = new string[count];
            Array.Fill(values, "");
            foreach (var (index, value) in fields) values[index] = value;
            return string.Join("@", values);
        }

        // As the C++ demo's "%g" prints the session's prices (under 10^6): six
        // significant digits, no trailing zeros.
        private static string Number(double value) => value.ToString("G6", CultureInfo.InvariantCulture);
    }
}
