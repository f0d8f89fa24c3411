// Filling the front's order insert record from a new-order command.
#ifndef NUVTRADE_ORDERS_INPUT_ORDER_H
#define NUVTRADE_ORDERS_INPUT_ORDER_H

#include "ThostFtdcUserApiStruct.h"

class COrderInfo;

// Fills, in a zeroed record, the instrument and its exchange (those the code
// map holds for the host code of field 15; left empty when it holds none, and
// the front then refuses the order through its answers) and the order's terms: price
// type (20), direction (16), offset (25), hedge '1', limit price (18, for a
// limit order only), quantity (17), validity (24), volume condition '1',
// contingent condition ('2' for a host price type '3', with the trigger price
// of field 23 read as a whole number), no forced close, no auto suspend.
// Reads fields up to 25: the caller has checked the command holds them.
// Broker, investor, user, order reference and request number are not set here.
// Always 0.
int setCThostFtdcInputOrder(CThostFtdcInputOrderField* req, COrderInfo* order);

#endif
