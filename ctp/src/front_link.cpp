/*
 * Chooses a connection by the scheme of a front address and defines two kinds itself: one that
 * calls a front in the same process and one that refuses every open(). A bad address still yields
 * a link rather than a null pointer, and its open() gives the reason, so callers meet it as a
 * failed connection. The in-process link must be opened before it sends, since open() obtains the
 * front and connection number that send() and close() use.
 */
#include "front_link.h"

#include "simfront/registry.h"
#include "tcp_link.h"

namespace nuvtrade {
namespace {

class SimFrontLink final : public FrontLink {
public:
    SimFrontLink(std::string address, std::shared_ptr<wire::Clock> clock)
        : address_(std::move(address)), clock_(std::move(clock)) {}

    bool open(LinkSink& sink, std::string& why) override {
        try {
            front_ = simfront::sharedFront(address_, clock_);
        } catch (const std::exception& error) {
            why = error.what();
            return false;
        }
        // The limits are read before connect() hands over the sink, so limits_ is already filled
        // when a first notice can arrive.
        limits_ = front_->limits();
        connectionId_ = front_->connect(&sink);
        return true;
    }

    bool up() const override { return true; }
    void send(const wire::Request& request) override { front_->handle(connectionId_, request); }
    bool answersWhileSending() const override { return true; }

    void close() override {
        // front_ is null until open() succeeds and again after close(), so a repeated close() does
        // nothing. limits_ is kept, so limits() still answers afterwards.
        if (front_) front_->disconnect(connectionId_);
        front_.reset();
    }

    FlowLimits limits() const override { return limits_; }

private:
    std::string address_;
    std::shared_ptr<wire::Clock> clock_;
    std::shared_ptr<wire::LocalFront> front_;
    int connectionId_ = 0;
    FlowLimits limits_;
};

// An address this client cannot reach: every attempt fails, and the client
// goes on retrying as it would with an unreachable front.
class UnreachableLink final : public FrontLink {
public:
    explicit UnreachableLink(std::string reason) : reason_(std::move(reason)) {}
    bool open(LinkSink&, std::string& why) override {
        why = reason_;
        return false;
    }
    bool up() const override { return false; }
    void send(const wire::Request&) override {}
    void close() override {}
    FlowLimits limits() const override { return FlowLimits{}; }

private:
    std::string reason_;
};

}  // namespace

std::unique_ptr<FrontLink> makeFrontLink(const std::string& address, std::shared_ptr<wire::Clock> clock) {
    if (address.rfind("sim://", 0) == 0) return std::make_unique<SimFrontLink>(address, std::move(clock));
    if (address.rfind("tcp://", 0) == 0) {
        TcpAddress tcp;
        std::string why;
        if (!parseTcpAddress(address, tcp, why)) return std::make_unique<UnreachableLink>(why);
        return makeTcpLink(tcp, std::move(clock));
    }
    return std::make_unique<UnreachableLink>("unknown front address '" + address +
                                             "': expected sim://[?settings] or tcp://host:port");
}

std::unique_ptr<FrontLink> makeUnreachableLink(std::string reason) {
    return std::make_unique<UnreachableLink>(std::move(reason));
}

}  // namespace nuvtrade
