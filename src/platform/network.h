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

class QIODevice;

namespace platform {

// Why a fetch did not succeed.
enum class WebFault {
    None,
    Failed,    // no answer, an error status, a broken transfer
    TimedOut,  // nothing arrived for too long: the fetch never completed
    TooLarge,  // the answer is longer than the fetch allows, or says it is
    OtherHost, // a redirect to another host where only the address's own is allowed
    Unsaved,   // the body could not be written where it was to go
};

struct WebResult {
    bool ok = false;  // the whole answer arrived with a success status
    QString address;  // where the fetch ended: the last address asked, after the redirects
                      // followed, or the target of a redirect it refused to follow
    QByteArray body;  // what arrived (empty when it went to a device)
    QString error;    // why not, when !ok
    WebFault fault = WebFault::None;
    qint64 size = 0;  // the bytes of the body that arrived
    int status = 0;   // the HTTP status of the last answer; 0: no answer
};

// How one fetch goes.
struct FetchRules {
    // Never answered from a cache.
    bool fresh = true;
    // Redirects are followed only on the address's own scheme, host and port.
    bool sameHost = false;
    // A longer body, or one that declares a longer length, is refused.
    qint64 limit = 1 << 20;
    // Where the body goes as it arrives; nullptr: into WebResult::body. It
    // must stay open while the fetch runs.
    QIODevice* sink = nullptr;
    // A transfer that has sent nothing for this long is given up; the
    // network sets it from setTransferTimeout.
    int timeoutMs = 60000;
};

class NetworkService {
public:
    virtual ~NetworkService() = default;
    using Progress = std::function<void(qint64 received, qint64 total)>; // total -1: not known
    using Done = std::function<void(const WebResult&)>;
    // Starts fetching `address` and returns at once. `progress` and then
    // `done` (exactly once) run later on this thread, and only while
    // `context` lives; its end stops the transfer at any moment, from any of
    // its handlers or its destructor included.
    virtual void fetch(const QString& address, const FetchRules& rules, QObject* context, Progress progress,
                       Done done) = 0;
    // The same with the default rules; `fresh`: never answered from a cache.
    void fetch(const QString& address, bool fresh, QObject* context, Progress progress, Done done)
    {
        FetchRules rules;
        rules.fresh = fresh;
        fetch(address, rules, context, std::move(progress), std::move(done));
    }
};

void setNetworkService(NetworkService* service); // nullptr: the real network
NetworkService& networkService();

// A transfer that has sent nothing for this long is given up (60 s; tests
// shorten it).
void setTransferTimeout(int ms);

// True for an address the network seam fetches (http or https with a host).
bool isWebAddress(const QString& address);

} // namespace platform
