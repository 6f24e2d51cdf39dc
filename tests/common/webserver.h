#pragma once
// A plain HTTP server on 127.0.0.1 inside the test: canned answers by path
// (with the query), each connection closed after its answer. It runs on the
// test's own thread, so it answers whenever the program waits for events.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testenv {

struct WebAnswer {
    int status = 200;
    QByteArray body;
    QString location; // a redirect's target
    int pieces = 1;   // the body goes out in this many parts, a moment apart
    bool silent = false;  // the request is taken and never answered
    bool endless = false; // the body, again and again, with no length, until the client goes (64 MB at most)
    qint64 declared = -1; // the length the answer claims; -1: the body's own
};

class WebServer {
public:
    WebServer();
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // "http://127.0.0.1:<port>"
    QString base() const;
    // Answers `path` (with its query, "/pa?p=1") so; any other path gets 404.
    void serve(const QString& path, WebAnswer answer);
    // Stops listening: later connections are refused.
    void stop();

    QStringList requested;                      // every path asked for, in order
    std::function<void(const QString&)> onRequest; // runs as a request arrives

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testenv
