// Settings of a simulated front, from its address ("sim://?key=value&...") and
// an optional TOML file (config=FILE). Query keys override the file, the file
// overrides the bundled defaults.
#ifndef NUVTRADE_SIMFRONT_SETTINGS_H
#define NUVTRADE_SIMFRONT_SETTINGS_H

#include <string>

namespace simfront {

struct Settings {
    int frontId = 1;
    int queryRate = 1;            // queries per second per session; more return -3
    int orderRate = 6;            // order requests per second; more wait for the next second
    bool allowModify = false;     // ActionFlag '3' accepted instead of ErrorID 27
    int settlementChunk = 300;    // statement bytes per record, at most 500
    bool liquidity = true;        // a market maker quotes every instrument
    int spreadTicks = 2;          // its quotes' distance from the reference price
    int liquidityVolume = 50;     // lots per quote, replenished after fills
    int reconnectMs = 3000;       // client's wait before trying a front again
    std::string accountsFile;     // "" for the bundled accounts
    std::string instrumentsFile;  // "" for the bundled instruments
    std::string name;             // any label: keeps otherwise equal fronts apart
    // Recorded ticks (a CSV file) that move the market in place of the market
    // maker, played `marketSpeed` times as fast as they were recorded.
    std::string marketFile;
    int marketSpeed = 1;
};

// Settings for a "sim://" address. Throws a std::exception whose message names
// the problem: an unknown key, a bad value, a config file that cannot be read.
Settings parseSimAddress(const std::string& address);

// Reads a whole file; throws std::runtime_error naming it when it cannot.
std::string readTextFile(const std::string& path);

}  // namespace simfront

#endif
