#pragma once
// A plain HTTP server on 127.0.0.1 inside the test: canned answers by path
// (with the query), each connection closed after its answer. It runs on the
// test's own thread, so it answers whenever the program waits for events.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace testenv {

struct WebAnswer {
    int status = 200;
    QByteArray body;
    QString location; // a redirect's target
    int pieces = 1;   // the body goes out in this many parts, in order, a moment apart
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

// A server on 127.0.0.1 on a thread of its own that sends one answer to
// every connection as fast as the client takes it, whatever the test's thread
// is doing: `piece` again and again, `length` bytes in all with that length
// declared, or with no length and no end (length -1). A connection ends
// after `cap` bytes, after 8 connections nothing more is accepted, and the
// server closes when it goes out of scope.
class FloodServer {
public:
    FloodServer(QByteArray piece, qint64 length, qint64 cap = qint64(512) << 20);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // "http://127.0.0.1:<port>"; every path gets the same answer.
    QString base() const;
    // The body bytes handed to the system so far, over every connection.
    qint64 sent() const { return sent_; }
    // The connections that have ended (the client went, or the cap was reached).
    int finished() const { return finished_; }

private:
    void run();
    void answer(int socket);
    bool live() const { return !stop_; }

    QByteArray piece_;
    qint64 length_, cap_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<qint64> sent_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testenv
