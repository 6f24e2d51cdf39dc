#include "platform/network.h"

#include "platform/modules.h"

#include <QTimer>
#include <QUrl>

namespace platform {
namespace {
NetworkService* g_service = nullptr;

// A transfer that has sent nothing for this long is given up, so that a
// silent server cannot hold a window in its waiting state for ever.
int g_transferTimeoutMs = 60000;

void failLater(QObject* context, const NetworkService::Done& done, const QString& address, const QString& why)
{
    QTimer::singleShot(0, context, [done, address, why] {
        done(WebResult{false, address, {}, why, WebFault::Failed, 0, 0});
    });
}

// The real network: the network module, loaded at the first fetch.
class ModuleNetwork : public NetworkService {
public:
    using NetworkService::fetch;
    void fetch(const QString& address, const FetchRules& rules, QObject* context, Progress progress,
               Done done) override
    {
        if (!isWebAddress(address))
            return failLater(context, done, address, QStringLiteral("不是网址: ") + address);
        static NetworkService* const real = [] {
            using Entry = NetworkService* (*)();
            auto entry = reinterpret_cast<Entry>(moduleFunction(QStringLiteral("velmora_network"), "velmora_network_service"));
            return entry ? entry() : nullptr;
        }();
        if (!real)
            return failLater(context, done, address, QStringLiteral("本程序的网络模块缺失"));
        FetchRules withTimeout = rules;
        withTimeout.timeoutMs = g_transferTimeoutMs;
        real->fetch(address, withTimeout, context, std::move(progress), std::move(done));
    }
};
} // namespace

void setNetworkService(NetworkService* service) { g_service = service; }

NetworkService& networkService()
{
    static ModuleNetwork real;
    return g_service ? *g_service : real;
}

void setTransferTimeout(int ms) { g_transferTimeoutMs = ms; }

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace platform
