// Replays a recorded MPlayer output stream ("mplayer -slave -identify -vo null
// -ao null" on a 5-second H.264 + MP3 clip) through the reader's 1024-byte
// chunks, the line splitter and the parser.
#include "Engine.h"
#include "MediaInfoDll.h"
#include "OutputParser.h"
#include "Records.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Recording()
{
    std::ifstream f(RECORDED_OUTPUT, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void StatusLines(benchmark::State& state)
{
    const std::string recording = Recording();
    // Keep the parser on its playing path: the colour values are known, the
    // source is not a local file and no library is probed.
    ResetAllRecords();
    PlayerInfo.CHECKBRIGHTNESS = PlayerInfo.CHECKCONTRAST = PlayerInfo.CHECKSATURATION = PlayerInfo.CHECKHUE = true;
    SourceKind = skAddress;
    MediaInfoLibraryName = "none";

    size_t statusLines = 0;
    for (size_t i = 0; i + 4 <= recording.size(); ++i)
        if (recording.compare(i, 4, "A-V:") == 0)
            ++statusLines;

    std::string data;
    for (auto _ : state) {
        for (size_t at = 0; at < recording.size(); at += 1024) {
            data.append(recording, at, 1024);
            ProcessLines(data);
        }
        benchmark::DoNotOptimize(PosInfo.Position);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * statusLines));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * recording.size()));
    state.counters["status_lines_per_replay"] = static_cast<double>(statusLines);
}
BENCHMARK(StatusLines);

} // namespace

BENCHMARK_MAIN();
