// Report path: a working-order notice on the API's thread (played by the
// benchmark's thread) to the host's SendString. Native: the bridge calls a C++
// host that does nothing, the floor. Managed: the same notice through the C
// interface and the unmanaged-callers-only entry point to a C# server.
using System;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using BenchmarkDotNet.Attributes;
using BenchmarkDotNet.Configs;
using BenchmarkDotNet.Jobs;
using BenchmarkDotNet.Running;
using BenchmarkDotNet.Toolchains.InProcess.Emit;
using NUVTradeInterface;

namespace NuvtradeBench
{
    internal static class BenchNative
    {
        internal const string Library = "nuvtrade_adapter";

        static BenchNative() => NativeLibrary.SetDllImportResolver(typeof(BenchNative).Assembly, (name, _, _) =>
            name == Library ? NativeLibrary.Load(Path.Combine(AppContext.BaseDirectory, "runtimes/linux-x64/native/libnuvtrade_adapter.so")) : IntPtr.Zero);

        [DllImport(Library)] internal static extern void nuvtrade_bench_prepare();
        [DllImport(Library)] internal static extern void nuvtrade_bench_use_native_host();
        [DllImport(Library)] internal static extern void nuvtrade_bench_deliver_orders(int count);
        [DllImport(Library)] internal static extern int nuvtrade_bench_native_messages(int count);
    }

    /// <summary>A host that keeps only the last message, so the string is made and used.</summary>
    public sealed class SinkServer : CommunicationServer
    {
        public string Last = "";
        public string LastLog = "";
        public int Messages;
        public override void SendString(string message)
        {
            Last = message;
            ++Messages;
        }
        public override void onUpperEvent(int code, string text) { }
        public override void writeLog(int level, string line) => LastLog = line;
    }

    [MemoryDiagnoser]
    public class ReportPath
    {
        public const int Notices = 1000;
        private static NUVTradeAdapterDN? managedAdapter;
        public static readonly SinkServer Server = new();

        public static void UseManagedHost()
        {
            BenchNative.nuvtrade_bench_prepare();
            // The managed facade's init points the process's bridge at the C# server.
            managedAdapter ??= new NUVTradeAdapterDN(1);
            managedAdapter.init(Server, "sim://", "9999", "8001", "secret-pw");
        }

        [GlobalSetup(Target = nameof(Native))]
        public void SetUpNative()
        {
            BenchNative.nuvtrade_bench_prepare();
            BenchNative.nuvtrade_bench_use_native_host();
        }

        [GlobalSetup(Target = nameof(Managed))]
        public void SetUpManaged() => UseManagedHost();

        [Benchmark(Baseline = true, OperationsPerInvoke = Notices)]
        public void Native() => BenchNative.nuvtrade_bench_deliver_orders(Notices);

        [Benchmark(OperationsPerInvoke = Notices)]
        public void Managed() => BenchNative.nuvtrade_bench_deliver_orders(Notices);
    }

    public static class Program
    {
        public static int Main(string[] args)
        {
            if (!CheckOutput()) return 1;
            // --check: the output and allocation checks alone, without timing (CI).
            if (args.Contains("--check")) return PrintAllocations() ? 0 : 1;
            var job = (args.Contains("--quick") ? Job.ShortRun : Job.Default).WithToolchain(InProcessEmitToolchain.Instance);
            var config = DefaultConfig.Instance.AddJob(job).WithOptions(ConfigOptions.DisableLogFile);
            var summary = BenchmarkRunner.Run<ReportPath>(config);
            double native = MeanOf(summary, nameof(ReportPath.Native));
            double managed = MeanOf(summary, nameof(ReportPath.Managed));
            Console.WriteLine($"report path: native {native:F1} ns, managed {managed:F1} ns, managed/native {managed / native:F2} (goal <= 2)");
            PrintAllocations();
            return 0;
        }

        // Before timing: each notice gives one message, on both paths.
        private static bool CheckOutput()
        {
            BenchNative.nuvtrade_bench_prepare();
            BenchNative.nuvtrade_bench_use_native_host();
            int native = BenchNative.nuvtrade_bench_native_messages(10);
            ReportPath.UseManagedHost();
            int before = ReportPath.Server.Messages;
            BenchNative.nuvtrade_bench_deliver_orders(10);
            int managed = ReportPath.Server.Messages - before;
            bool ok = native == 10 && managed == 10 && ReportPath.Server.Last.StartsWith("ORDER001@G123@@@00000@@@@\u0001", StringComparison.Ordinal);
            if (!ok) Console.Error.WriteLine($"report check failed: native {native}, managed {managed} messages for 10 notices; last [{ReportPath.Server.Last}]");
            return ok;
        }

        // Managed bytes a notice allocates, beside the strings it must make: an
        // order notice reaches the host twice, a log line and the report.
        private static bool PrintAllocations()
        {
            ReportPath.UseManagedHost();
            BenchNative.nuvtrade_bench_deliver_orders(100);
            long before = GC.GetAllocatedBytesForCurrentThread();
            BenchNative.nuvtrade_bench_deliver_orders(ReportPath.Notices);
            long perNotice = (GC.GetAllocatedBytesForCurrentThread() - before) / ReportPath.Notices;
            long message = StringBytes(ReportPath.Server.Last);
            long log = StringBytes(ReportPath.Server.LastLog);
            Console.WriteLine($"managed allocation per order notice: {perNotice} bytes; the report's string {message} + the log line's string {log} = {message + log}" +
                              (perNotice == message + log ? " (one allocation per host call: its string)" : " (more than the host's strings)"));
            return perNotice == message + log;
        }

        // A string's size on a 64-bit runtime: header, method table, length, the characters and a NUL, 8-aligned.
        private static long StringBytes(string s) => (22 + 2L * s.Length + 7) / 8 * 8;

        private static double MeanOf(BenchmarkDotNet.Reports.Summary summary, string method) =>
            summary.Reports.First(r => r.BenchmarkCase.Descriptor.WorkloadMethod.Name == method).ResultStatistics!.Mean;
    }
}
