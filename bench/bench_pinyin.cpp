// The first press of 拼 after the program starts, each round in a process
// of its own (pinyinpress.cpp): nothing of the pinyin tables has been read
// before it. The time is the mean of the rounds, `median_ms` and `max_ms`
// their median and the slowest:
//   BM_PinyinFirstPress   the first press in the designer window, from the
//                         press until the card shows the pinyin (a name);
//                         `second_ms`, `third_ms` the next two presses
//                         (a company, a city), means
//   BM_PinyinFirstConvert the first conversion alone, no window
// VELMORA_BENCH_ROUNDS sets the number of rounds (default 9).
#include <QProcess>
#include <algorithm>
#include <vector>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

int rounds()
{
    const int n = qEnvironmentVariableIntValue("VELMORA_BENCH_ROUNDS");
    return n > 0 ? n : 9;
}

// One run of the press program; its three times in milliseconds.
bool runPresses(const QStringList& args, double ms[3])
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_PINYIN_PRESS_FILE), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    const QStringList times = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
    if (times.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        ms[i] = times[i].toDouble() / 1000.0;
    return true;
}

void measure(benchmark::State& state, const QStringList& args)
{
    double later[2] = {0, 0};
    std::vector<double> first;
    for (auto _ : state) {
        double ms[3];
        if (!runPresses(args, ms)) {
            state.SkipWithError("the press program failed");
            return;
        }
        state.SetIterationTime(ms[0] / 1000.0);
        first.push_back(ms[0]);
        later[0] += ms[1];
        later[1] += ms[2];
    }
    const double n = double(state.iterations());
    state.counters["second_ms"] = later[0] / n;
    state.counters["third_ms"] = later[1] / n;
    std::sort(first.begin(), first.end());
    state.counters["median_ms"] = first[first.size() / 2];
    state.counters["max_ms"] = first.back();
}

void BM_PinyinFirstPress(benchmark::State& state) { measure(state, {}); }
BENCHMARK(BM_PinyinFirstPress)->UseManualTime()->Iterations(rounds())->Unit(benchmark::kMillisecond);

void BM_PinyinFirstConvert(benchmark::State& state) { measure(state, {QStringLiteral("--convert")}); }
BENCHMARK(BM_PinyinFirstConvert)->UseManualTime()->Iterations(rounds())->Unit(benchmark::kMicrosecond);

} // namespace
