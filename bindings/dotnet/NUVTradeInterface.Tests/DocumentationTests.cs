using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Xml.Linq;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>The XML documentation the package ships (NUVTradeInterface.xml, the one
    /// beside the assembly): what a host's editor shows, and nothing of the insides.</summary>
    public class DocumentationTests
    {
        private const BindingFlags Declared = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                              BindingFlags.Static | BindingFlags.DeclaredOnly;

        private static readonly Assembly Facade = typeof(NUVTradeAdapterDN).Assembly;

        private static Dictionary<string, XElement> Members()
        {
            string path = Path.ChangeExtension(Facade.Location, ".xml");
            return XDocument.Load(path).Descendants("member").ToDictionary(m => (string)m.Attribute("name")!);
        }

        private static bool Visible(MethodBase m) => m.IsPublic || m.IsFamily || m.IsFamilyOrAssembly;

        // What a host sees: the public types' public and protected members, without the
        // accessors of properties and events (those are documented as the property or event).
        private static IEnumerable<MemberInfo> PublicSurface() =>
            Facade.GetExportedTypes().SelectMany(t => t.GetMembers(Declared).Where(m => m switch
            {
                MethodBase method => Visible(method) && !method.IsSpecialName || method is ConstructorInfo && Visible(method),
                PropertyInfo property => property.GetMethod is { } get && Visible(get),
                EventInfo e => e.AddMethod is { } add && Visible(add),
                FieldInfo field => field.IsPublic || field.IsFamily,
                _ => false,
            }).Prepend(t));

        private static string Prefix(MemberInfo m) => m switch
        {
            Type t => "T:" + t.FullName,
            ConstructorInfo c => $"M:{c.DeclaringType!.FullName}.#ctor",
            MethodInfo method => $"M:{method.DeclaringType!.FullName}.{method.Name}",
            PropertyInfo p => $"P:{p.DeclaringType!.FullName}.{p.Name}",
            EventInfo e => $"E:{e.DeclaringType!.FullName}.{e.Name}",
            FieldInfo f => $"F:{f.DeclaringType!.FullName}.{f.Name}",
            _ => throw new ArgumentException(m.ToString()),
        };

        // The member's entry: the API has no overloads, so its name finds it.
        private static XElement? EntryOf(Dictionary<string, XElement> members, MemberInfo m)
        {
            string prefix = Prefix(m);
            return members.FirstOrDefault(e => e.Key == prefix || e.Key.StartsWith(prefix + "(", StringComparison.Ordinal)).Value;
        }

        [Fact]
        public void EveryEntryIsOfAPublicTypeOrMember()
        {
            var published = new HashSet<string>(PublicSurface().Select(Prefix));
            var inside = Members().Keys.Where(name => !published.Contains(name.Split('(')[0])).ToList();
            Assert.True(inside.Count == 0, "entries of internal or private code: " + string.Join(", ", inside));
        }

        [Fact]
        public void EveryPublicMemberHasItsSummaryParametersAndResult()
        {
            Dictionary<string, XElement> members = Members();
            var missing = new List<string>();
            foreach (MemberInfo m in PublicSurface())
            {
                XElement? entry = EntryOf(members, m);
                if (entry == null)
                {
                    missing.Add($"{Prefix(m)}: no entry");
                    continue;
                }
                if (string.IsNullOrWhiteSpace((string?)entry.Element("summary"))) missing.Add($"{Prefix(m)}: no summary");
                if (m is not MethodBase method) continue;
                var documented = entry.Elements("param").Select(p => (string)p.Attribute("name")!).ToList();
                var declared = method.GetParameters().Select(p => p.Name!).ToList();
                if (!documented.SequenceEqual(declared))
                    missing.Add($"{Prefix(m)}: parameters [{string.Join(",", documented)}] documented, [{string.Join(",", declared)}] declared");
                if (method is MethodInfo { ReturnType: var r } && r != typeof(void) && entry.Element("returns") == null)
                    missing.Add($"{Prefix(m)}: no returns");
            }
            Assert.True(missing.Count == 0, string.Join("\n", missing));
        }

        // What the facade throws before or instead of reaching native code is written down
        // where a host looks for it.
        [Fact]
        public void TheFacadesExceptionsAreDocumented()
        {
            Dictionary<string, XElement> members = Members();
            var missing = new List<string>();
            foreach (MethodInfo method in typeof(NUVTradeAdapterDN).GetMethods(BindingFlags.Public | BindingFlags.Instance | BindingFlags.DeclaredOnly))
            {
                if (method.Name == nameof(NUVTradeAdapterDN.Dispose)) continue;
                var thrown = EntryOf(members, method)!.Elements("exception").Select(e => (string)e.Attribute("cref")!).ToList();
                var expected = new List<string> { "T:System.ObjectDisposedException" };
                if (method.GetParameters().Any(p => p.ParameterType == typeof(string) || !p.ParameterType.IsValueType && !p.ParameterType.IsByRef))
                    expected.Add("T:System.ArgumentNullException");
                foreach (string e in expected.Where(e => !thrown.Contains(e))) missing.Add($"{method.Name}: {e}");
            }
            Assert.True(missing.Count == 0, "undocumented exceptions: " + string.Join(", ", missing));
        }
    }
}
