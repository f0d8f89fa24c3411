// The adapter's facade: the one class a host creates and calls.
#ifndef NUVTRADE_NUVTRADE_ADAPTER_DN_H
#define NUVTRADE_NUVTRADE_ADAPTER_DN_H

#include <cstdint>
#include <memory>
#include <string>

#include "nuvtrade/CommunicationServer.h"
#include "nuvtrade/export.h"

class NUVTradeAdapter;

namespace NUVTradeInterface {

struct AdapterLifetime;

// One instance per process: the callback bridge, the front address, the code
// maps and the order registry are process-wide. Call in this order:
// constructor, init, start, any requests, stop, then Dispose or destruction.
// Requests may come from several host threads at once, and from inside the
// host's own callbacks. All strings are UTF-8, converted to GBK as the host
// runtime converts: '?' for each character (or invalid byte sequence) with no
// GBK form, with one level-2 log line for the call. Text holding a NUL byte is
// refused (a log line; for an order command also a layout-B failure message).
class NUVTRADE_API NUVTradeAdapterDN {
public:
    // Creates the native adapter and the trader API object; nothing connects.
    // getCurrentOrderID() returns lastOrderID from now on.
    explicit NUVTradeAdapterDN(int32_t lastOrderID);
    // The finalizer: destroys the native adapter if Dispose() has not. Does not
    // stop it (call stop() first): the trader API is released without writing
    // the good-till-cancel file. Called from inside a host method, the native
    // adapter is freed on a thread of its own once that method has returned.
    ~NUVTradeAdapterDN();

    NUVTradeAdapterDN(const NUVTradeAdapterDN&) = delete;
    NUVTradeAdapterDN& operator=(const NUVTradeAdapterDN&) = delete;

    // Points every callback at commuServer (held until the process ends) and
    // stores the front address and the login data. Limits after conversion to
    // GBK: broker 10 bytes, user 12 (it also serves as investor), password 40,
    // address 255. A value over its limit or holding a NUL is not stored (a
    // log line names the field, never its value), never cut; the others are.
    // After Dispose() it is refused with a log line and changes nothing.
    void init(std::shared_ptr<CommunicationServer> commuServer, const std::string& upperURL,
              const std::string& brokerID, const std::string& userID, const std::string& psw);
    // Loads the good-till-cancel file and the contracts file, then connects.
    // Called once.
    void start();
    // Writes the good-till-cancel file, releases the trader API (no callback
    // follows) and the code maps. From its start on, requests are refused at
    // once. It returns once a host callback in progress on the API thread has
    // returned; a host method may call it (it then waits on nothing).
    void stop();

    // New order. Returns the trader API's result (0 sent, -1, -2, -3 refused
    // by the API) or -4 when the adapter refused the command itself. orderID
    // receives the order reference that was sent, read as a number.
    int32_t placeOrder(const std::string& orderCmd, int32_t& orderID);
    // Cancel and modify. Always 0: failures reach the host as messages.
    int32_t cancelOrder(const std::string& orderCmd);
    int32_t modifyOrder(const std::string& orderCmd);
    // 10 login ("user,password"), 100 instrument download, 102 position query
    // (host contract code or empty), 104 account query; any other code is
    // ignored and gives 0. Returns the API's result, or -4 when refused.
    int32_t reqMiscellaneous(int32_t cmdCode, const std::string& orderCmd);
    // The host's last order number, as given to the constructor.
    int32_t getCurrentOrderID();

    // Destroys the native adapter, after stop(). From its start on, every call
    // is refused ("the adapter is disposed"), whatever thread it comes from.
    // It returns once calls in progress on other host threads have returned;
    // called from inside a host method (whose caller is still running on this
    // thread's stack), it waits for nothing and the native adapter is freed on
    // a thread of its own once those calls have returned. A second call does
    // nothing.
    void Dispose();

private:
    // The native adapter and the count of calls inside it. Set once by the
    // constructor and never reassigned, so calls on other threads may read it
    // while Dispose runs; shared with the thread that ends a native adapter
    // disposed from inside a host method.
    const std::shared_ptr<AdapterLifetime> m_life;
    std::shared_ptr<CommunicationServer> commuServer;
};

}  // namespace NUVTradeInterface

#endif
