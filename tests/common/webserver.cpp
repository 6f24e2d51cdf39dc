/*
 * Provides two loopback HTTP servers for tests. WebServer runs on the test thread: its QTcpServer
 * accepts sockets, each socket gathers bytes until the request head ends, takes the path from the
 * request line, records it, calls onRequest and then writes the WebAnswer stored for that path, or
 * a 404. FloodServer uses raw sockets on a thread of its own: run accepts up to 8 connections one
 * at a time, and answer reads the head and streams repeated pieces. The destructor sets stop_,
 * which both loops see within one 50 ms poll; sent_ and finished_ are atomics that the test thread
 * reads.
 */
#include "common/webserver.h"

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

namespace testenv {

// Answers are keyed by path with its query; port is read once after listen and stays 0 if
// listening failed.
struct WebServer::Impl {
    QTcpServer server;
    QMap<QString, WebAnswer> answers;
    quint16 port = 0;
};

namespace {
// Codes that are not listed get a generic phrase; clients go by the number.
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

// Piece `next` of `parts` goes out, and the one after it a moment later:
// each piece is scheduled only once the one before it has been written, so a
// slow loop delays the pieces but never reorders them.
void sendPieces(const QPointer<QTcpSocket>& socket, std::shared_ptr<const QList<QByteArray>> parts, qsizetype next)
{
    // The socket deletes itself after disconnecting, and the QPointer then reads null, so pieces
    // for a client that has gone are dropped.
    if (!socket)
        return;
    socket->write(parts->at(next));
    if (next + 1 == parts->size()) {
        socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(5, socket, [socket, parts = std::move(parts), next]() mutable {
        sendPieces(socket, std::move(parts), next + 1);
    });
}

void answer(QTcpSocket* socket, const WebAnswer& a)
{
    // The socket stays open with nothing written, so the client waits until it gives up on its
    // own.
    if (a.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    // declared lets the head claim another length: a 10-byte body declared as 100 leaves the
    // client 90 bytes short when the connection closes.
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
        // The timer fires every millisecond but writes only once the last body has drained, so at
        // most one body waits in Qt's buffer. An empty body would never add to `sent`, so it ends
        // the answer at once; 64 << 20 is 67108864 bytes.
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
    // A count of zero or below means one piece.
    const int pieces = std::max(1, a.pieces);
    // Rounding up keeps every byte: 10 bytes in 3 pieces gives 4, 4 and 2; 10 bytes in 20 pieces
    // gives ten one-byte parts and then ten empty ones.
    const qsizetype size = (a.body.size() + pieces - 1) / pieces;
    auto parts = std::make_shared<QList<QByteArray>>();
    for (int i = 0; i < pieces; ++i)
        parts->append(a.body.mid(i * size, size));
    sendPieces(guard, std::move(parts), 0);
}
} // namespace

// Port 0 lets the system pick a free port. The server lives inside d, so its connections and their
// lambdas, which capture this, end with the WebServer.
WebServer::WebServer() : d(std::make_unique<Impl>())
{
    d->server.listen(QHostAddress::LocalHost);
    d->port = d->server.serverPort();
    QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [this] {
        while (QTcpSocket* socket = d->server.nextPendingConnection()) {
            // Each socket frees itself once the client or sendPieces ends the connection.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                if (request->contains("\r\n\r\n"))
                    return;
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n"))
                    return;
                // Once the head is complete, the early return above ignores later bytes, so each
                // connection is answered once. The second space-separated token is the path: "GET
                // /pa?p=1 HTTP/1.1" gives "/pa?p=1".
                const QString path = QString::fromLatin1(request->split(' ').value(1));
                requested << path;
                if (onRequest)
                    onRequest(path);
                // Any path that has not been served gets 404 with the body "not here", in one
                // piece.
                answer(socket, d->answers.value(path, WebAnswer{404, "not here", {}, 1, false, false, -1}));
            });
        }
    });
}

WebServer::~WebServer() = default;

QString WebServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->port); }

void WebServer::serve(const QString& path, WebAnswer a) { d->answers.insert(path, std::move(a)); }

// Only new connections are refused; sockets already open keep sending.
void WebServer::stop() { d->server.close(); }

// Binding port 0 lets the kernel choose, and getsockname reads the choice back. On any failure the
// constructor returns with no thread and port_ 0.
FloodServer::FloodServer(QByteArray piece, qint64 length, qint64 cap)
    : piece_(std::move(piece)), length_(length), cap_(cap)
{
    Q_ASSERT(!piece_.isEmpty());
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

// The thread sees stop_ within one 50 ms poll; it is joined before the listener closes, so it
// never polls a closed descriptor.
FloodServer::~FloodServer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

QString FloodServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void FloodServer::run()
{
    // Each connection is answered to its end before the next is accepted; finished_ counts it even
    // when the answer stopped early.
    for (int accepted = 0; accepted < 8 && live();) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        ++accepted;
        answer(socket);
        ::close(socket);
        ++finished_;
    }
}

void FloodServer::answer(int socket)
{
    // The request's head, then the answer's.
    QByteArray request;
    char buffer[4096];
    // End of input or an error before the blank line ends the connection with no answer.
    while (!request.contains("\r\n\r\n") && live()) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (length_ >= 0)
        head += "Content-Length: " + QByteArray::number(length_) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (::send(socket, head.constData(), size_t(head.size()), MSG_NOSIGNAL) != head.size())
        return;
    // Whole pieces of a megabyte or so, so that each call hands over plenty.
    const QByteArray block = piece_.repeated(std::max<qsizetype>(1, (1 << 20) / piece_.size()));
    // A declared length is still cut at cap_, and with no length cap_ alone sets the end.
    const qint64 total = length_ >= 0 ? std::min(length_, cap_) : cap_;
    for (qint64 done = 0; done < total && live();) {
        pollfd p{socket, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (p.revents & (POLLERR | POLLHUP))
            return;
        // Resuming at done modulo the block size keeps the repeated pattern unbroken after a
        // partial send; want stops at the block's end or at total.
        const qint64 at = done % block.size();
        const qint64 want = std::min<qint64>(block.size() - at, total - done);
        // MSG_DONTWAIT stops a full buffer from blocking past stop_; MSG_NOSIGNAL turns a closed
        // peer into an error instead of SIGPIPE.
        const ssize_t n = ::send(socket, block.constData() + at, size_t(want), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return;
        done += n;
        sent_ += n;
    }
}

} // namespace testenv
