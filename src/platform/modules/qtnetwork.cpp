// The network through Qt Network, in a module of its own: the program loads
// it (and with it the network libraries) only when it first fetches.
#include "platform/network.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace platform {
namespace {

// One transfer's state, shared by the reply's handlers. Once the context has
// gone nothing more is reported: the handlers run on the reply, never on the
// context, so that a context in its destructor is never called back.
struct Transfer {
    FetchRules rules;
    QPointer<QObject> context;
    bool closed = false;
    NetworkService::Progress progress;
    NetworkService::Done done;
    QByteArray body;
    qint64 received = 0;
    WebFault fault = WebFault::None;
    QString error;

    bool live() const { return !closed && context; }

    void refuse(QNetworkReply* reply, WebFault why, const QString& text)
    {
        if (fault != WebFault::None)
            return;
        fault = why;
        error = text;
        reply->abort();
    }

    // What has arrived goes to the sink or the body, within the limit.
    void take(QNetworkReply* reply)
    {
        if (fault != WebFault::None || !reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        received += chunk.size();
        if (received > rules.limit) {
            refuse(reply, WebFault::TooLarge, QStringLiteral("文件超过允许的大小"));
            return;
        }
        if (!rules.sink)
            body += chunk;
        else if (rules.sink->write(chunk) != chunk.size())
            refuse(reply, WebFault::Unsaved, rules.sink->errorString());
    }
};

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

class QtNetwork : public NetworkService {
public:
    using NetworkService::fetch;
    void fetch(const QString& address, const FetchRules& rules, QObject* context, Progress progress,
               Done done) override
    {
        const QUrl origin(address);
        QNetworkRequest request{origin};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             rules.sameHost ? QNetworkRequest::UserVerifiedRedirectPolicy
                                            : QNetworkRequest::NoLessSafeRedirectPolicy);
        if (rules.fresh)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(rules.timeoutMs);

        auto t = std::make_shared<Transfer>();
        t->rules = rules;
        t->context = context;
        t->progress = std::move(progress);
        t->done = std::move(done);
        QNetworkReply* reply = manager()->get(request);
        QObject::connect(context, &QObject::destroyed, reply, [t, reply] {
            t->closed = true;
            reply->abort();
        });
        if (rules.sameHost)
            QObject::connect(reply, &QNetworkReply::redirected, reply, [t, reply, origin](const QUrl& target) {
                if (sameOrigin(origin, reply->url().resolved(target)))
                    emit reply->redirectAllowed();
                else
                    t->refuse(reply, WebFault::OtherHost, QStringLiteral("转向了其他网站: ") + target.host());
            });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [t, reply] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (status >= 200 && status < 300 && length.isValid() && length.toLongLong() > t->rules.limit)
                t->refuse(reply, WebFault::TooLarge, QStringLiteral("文件超过允许的大小"));
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [t, reply] { t->take(reply); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [t](qint64 received, qint64 total) {
            if (t->live() && t->fault == WebFault::None && t->progress)
                t->progress(received, total);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [t, reply] {
            reply->deleteLater();
            if (!t->live())
                return;
            t->take(reply);
            WebResult r;
            r.address = reply->url().toString(QUrl::FullyEncoded);
            r.size = t->received;
            r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            r.fault = t->fault;
            r.error = t->error;
            if (r.fault == WebFault::None && reply->error() != QNetworkReply::NoError) {
                const bool silent = reply->error() == QNetworkReply::OperationCanceledError ||
                                    reply->error() == QNetworkReply::TimeoutError;
                r.fault = silent ? WebFault::TimedOut : WebFault::Failed;
                r.error = reply->errorString();
            }
            r.ok = r.fault == WebFault::None;
            r.body = std::move(t->body);
            const Done done = std::move(t->done);
            t->closed = true;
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
} // namespace platform

// The module's entry: the network, for the life of the program.
extern "C" Q_DECL_EXPORT platform::NetworkService* velmora_network_service()
{
    static platform::QtNetwork network;
    return &network;
}
