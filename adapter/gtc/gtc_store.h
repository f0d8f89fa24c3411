// The good-till-cancel store: config/GTC_China.dat below the working directory,
// loaded into the order registry at start and written back at stop.
#ifndef NUVTRADE_GTC_GTC_STORE_H
#define NUVTRADE_GTC_GTC_STORE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orders/XRefMap.h"

// One store per adapter, used only inside start and stop on the host's thread
// (no lock of its own; the registry locks its insertions itself).
class GtcStore {
public:
    explicit GtcStore(XRefMap& xrefs = gXRefMap) : registry(xrefs) {}
    GtcStore(const GtcStore&) = delete;
    GtcStore& operator=(const GtcStore&) = delete;

    // Loads every stored line into the registry. A missing file loads nothing.
    // Always 0.
    int loadGTC();

    // Writes every registry record that is not a day order back to the file,
    // replacing it atomically, followed by the lines the load could not hold
    // as records. Writes nothing when the store was never loaded or the file
    // could not be read: orders it never saw are not replaced. Always 0.
    int persistGTC();

private:
    enum class FileState {
        NotLoaded,   // loadGTC has not run: the file's content is unknown
        Loaded,      // read, or missing: the registry and unreadLines are its content
        Unreadable,  // there but not readable: it must be left as it is
    };

    // Line numbers of the records loaded so far, by key: a later line with the
    // same key displaces the earlier one, and the log names both.
    using LineOfKey = std::map<int32_t, std::size_t>;

    void takeLine(const std::string& text, std::size_t lineNumber, LineOfKey& lineOfKey);
    void addRecord(int32_t key, COrderInfo* record, std::size_t lineNumber, LineOfKey& lineOfKey);
    // The file as it is to be written. Reverses every record written (its field
    // accessors no longer yield single fields afterwards).
    std::string reverseRecordsIntoFileContent();
    // Records that a write would hold: those that are not day orders.
    std::size_t recordsToWrite() const;

    XRefMap& registry;
    FileState state = FileState::NotLoaded;
    // The lines the store could not hold as records, as read, in file order:
    // writing the file back loses nothing of it.
    std::vector<std::string> unreadLines;
};

#endif
