// The client's own settings, given in the front address's query beside the
// front's (sim://?wait=spin, tcp://HOST:PORT?wait=sleep): they go with the
// address the host already configures, per client, and reach no front.
//   wait=sleep|adaptive|spin  how the client's thread waits for notices:
//     sleep     sleeps at once when nothing is queued;
//     adaptive  (the default) watches for the next notice, without
//               sleeping, only while notices keep coming sooner than a
//               wake-up costs, and otherwise sleeps at once; a request to
//               an in-process front wakes it ahead of its answers;
//     spin      never sleeps: for a host that gives the client a core.
//   delivery=client|reader  where a tcp:// front's notices reach the host:
//     client    (the default) on the client's own thread, as every callback,
//               the socket's reading thread only hands them over;
//     reader    on the thread that read them, saving the wake-up of the
//               client's thread per notice; callbacks still run one at a
//               time and in order (those of the connection, its loss and
//               what was queued stay on the client's thread).
#ifndef NUVTRADE_CTP_CLIENT_SETTINGS_H
#define NUVTRADE_CTP_CLIENT_SETTINGS_H

#include <string>

namespace nuvtrade {

enum class WaitPolicy { Sleep, Adaptive, Spin };

struct ClientSettings {
    WaitPolicy wait = WaitPolicy::Adaptive;
    bool deliverOnReader = false;
};

// Takes the client's settings out of `address`, leaving the front's address
// (its query without them; without '?' when nothing is left of it). False
// with the reason when one has a value it does not know.
bool takeClientSettings(std::string& address, ClientSettings& settings, std::string& why);

}  // namespace nuvtrade

#endif
