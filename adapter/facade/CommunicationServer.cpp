/*
 * Gives the host server's base class its destructor, which does nothing itself.
 */
#include "nuvtrade/CommunicationServer.h"

namespace NUVTradeInterface {

CommunicationServer::~CommunicationServer() = default;

}  // namespace NUVTradeInterface
