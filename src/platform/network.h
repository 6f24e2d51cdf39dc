#pragma once
// Fetching web addresses: the update window's download and the presence
// indicator. Only http and https are fetched; https certificates are always
// verified, and a redirect never goes from https to http. Tests install a
// scripted network so that nothing leaves the machine unless a test serves
// it on 127.0.0.1 itself.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

struct WebResult {
    bool ok = false;  // the whole answer arrived with a success status
    QString address;  // the address reached, after the redirects followed
    QByteArray body;  // what arrived
    QString error;    // why not, when !ok
};

class NetworkService {
public:
    virtual ~NetworkService() = default;
    using Progress = std::function<void(qint64 received, qint64 total)>; // total -1: not known
    using Done = std::function<void(const WebResult&)>;
    // Starts fetching `address` and returns at once. `progress` and then
    // `done` (exactly once) run later on this thread, and only while
    // `context` lives; its end stops the transfer. `fresh`: never answered
    // from a cache.
    virtual void fetch(const QString& address, bool fresh, QObject* context, Progress progress, Done done) = 0;
};

void setNetworkService(NetworkService* service); // nullptr: the real network
NetworkService& networkService();

// True for an address the network seam fetches (http or https with a host).
bool isWebAddress(const QString& address);

// For tests: no network. Every fetch is recorded and ends on the next turn
// of the event loop with `answer` (a failure unless a test sets one), its
// address the one fetched unless the answer names another.
class ScriptedNetwork : public NetworkService {
public:
    void fetch(const QString& address, bool fresh, QObject* context, Progress progress, Done done) override;
    QStringList fetched;
    WebResult answer;
};

} // namespace platform
