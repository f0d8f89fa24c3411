// Connects to the embedded simulated front through the packaged adapter and
// says what it saw; exits 1 when the connection event does not come, 3 when
// the native libraries are not found.
using System;
using System.Threading;
using NUVTradeInterface;

sealed class Host : CommunicationServer
{
    public readonly ManualResetEventSlim Connected = new();
    public override void SendString(string message) { }
    public override void onUpperEvent(int code, string text)
    {
        if (code == HostCodes.EventConnected) Connected.Set();
    }
    public override void writeLog(int level, string line) { }
}

static class Program
{
    static int Main()
    {
        try
        {
            return Run();
        }
        catch (DllNotFoundException e)
        {
            Console.Error.WriteLine($"package consumer: {e.GetType().FullName}: {e.Message}");
            return 3;
        }
    }

    static int Run()
    {
        var host = new Host();
        using var adapter = new NUVTradeAdapterDN(42);
        adapter.init(host, "sim://", "9999", "8001", "sim8001");
        adapter.start();
        bool connected = host.Connected.Wait(TimeSpan.FromSeconds(10));
        adapter.stop();
        Console.WriteLine($"package consumer: order id {adapter.getCurrentOrderID()}, {(connected ? "connected" : "no connection event")}");
        return connected && adapter.getCurrentOrderID() == 42 ? 0 : 1;
    }
}
