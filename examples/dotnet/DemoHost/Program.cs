// nuvtrade-demo-dotnet: a .NET host that plays nuvtrade-demo's default session
// through the managed facade, printing what the adapter sends as the C++ demo
// does with --raw.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using NUVTradeInterface;

namespace NuvtradeDemo
{
    public static class Program
    {
        public static int Main(string[] args)
        {
            var options = new Dictionary<string, string>();
            for (int i = 0; i + 1 < args.Length; i += 2) options[args[i]] = args[i + 1];
            if (args.Length % 2 != 0 || options.Keys.Any(k => k is not ("--front" or "--workdir" or "--settings" or "--script")))
            {
                Console.Error.WriteLine("usage: nuvtrade-demo-dotnet [--front ADDRESS] [--workdir DIR] [--settings FILE.toml] [--script FILE]");
                return 2;
            }
            string samples = Path.Combine(AppContext.BaseDirectory, "samples");
            string front = options.GetValueOrDefault("--front", "sim://");
            SessionSettings settings = ReadSettings(options.GetValueOrDefault("--settings", Path.Combine(samples, "demo.toml")));
            string workdir = PrepareWorkdir(options.GetValueOrDefault("--workdir", ""), samples);
            List<string> script = options.TryGetValue("--script", out string? file)
                ? File.ReadAllLines(file).ToList()
                : SessionScript.DefaultSession(settings);

            Directory.SetCurrentDirectory(workdir);
            Console.WriteLine($"== working directory {workdir}, front {front}");
            var server = new DemoServer(Console.Out, verbose: false);
            using var adapter = new NUVTradeAdapterDN(settings.LastOrderID);
            adapter.init(server, front, settings.Broker, settings.User, settings.Password);
            var run = new SessionScript(adapter, server);
            adapter.start();
            run.Run("expect event 0");
            foreach (string line in script)
            {
                if (run.LoginRefused) break;
                run.Run(line);
            }
            adapter.stop();
            adapter.Dispose();
            PrintSummary(server, workdir, run.Failures);
            return run.Failures == 0 ? 0 : 1;
        }

        // The working directory: the one given or a new one; its config/ gets
        // whichever sample file it lacks.
        private static string PrepareWorkdir(string dir, string samples)
        {
            if (dir.Length == 0) dir = Directory.CreateTempSubdirectory("nuvtrade-demo-").FullName;
            dir = Path.GetFullPath(dir);
            Directory.CreateDirectory(Path.Combine(dir, "config"));
            foreach (string name in new[] { "NUVContracts.cfg", "GTC_China.dat", "NUVFront.cfg" })
            {
                string target = Path.Combine(dir, "config", name);
                if (!File.Exists(target)) File.Copy(Path.Combine(samples, name), target);
            }
            // The front config holds an AuthCode: its owner's alone, as the adapter asks.
            if (!OperatingSystem.IsWindows())
                File.SetUnixFileMode(Path.Combine(dir, "config", "NUVFront.cfg"), UnixFileMode.UserRead | UnixFileMode.UserWrite);
            return dir;
        }

        // The demo's settings file: [login] and [session] keys, one "key = value" a line.
        private static SessionSettings ReadSettings(string path)
        {
            var values = new Dictionary<string, string>();
            string section = "";
            foreach (string raw in File.ReadAllLines(path))
            {
                string line = raw.Split('#')[0].Trim();
                if (line.StartsWith('[')) section = line.Trim('[', ']');
                int equals = line.IndexOf('=');
                if (equals > 0) values[section + "." + line[..equals].Trim()] = line[(equals + 1)..].Trim().Trim('"');
            }
            string Text(string key, string fallback) => values.GetValueOrDefault(key, fallback);
            double Price(string key) => double.Parse(Text(key, "0"), CultureInfo.InvariantCulture);
            return new SessionSettings
            {
                Broker = Text("login.broker", "9999"),
                User = Text("login.user", ""),
                Password = Text("login.password", ""),
                Contract = Text("session.contract", "SQ-cu2501"),
                Exchange = Text("session.exchange", "SHFE"),
                FillPrice = Price("session.fill_price"),
                RestPrice = Price("session.rest_price"),
                RejectPrice = Price("session.reject_price"),
                LastOrderID = int.Parse(Text("session.last_order_id", "100"), CultureInfo.InvariantCulture),
            };
        }

        private static void PrintSummary(DemoServer server, string workdir, int failures)
        {
            var messages = new SortedDictionary<string, int>(StringComparer.Ordinal);
            int events = 0;
            foreach (HostEntry e in server.Entries())
            {
                if (e.Kind == EntryKind.Event) ++events;
                if (e.Kind != EntryKind.Message) continue;
                HostMessage m = HostMessage.Parse(e.Text);
                string kind = (m.Failure ? "refused " : "") + m.Type + " " + m.Result;
                messages[kind] = messages.GetValueOrDefault(kind) + 1;
            }
            Console.WriteLine("== summary");
            foreach (var (kind, n) in messages) Console.WriteLine($"messages {kind,-16} {n}");
            Console.WriteLine($"events {events}");
            string gtc = Path.Combine(workdir, "config", "GTC_China.dat");
            int lines = File.Exists(gtc) ? File.ReadAllLines(gtc).Count(l => l.Length > 0) : 0;
            Console.WriteLine($"good-till-cancel file: {lines} lines in {gtc}");
            Console.WriteLine(failures == 0 ? "session completed" : $"session had {failures} failures");
        }
    }
}
