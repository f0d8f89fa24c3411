using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;

namespace NUVTradeInterface
{
    /// <summary>
    /// Finds the native libraries beside this assembly or in the package's
    /// runtimes/linux-x64/native (runtimes/win-x64/native on Windows) folder
    /// below it. The trader API library is
    /// loaded first, so the adapter library finds it by its name wherever the
    /// two were put.
    /// </summary>
    internal static class NativeLibraryLoader
    {
        internal static readonly string AdapterFile =
            OperatingSystem.IsWindows() ? "nuvtrade_adapter.dll" : "libnuvtrade_adapter.so";
        internal static readonly string TraderApiFile =
            OperatingSystem.IsWindows() ? "nuvtrade_traderapi.dll" : "libnuvtrade_traderapi.so";
        private static readonly string PackageFolder =
            OperatingSystem.IsWindows() ? "runtimes/win-x64/native" : "runtimes/linux-x64/native";

        /// <summary>The assembly's resolver: the adapter library from the search folders.</summary>
        internal static IntPtr Resolve(string libraryName, Assembly assembly, DllImportSearchPath? searchPath) =>
            libraryName == NativeMethods.Library ? Load(SearchFolders()) : IntPtr.Zero;

        /// <summary>The folders looked in, in order.</summary>
        internal static IReadOnlyList<string> SearchFolders()
        {
            var folders = new List<string>();
            foreach (string? root in new[] { Path.GetDirectoryName(typeof(NativeLibraryLoader).Assembly.Location), AppContext.BaseDirectory })
            {
                if (string.IsNullOrEmpty(root)) continue;
                foreach (string folder in new[] { root, Path.Combine(root, PackageFolder) })
                {
                    string full = Path.TrimEndingDirectorySeparator(Path.GetFullPath(folder));
                    if (!folders.Contains(full)) folders.Add(full);
                }
            }
            return folders;
        }

        /// <summary>Loads the adapter library from the first folder that has it.</summary>
        /// <exception cref="DllNotFoundException">No folder has it; the message names every path looked at.</exception>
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
