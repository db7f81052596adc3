// The seek-bar preview's latency: from the hover's request to the picture of
// that time, on the 640x480 H.264 clip of the whole-program benchmark, each
// request a time not asked before (no cache hit).
#include "SeekPreview.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Returns the clip's path. If stat finds nothing, it first makes the clip with ffmpeg's test
// pattern: 60 s at 25 frames per second, 640x480. An empty result means ffmpeg failed, and
// HoverToPicture skips the benchmark.
std::string Clip()
{
    const std::string folder = BENCH_MEDIA_DIR;
    const std::string clip = folder + "/preview-640x480.mp4";
    struct stat st;
    if (::stat(clip.c_str(), &st) != 0) {
        ::mkdir(folder.c_str(), 0755);
        const std::string command = "ffmpeg -y -loglevel error -f lavfi -i testsrc=s=640x480:r=25:d=60 "
                                    "-c:v libx264 -pix_fmt yuv420p '" + clip + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return clip;
}

void HoverToPicture(benchmark::State& state)
{
    const std::string clip = Clip();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    TPreviewFrames frames({});
    bool ready = false;
    // Only the arrival of a picture matters here; the path, time and image handed to the callback
    // are ignored.
    frames.OnReady = [&](const std::string&, int, const QImage&) { ready = true; };
    int second = 1;
    for (auto _ : state) {
        ready = false;
        frames.Request(clip, second);
        // Cycles 1, 2, …, 58, 1; with 40 iterations only seconds 1 to 40 are asked, each once.
        second = second % 58 + 1;
        QElapsedTimer waited;
        waited.start();
        // Events are handled in slices of at most 20 ms so the callback can set ready; the timer
        // bounds the wait even when no events come.
        while (!ready && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        if (!ready) {
            state.SkipWithError("no picture within 10 s");
            break;
        }
    }
}
// Wall-clock time, because waiting in processEvents uses little CPU and CPU time would understate
// the latency.
BENCHMARK(HoverToPicture)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
