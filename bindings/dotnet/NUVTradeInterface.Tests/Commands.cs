using System.Linq;

namespace NUVTradeInterface.Tests
{
    /// <summary>Host command lines: '@'-joined fields, empty but for those given.</summary>
    public static class Commands
    {
        private static string Line(int count, params (int Index, string Value)[] fields)
        {
            var values = new string[count];
            for (int i = 0; i < count; ++i) values[i] = "";
            foreach (var (index, value) in fields) values[index] = value;
            return string.Join("@", values);
        }

        public static string NewOrder(string local, string price, string validity = "1", string volume = "1", string contract = "SQ-cu2501") =>
            Line(26, (0, "ORDER001"), (1, local), (6, "SHFE"), (15, contract), (16, "1"), (17, volume), (18, price), (20, "1"),
                (24, validity), (25, "1"));

        public static string Cancel(string local, string sysID, string contract = "SQ-cu2501") =>
            Line(26, (0, "CANCEL01"), (1, local), (6, "SHFE"), (15, sysID), (17, contract));

        public static string Modify(string local, string sysID, string volume, string price) =>
            Line(27, (0, "MODIFY01"), (1, local), (6, "SHFE"), (13, sysID), (20, volume), (21, price));

        /// <summary>Field <paramref name="index"/> of a layout-A message's body.</summary>
        public static string BodyField(string message, int index) => message.Split('\u0001')[1].Split('@').ElementAt(index);
    }
}
