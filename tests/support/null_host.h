// A host that does nothing with what it is given, unless it is asked to keep
// the messages (for the output checks made before timing).
#ifndef NUVTRADE_TESTS_SUPPORT_NULL_HOST_H
#define NUVTRADE_TESTS_SUPPORT_NULL_HOST_H

#include <string>
#include <vector>

#include "nuvtrade/CommunicationServer.h"

class NullHost : public NUVTradeInterface::CommunicationServer {
public:
    void SendString(const std::string& message) override {
        if (keeping) messages.push_back(message);
    }
    void onUpperEvent(int code, const std::string& text) override {
        if (keeping) events.push_back(std::to_string(code) + ":" + text);
    }
    void writeLog(int, const std::string& line) override {
        if (keeping) logs.push_back(line);
    }

    void keep() {
        keeping = true;
        messages.clear();
        events.clear();
        logs.clear();
    }
    void drop() { keeping = false; }

    bool keeping = false;
    std::vector<std::string> messages;
    std::vector<std::string> events;
    std::vector<std::string> logs;
};

#endif
