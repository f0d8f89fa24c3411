// The report builders fed random records: the first byte picks a callback,
// the next bytes become its record byte for byte (so char arrays often lack
// their NUL, numbers are any bit pattern), then its error record; a bit of the
// first byte sends null records instead.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/null_front_adapter.h"
#include "support/fuzz_workdir.h"

namespace {

// Fills records from the input in turn; past its end the bytes are zero.
class Bytes {
public:
    // The input is borrowed, not copied, so the reader must not outlive the buffer it was given.
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Copies what the input still holds, up to the record's size, and moves on by that much. With
    // 10 bytes left, a 16-byte record gets those 10 and 6 zeros, and the next take is all zeros.
    // Record must be trivially copyable, since it is filled as raw memory.
    template <class Record>
    Record take() {
        Record r;
        std::memset(&r, 0, sizeof r);
        const std::size_t n = size_ < sizeof r ? size_ : sizeof r;
        std::memcpy(&r, data_, n);
        data_ += n;
        size_ -= n;
        return r;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
};

// Callers take the record from the input even when null is sent, so the flag never shifts the
// bytes of the record that follows.
template <class Record>
Record* orNull(Record& r, bool null) {
    return null ? nullptr : &r;
}

// The flags and the callback share one byte: 0xE0 is 224, so case 4 with both records null and
// last set. The low five bits run through 32 values, more than the ten cases, so every mix of
// flags and callback can be reached.
void deliver(CThostFtdcTraderSpi& spi, uint8_t pick, Bytes bytes) {
    const bool nullRecord = (pick & 0x80) != 0;
    const bool nullInfo = (pick & 0x40) != 0;
    const bool last = (pick & 0x20) != 0;
    switch (pick % 10) {
    case 0: {
        auto r = bytes.take<CThostFtdcOrderField>();
        spi.OnRtnOrder(orNull(r, nullRecord));
        break;
    }
    case 1: {
        auto r = bytes.take<CThostFtdcTradeField>();
        spi.OnRtnTrade(orNull(r, nullRecord));
        break;
    }
    case 2: {
        // The order of the two takes fixes the input layout: the error record starts right after
        // the last byte of the first record.
        auto r = bytes.take<CThostFtdcInputOrderField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspOrderInsert(orNull(r, nullRecord), orNull(i, nullInfo), 3, last);
        break;
    }
    case 3: {
        auto r = bytes.take<CThostFtdcInputOrderField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnErrRtnOrderInsert(orNull(r, nullRecord), orNull(i, nullInfo));
        break;
    }
    case 4: {
        auto r = bytes.take<CThostFtdcInputOrderActionField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspOrderAction(orNull(r, nullRecord), orNull(i, nullInfo), 3, last);
        break;
    }
    case 5: {
        auto r = bytes.take<CThostFtdcOrderActionField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnErrRtnOrderAction(orNull(r, nullRecord), orNull(i, nullInfo));
        break;
    }
    case 6: {
        auto r = bytes.take<CThostFtdcInstrumentField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspQryInstrument(orNull(r, nullRecord), orNull(i, nullInfo), 3, last);
        break;
    }
    case 7: {
        auto r = bytes.take<CThostFtdcInvestorPositionField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspQryInvestorPosition(orNull(r, nullRecord), orNull(i, nullInfo), 3, last);
        break;
    }
    case 8: {
        auto r = bytes.take<CThostFtdcTradingAccountField>();
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspQryTradingAccount(orNull(r, nullRecord), orNull(i, nullInfo), 3, last);
        break;
    }
    // Only remainder 9 lands here. There is no main record, so the 0x80 bit changes nothing and
    // the error record starts at the first byte.
    default: {
        auto i = bytes.take<CThostFtdcRspInfoField>();
        spi.OnRspError(orNull(i, nullInfo), 3, last);
        break;
    }
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the inputs of a run share one adapter and
// whatever state earlier ones left in it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testsupport::enterFuzzWorkDir();
    adapterWithInstruments(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick from, and size - 1 would wrap around to a huge
    // length. A single byte is enough: its records are all zeros.
    if (size == 0) return 0;
    deliver(NullFrontAdapter::get().spi(), data[0], Bytes(data + 1, size - 1));
    return 0;
}
