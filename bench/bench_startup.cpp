// Start-up: from starting the program to the map of its first window on an
// X server, against the same for an empty Qt window (emptywindow.cpp):
// `ratio`. A second floor is the same window holding one label of Chinese
// text in the designer's font (`text_ms`, `text_ratio`): what any window
// showing Chinese text pays, fontconfig's set-up and a CJK face included.
// The three start in turn, round after round, so that a busy moment of the
// machine weighs on all; the medians are reported, of the time and of the
// processor time each used until it was killed after its window was mapped.
// A further start of the designer is watched past the map until its window
// has drawn all of itself that no other window (the tips) covers: its first
// full frame, menus, toolbars, toolbox, rulers, card and status bar painted;
// `frame_ms` from the start and `frame_after_map_ms` from the map. The label
// window's first frame, watched the same way, is `text_frame_ms`.
//
// Needs an X server without a window manager (Xvfb): its display in
// VELMORA_BENCH_DISPLAY, else DISPLAY. VELMORA_BENCH_PROGRAM names another
// program file to measure (an older build), VELMORA_BENCH_ROUNDS the number
// of rounds (default 9).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegion>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

QByteArray envOr(const char* name, const QByteArray& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v;
}

QByteArray displayName() { return envOr("VELMORA_BENCH_DISPLAY", qgetenv("DISPLAY")); }

// The X DAMAGE extension's requests and event, spelt out here: the system
// has its library but not its headers.
xcb_extension_t damageExtension{"DAMAGE", 0};
constexpr uint8_t DamageQueryVersion = 0;
constexpr uint8_t DamageCreate = 1;
constexpr uint8_t DamageReportRawRectangles = 0;

// Sends one request of the DAMAGE extension whose body (after the four bytes
// of opcodes and length) is `words`; returns its sequence number.
unsigned damageRequest(xcb_connection_t* c, uint8_t minor, std::vector<uint32_t> words, bool isVoid)
{
    words.insert(words.begin(), 0); // opcodes and length, which xcb fills in
    iovec parts[3];
    parts[2].iov_base = words.data();
    parts[2].iov_len = words.size() * sizeof(uint32_t);
    const xcb_protocol_request_t request{1, &damageExtension, minor, uint8_t(isVoid ? 1 : 0)};
    return xcb_send_request(c, isVoid ? XCB_REQUEST_CHECKED : 0, parts + 2, &request);
}

// Watches the root window of the display for windows being mapped, and a
// mapped window for drawing.
class MapWatch {
public:
    explicit MapWatch(const QByteArray& display)
    {
        c_ = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(c_, screen->root, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* e = xcb_request_check(c_, cookie)) {
            free(e);
            return;
        }
        ok_ = true;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &damageExtension);
        if (!damage || !damage->present)
            return;
        const unsigned seq = damageRequest(c_, DamageQueryVersion, {1, 1}, false);
        if (void* reply = xcb_wait_for_reply(c_, seq, nullptr)) {
            free(reply);
            damageEvent_ = damage->first_event;
        }
    }
    ~MapWatch() { xcb_disconnect(c_); }
    bool canWatchDrawing() const { return damageEvent_ >= 0; }
    bool ok() const { return ok_; }
    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            free(e);
    }
    // Waits for the next map of a top-level window; false after `ms` without one.
    bool waitForMap(int ms)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool mapped = (e->response_type & ~0x80) == XCB_MAP_NOTIFY;
                if (mapped)
                    mapped_ = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                free(e);
                if (mapped)
                    return true;
            }
            if (!waitForEvent(ms - int(t.elapsed())))
                return false;
        }
    }
    // Watches the window of the last map until it has drawn all of itself
    // that no other window covers; returns the time of `clock` then,
    // negative if that did not happen within `ms`.
    double firstFullFrame(const QElapsedTimer& clock, int ms)
    {
        const QRect window = geometry(mapped_);
        const uint32_t damage = xcb_generate_id(c_);
        const xcb_void_cookie_t cookie{
            damageRequest(c_, DamageCreate, {damage, mapped_, DamageReportRawRectangles}, true)};
        if (window.isEmpty())
            return -1;
        if (xcb_generic_error_t* e = xcb_request_check(c_, cookie)) {
            free(e);
            return -1;
        }
        // A new damage object reports its whole window once: not drawing.
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_))
            free(e);
        QRegion drawn; // in the window's coordinates
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const int type = e->response_type & ~0x80;
                if (type == damageEvent_) {
                    // The drawn area follows the event's drawable, damage object and timestamp.
                    const auto* area = reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(e) + 16);
                    drawn += QRect(area[0], area[1], uint16_t(area[2]), uint16_t(area[3]));
                } else if (type == XCB_MAP_NOTIFY) {
                    const xcb_window_t other = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                    if (other != mapped_)
                        drawn += geometry(other).translated(-window.topLeft());
                }
                free(e);
                if (QRegion(QRect(QPoint(), window.size())).subtracted(drawn).isEmpty())
                    return double(clock.nsecsElapsed()) / 1e6;
            }
            if (!waitForEvent(ms - int(clock.elapsed())))
                return -1;
        }
    }

private:
    // A top-level window's place on the screen.
    QRect geometry(xcb_window_t w)
    {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        if (!g)
            return {};
        const QRect r(g->x, g->y, g->width, g->height);
        free(g);
        return r;
    }
    // Waits up to `ms` for the server to send something; false when it did not.
    bool waitForEvent(int ms)
    {
        if (ms <= 0)
            return false;
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    xcb_connection_t* c_ = nullptr;
    bool ok_ = false;
    int damageEvent_ = -1;
    xcb_window_t mapped_ = XCB_NONE;
};

struct Start {
    double ms = -1;      // wall-clock time to the map of the first window; negative: no window
    double cpuMs = 0;    // processor time the program used until then (user and system)
    double frameMs = -1; // with a watch for drawing: time to the window's first full frame
};


// Starts `program` (with `argument` unless null) with a fresh configuration
// folder and measures it up to the map of its first window, and with
// `toFrame` on until that window's first full frame.
Start timeToFirstMap(MapWatch& watch, const QByteArray& program, const QByteArray& display,
                     const char* argument = nullptr, bool toFrame = false)
{
    QTemporaryDir home;
    watch.drain();
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display.constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()).constData(), 1);
        ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
        ::execl(program.constData(), program.constData(), argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const bool mapped = watch.waitForMap(20000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double frameMs = mapped && toFrame ? watch.firstFullFrame(t, 20000) : -1.0;
    ::kill(pid, SIGKILL);
    rusage used{};
    ::wait4(pid, nullptr, 0, &used);
    const auto msOf = [](const timeval& tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return Start{mapped ? ms : -1.0, msOf(used.ru_utime) + msOf(used.ru_stime), frameMs};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    const QByteArray display = displayName();
    const QByteArray program = envOr("VELMORA_BENCH_PROGRAM", VELMORA_PROGRAM_FILE);
    const int rounds = std::max(1, envOr("VELMORA_BENCH_ROUNDS", "9").toInt());
    if (display.isEmpty()) {
        state.SkipWithError("no X display: set VELMORA_BENCH_DISPLAY to an Xvfb without a window manager");
        return;
    }
    MapWatch watch(display);
    if (!watch.ok()) {
        state.SkipWithError("cannot watch the X display's root window");
        return;
    }
    if (!watch.canWatchDrawing()) {
        state.SkipWithError("the X display has no DAMAGE extension to watch drawing with");
        return;
    }
    std::vector<double> empty, text, velmora, emptyCpu, velmoraCpu, frame, frameAfterMap, textFrame;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            const Start e = timeToFirstMap(watch, VELMORA_EMPTY_WINDOW_FILE, display);
            const Start t = timeToFirstMap(watch, VELMORA_EMPTY_WINDOW_FILE, display, "--text", true);
            const Start v = timeToFirstMap(watch, program, display);
            empty.push_back(e.ms);
            emptyCpu.push_back(e.cpuMs);
            text.push_back(t.ms);
            textFrame.push_back(t.frameMs);
            velmora.push_back(v.ms);
            velmoraCpu.push_back(v.cpuMs);
            // Watched past its map, a start costs more processor time than
            // one killed at the map: a start of its own.
            const Start f = timeToFirstMap(watch, program, display, nullptr, true);
            frame.push_back(f.frameMs);
            frameAfterMap.push_back(f.frameMs - f.ms);
        }
        state.SetIterationTime(median(velmora) / 1000.0);
    }
    if (std::count(empty.begin(), empty.end(), -1.0) || std::count(text.begin(), text.end(), -1.0) ||
        std::count(velmora.begin(), velmora.end(), -1.0) ||
        std::any_of(frame.begin(), frame.end(), [](double ms) { return ms < 0; }) ||
        std::any_of(textFrame.begin(), textFrame.end(), [](double ms) { return ms < 0; })) {
        state.SkipWithError("a program showed no window, or did not draw it");
        return;
    }
    state.counters["empty_ms"] = median(empty);
    state.counters["velmora_ms"] = median(velmora);
    state.counters["ratio"] = median(velmora) / median(empty);
    state.counters["text_ms"] = median(text);
    state.counters["text_ratio"] = median(velmora) / median(text);
    state.counters["frame_ms"] = median(frame);
    state.counters["frame_after_map_ms"] = median(frameAfterMap);
    state.counters["text_frame_ms"] = median(textFrame);
    // Processor time: steadier than the clock on a busy machine.
    state.counters["empty_cpu_ms"] = median(emptyCpu);
    state.counters["velmora_cpu_ms"] = median(velmoraCpu);
    state.counters["cpu_ratio"] = median(velmoraCpu) / median(emptyCpu);
}
BENCHMARK(BM_StartupToFirstWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
