using System;
using Xunit;

namespace NUVTradeInterface.Tests
{
    /// <summary>The tests run once per target framework; each run must be on that
    /// framework's own runtime, not rolled forward to a newer one (scripts/test-dotnet
    /// runs the net8.0 build self-contained, with the .NET 8 runtime of its package).</summary>
    public class RuntimeTests
    {
        [Fact]
        public void RunsOnTheRuntimeOfItsTargetFramework()
        {
#if NET10_0_OR_GREATER
            const int expected = 10;
#else
            const int expected = 8;
#endif
            Assert.Equal(expected, Environment.Version.Major);
        }
    }
}
