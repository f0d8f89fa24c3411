using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;

namespace NUVTradeInterface
{
    // Finds the native libraries in the application's folder or in the
    // package's runtimes/linux-x64/native folder (runtimes/win-x64/native on
    // Windows) below it: a framework-dependent
    // build keeps a package's native files in the latter, a RID-specific,
    // self-contained, trimmed or NativeAOT publish puts them beside the
    // program. AppContext.BaseDirectory is that folder in every case (an
    // assembly compiled into a NativeAOT program has no location of its own).
    // The trader API library is loaded first, so the adapter library finds it
    // by its name wherever the two were put.
    internal static class NativeLibraryLoader
    {
        internal static readonly string AdapterFile =
            OperatingSystem.IsWindows() ? "nuvtrade_adapter.dll" : "libnuvtrade_adapter.so";
        internal static readonly string TraderApiFile =
            OperatingSystem.IsWindows() ? "nuvtrade_traderapi.dll" : "libnuvtrade_traderapi.so";
        private static readonly string PackageFolder =
            OperatingSystem.IsWindows() ? "runtimes/win-x64/native" : "runtimes/linux-x64/native";

        // The assembly's resolver: the adapter library from the search folders.
        internal static IntPtr Resolve(string libraryName, Assembly assembly, DllImportSearchPath? searchPath) =>
            libraryName == NativeMethods.Library ? Load(SearchFolders()) : IntPtr.Zero;

        // The folders looked in, in order.
        internal static IReadOnlyList<string> SearchFolders()
        {
            var folders = new List<string>();
            string root = AppContext.BaseDirectory;
            foreach (string folder in new[] { root, Path.Combine(root, PackageFolder) })
                folders.Add(Path.TrimEndingDirectorySeparator(Path.GetFullPath(folder)));
            return folders;
        }

        // Loads the adapter library from the first folder that has it; when none
        // has it, throws DllNotFoundException naming every path looked at.
        internal static IntPtr Load(IReadOnlyList<string> folders)
        {
            foreach (string folder in folders)
            {
                string adapter = Path.Combine(folder, AdapterFile);
                if (!File.Exists(adapter)) continue;
                string traderApi = Path.Combine(folder, TraderApiFile);
                if (File.Exists(traderApi)) NativeLibrary.Load(traderApi);
                return NativeLibrary.Load(adapter);
            }
            var looked = new List<string>();
            foreach (string folder in folders) looked.Add(Path.Combine(folder, AdapterFile));
            throw new DllNotFoundException(
                $"nuvtrade: the native library {AdapterFile} (with {TraderApiFile} beside it) was not found; looked for: " +
                string.Join(", ", looked));
        }
    }
}
