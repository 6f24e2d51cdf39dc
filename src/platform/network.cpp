#include "platform/network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {
NetworkService* g_service = nullptr;

// A transfer that has sent nothing for this long is given up, so that a
// silent server cannot hold a window in its waiting state for ever.
constexpr int TransferTimeoutMs = 60000;

class QtNetwork : public NetworkService {
public:
    void fetch(const QString& address, bool fresh, QObject* context, Progress progress, Done done) override
    {
        if (!isWebAddress(address)) {
            QTimer::singleShot(0, context, [done, address] {
                done(WebResult{false, address, {}, QStringLiteral("不是网址: ") + address});
            });
            return;
        }
        QNetworkRequest request{QUrl(address)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (fresh)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(TransferTimeoutMs);
        QNetworkReply* reply = manager()->get(request);
        QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
        if (progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, context, progress);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
            WebResult r;
            r.ok = reply->error() == QNetworkReply::NoError;
            r.address = reply->url().toString(QUrl::FullyEncoded);
            r.body = reply->readAll();
            if (!r.ok)
                r.error = reply->errorString();
            done(r);
        });
    }

private:
    QNetworkAccessManager* manager()
    {
        // Owned by the application, so that it goes before Qt's network plumbing does.
        if (!manager_)
            manager_ = new QNetworkAccessManager(QCoreApplication::instance());
        return manager_;
    }
    QPointer<QNetworkAccessManager> manager_;
};
} // namespace

void setNetworkService(NetworkService* service) { g_service = service; }

NetworkService& networkService()
{
    static QtNetwork real;
    return g_service ? *g_service : real;
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void ScriptedNetwork::fetch(const QString& address, bool fresh, QObject* context, Progress progress, Done done)
{
    Q_UNUSED(fresh);
    Q_UNUSED(progress);
    fetched << address;
    WebResult r = answer;
    if (r.address.isEmpty())
        r.address = address;
    QTimer::singleShot(0, context, [done, r] { done(r); });
}

} // namespace platform
