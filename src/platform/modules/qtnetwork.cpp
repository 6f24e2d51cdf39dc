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
#include <utility>

namespace platform {
namespace {

QString tooLargeText() { return QStringLiteral("文件超过允许的大小"); }

// Where an answer sends the fetch on; invalid when it is no redirect.
QUrl redirectTarget(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (status < 300 || status >= 400 || !target.isValid())
        return {};
    return reply->url().resolved(target.toUrl());
}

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
    qint64 passed = 0; // the body of the redirect being followed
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
        if (redirectTarget(reply).isValid()) {
            // A redirect's own text is nobody's: dropped, within the same limit.
            passed += chunk.size();
            if (passed > rules.limit)
                refuse(reply, WebFault::TooLarge, tooLargeText());
            return;
        }
        received += chunk.size();
        if (received > rules.limit) {
            refuse(reply, WebFault::TooLarge, tooLargeText());
            return;
        }
        if (!rules.sink)
            body += chunk;
        else if (rules.sink->write(chunk) != chunk.size())
            refuse(reply, WebFault::Unsaved, rules.sink->errorString());
    }
};

// What a reply holds at most before this thread takes it.
constexpr qint64 ReadBufferBytes = qint64(1) << 20;

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Redirects followed at most, as Qt follows them.
constexpr int MaxRedirects = 50;

class QtNetwork : public NetworkService {
public:
    using NetworkService::fetch;
    void fetch(const QString& address, const FetchRules& rules, QObject* context, Progress progress,
               Done done) override
    {
        auto t = std::make_shared<Transfer>();
        t->rules = rules;
        t->context = context;
        t->progress = std::move(progress);
        t->done = std::move(done);
        const QUrl origin(address);
        get(t, origin, origin, MaxRedirects);
    }

private:
    // One request of the fetch: the address itself, or where a redirect sent
    // it. Redirects are followed here rather than by Qt, so that every
    // request gets its read buffer before it starts.
    void get(const std::shared_ptr<Transfer>& t, const QUrl& origin, const QUrl& address, int redirectsLeft)
    {
        QNetworkRequest request{address};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (t->rules.fresh)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(t->rules.timeoutMs);
        QNetworkReply* reply = manager()->get(request);
        // Without a bound Qt takes in all the network delivers while this
        // thread is busy, and an answer faster than its handlers grows the
        // program without end before any limit is seen.
        reply->setReadBufferSize(ReadBufferBytes);
        if (t->context)
            QObject::connect(t->context, &QObject::destroyed, reply, [t, reply] {
                t->closed = true;
                reply->abort();
            });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [t, reply] {
            if (redirectTarget(reply).isValid())
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (status >= 200 && status < 300 && length.isValid() && length.toLongLong() > t->rules.limit)
                t->refuse(reply, WebFault::TooLarge, tooLargeText());
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [t, reply] { t->take(reply); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [t, reply](qint64 received, qint64 total) {
            if (received > t->rules.limit)
                t->refuse(reply, WebFault::TooLarge, tooLargeText());
            if (t->live() && t->fault == WebFault::None && t->progress && !redirectTarget(reply).isValid())
                t->progress(received, total);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, t, reply, origin, redirectsLeft] {
            reply->deleteLater();
            if (!t->live())
                return;
            t->take(reply);
            const QUrl target = redirectTarget(reply);
            QUrl reached = reply->url();
            if (t->fault == WebFault::None && reply->error() == QNetworkReply::NoError && target.isValid()) {
                const auto [why, text] = redirectRefused(t->rules, origin, reply->url(), target, redirectsLeft);
                if (why == WebFault::None) {
                    t->passed = 0;
                    return get(t, origin, target, redirectsLeft - 1);
                }
                t->refuse(reply, why, text);
                // Where the fetch was sent is where it ends, though nothing is fetched there.
                reached = target;
            }
            WebResult r;
            r.address = reached.toString(QUrl::FullyEncoded);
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

    // Why the redirect from `from` to `target` is not followed; WebFault::None when it is.
    static std::pair<WebFault, QString> redirectRefused(const FetchRules& rules, const QUrl& origin, const QUrl& from,
                                                        const QUrl& target, int redirectsLeft)
    {
        if (rules.sameHost && !sameOrigin(origin, target))
            return {WebFault::OtherHost, QStringLiteral("转向了其他网站: ") + target.host()};
        if ((target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")) ||
            target.host().isEmpty())
            return {WebFault::Failed, QStringLiteral("转向了不能下载的地址: ") + target.toString()};
        if (from.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https"))
            return {WebFault::Failed, QStringLiteral("从加密连接转向了不加密的地址: ") + target.toString()};
        if (redirectsLeft <= 0)
            return {WebFault::Failed, QStringLiteral("转向次数过多")};
        return {WebFault::None, {}};
    }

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
