#pragma once
// One connection to a message bus through libdbus-1, used by one thread
// only.  Opening it and Call() block (with a time limit); Send() only
// queues, and Pump() moves bytes without waiting, so that the thread can
// wait on the descriptor together with its own wake-up.

#include <memory>
#include <optional>
#include <string>

#include "atspi/BusMessage.h"
#include "atspi/DBusLibrary.h"

namespace atspi {

class BusConnection {
public:
    // The longest message taken in, and the most bytes of messages libdbus
    // holds for us before it stops reading.  AT-SPI's calls and answers are
    // well under a kilobyte; a longer message ends the connection before
    // libdbus has read it (its own rule), which the bus thread survives by
    // joining again.
    static constexpr long kMaxMessageBytes = 4L << 20;
    static constexpr long kMaxReceivedBytes = 8L << 20;
    // A message's arguments are read only when they hold no array and at
    // most this many values in all: no call or answer here has more than a
    // few, and none an array (BusMessage::argsRead).
    static constexpr int kMaxValues = 64;
    // For a client that reads what it asked for (the tests' registry): arrays
    // and up to `values` values in all.
    void ReadArrays(int values) {
        arrays_ = true;
        maxValues_ = values;
    }

    // The session bus, or a bus by address; null with the reason in `error`.
    static std::unique_ptr<BusConnection> OpenSession(const DBusLibrary& lib, std::string& error);
    static std::unique_ptr<BusConnection> OpenAddress(const DBusLibrary& lib, const std::string& address,
                                                      std::string& error);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    const std::string& UniqueName() const { return uniqueName_; }
    int Fd() const;
    bool Connected() const;

    // Sends a method call and waits for its answer; nullopt with the reason
    // when there is none in time or it is an error.
    std::optional<BusMessage> Call(const BusMessage& call, int timeoutMs, std::string& error);
    // Asks the bus for the signals a match rule names (waits for the bus).
    bool AddMatch(const std::string& rule, std::string& error);
    // Queues a message; false when it cannot be built or the connection is
    // gone.  `serial`: where the message's serial goes, to match its answer.
    bool Send(const BusMessage& m, std::uint32_t* serial = nullptr);
    bool WantsWrite() const;
    long OutgoingBytes() const;
    // Reads and writes what the descriptor allows, without waiting; false
    // when the connection has gone.
    bool Pump();
    // The next message received, if any.
    std::optional<BusMessage> Take();

private:
    BusConnection(const DBusLibrary& lib, DBusConnection* c);
    DBusMessage* Build(const BusMessage& m) const;
    BusMessage Read(DBusMessage* m) const;

    const DBusLibrary* lib_;
    DBusConnection* connection_;
    std::string uniqueName_;
    int maxValues_ = kMaxValues;
    bool arrays_ = false;
};

}  // namespace atspi
