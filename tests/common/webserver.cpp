#include "common/webserver.h"

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testenv {

struct WebServer::Impl {
    QTcpServer server;
    QMap<QString, WebAnswer> answers;
    quint16 port = 0;
};

namespace {
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

void answer(QTcpSocket* socket, const WebAnswer& a)
{
    if (a.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    if (!a.endless)
        head += "Content-Length: " + QByteArray::number(a.declared >= 0 ? a.declared : a.body.size()) + "\r\n";
    if (!a.location.isEmpty())
        head += "Location: " + a.location.toUtf8() + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    QPointer<QTcpSocket> guard(socket);
    if (a.endless) {
        // A piece whenever the last one has gone out, while the client stays;
        // 64 MB at most, so that a client that never stops ends a test too.
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [guard, body = a.body, sent = qint64(0)]() mutable {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState || guard->bytesToWrite() != 0)
                return;
            if (sent >= (qint64(64) << 20) || body.isEmpty()) {
                guard->disconnectFromHost();
                return;
            }
            sent += guard->write(body);
        });
        timer->start(1);
        return;
    }
    const int pieces = std::max(1, a.pieces);
    const qsizetype size = (a.body.size() + pieces - 1) / pieces;
    for (int i = 0; i < pieces; ++i)
        QTimer::singleShot(5 * i, socket, [guard, body = a.body.mid(i * size, size), last = i == pieces - 1] {
            if (!guard)
                return;
            guard->write(body);
            if (last)
                guard->disconnectFromHost();
        });
}
} // namespace

WebServer::WebServer() : d(std::make_unique<Impl>())
{
    d->server.listen(QHostAddress::LocalHost);
    d->port = d->server.serverPort();
    QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [this] {
        while (QTcpSocket* socket = d->server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                if (request->contains("\r\n\r\n"))
                    return;
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n"))
                    return;
                const QString path = QString::fromLatin1(request->split(' ').value(1));
                requested << path;
                if (onRequest)
                    onRequest(path);
                answer(socket, d->answers.value(path, WebAnswer{404, "not here", {}, 1, false, false, -1}));
            });
        }
    });
}

WebServer::~WebServer() = default;

QString WebServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->port); }

void WebServer::serve(const QString& path, WebAnswer a) { d->answers.insert(path, std::move(a)); }

void WebServer::stop() { d->server.close(); }

} // namespace testenv
