using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text.RegularExpressions;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>HostCodes against the native header it mirrors, so the two cannot drift apart.</summary>
    public class HostCodesTests
    {
        // "#define NUVTRADE_EVENT_LOGGED_IN 3", "#define NUVTRADE_CALL_REFUSED (-4)",
        // "#define NUVTRADE_RESULT_OK "00000"", each maybe followed by a comment.
        private static readonly Regex Define = new(@"^#define NUVTRADE_(\w+) (\(-?\d+\)|-?\d+|""[^""]*"")");

        private static string PascalCase(string macroName) =>
            string.Concat(macroName.Split('_').Select(w => w[..1] + w[1..].ToLowerInvariant()));

        private static SortedDictionary<string, string> HeaderCodes()
        {
            var codes = new SortedDictionary<string, string>();
            foreach (string line in File.ReadLines(Path.Combine(AppContext.BaseDirectory, "headers", "host_codes.h")))
            {
                Match m = Define.Match(line);
                if (m.Success) codes.Add(PascalCase(m.Groups[1].Value), m.Groups[2].Value.Trim('(', ')', '"'));
            }
            return codes;
        }

        private static SortedDictionary<string, string> ManagedCodes()
        {
            var codes = new SortedDictionary<string, string>();
            foreach (FieldInfo f in typeof(HostCodes).GetFields(BindingFlags.Public | BindingFlags.Static))
                codes.Add(f.Name, Convert.ToString(f.GetRawConstantValue(), System.Globalization.CultureInfo.InvariantCulture)!);
            return codes;
        }

        [Fact]
        public void EveryCodeOfTheHeaderIsAConstantOfTheSameValueAndNoOtherIs()
        {
            SortedDictionary<string, string> header = HeaderCodes();
            Assert.Contains(new KeyValuePair<string, string>("EventLoggedIn", "3"), header);
            Assert.Contains(new KeyValuePair<string, string>("CallRefused", "-4"), header);
            Assert.Contains(new KeyValuePair<string, string>("MessageOrder", "ORDER001"), header);
            SortedDictionary<string, string> managed = ManagedCodes();
            // Each side's pairs the other lacks, so a failure names the code.
            Assert.Empty(header.Except(managed));
            Assert.Empty(managed.Except(header));
        }
    }
}
