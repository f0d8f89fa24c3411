using System;
using System.IO;
using System.Threading;

namespace NUVTradeInterface.Tests
{
    /// <summary>
    /// A fresh working directory seeded with the sample config files, made the
    /// process's current directory (the adapter reads config/ below it) for the
    /// test's lifetime, and a front address of the test's own: every client of
    /// one sim:// address shares one simulated exchange.
    /// </summary>
    public sealed class SimWorkdir : IDisposable
    {
        private static int counter;
        private readonly string previous = Directory.GetCurrentDirectory();

        public string Path { get; }
        public string Front { get; }

        public SimWorkdir()
        {
            Path = Directory.CreateTempSubdirectory("nuvtrade-managed-").FullName;
            string config = System.IO.Path.Combine(Path, "config");
            Directory.CreateDirectory(config);
            // NUVFront.cfg: the demo investor 8001 authenticates before its login.
            foreach (string name in new[] { "NUVContracts.cfg", "GTC_China.dat", "NUVFront.cfg" })
                File.Copy(System.IO.Path.Combine(AppContext.BaseDirectory, "samples", name), System.IO.Path.Combine(config, name));
            if (!OperatingSystem.IsWindows())
                File.SetUnixFileMode(System.IO.Path.Combine(config, "NUVFront.cfg"), UnixFileMode.UserRead | UnixFileMode.UserWrite);
            Directory.SetCurrentDirectory(Path);
            Front = $"sim://?query_rate=1000&name=managed{Interlocked.Increment(ref counter)}-{Environment.ProcessId}";
        }

        /// <summary>A front on a loopback port nobody listens on: the trader API
        /// refuses every request with -1 (not connected).</summary>
        public static string UnreachableFront()
        {
            var listener = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
            listener.Start();
            int port = ((System.Net.IPEndPoint)listener.LocalEndpoint).Port;
            listener.Stop();
            return $"tcp://127.0.0.1:{port}";
        }

        public string GtcFile => System.IO.Path.Combine(Path, "config", "GTC_China.dat");

        public void Dispose()
        {
            Directory.SetCurrentDirectory(previous);
            try
            {
                Directory.Delete(Path, recursive: true);
            }
            catch (IOException)
            {
            }
        }
    }
}
