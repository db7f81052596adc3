// libFuzzer target: arbitrary player output, cut into reader-sized chunks,
// through the line splitter and the parser.
#include "Engine.h"
#include "MediaInfoDll.h"
#include "OutputParser.h"
#include "ProgramPaths.h"
#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool once = [] {
        // Nothing the parser can reach may touch real files or libraries.
        char pattern[] = "/tmp/tovan-fuzz-XXXXXX";
        const char* root = mkdtemp(pattern);
        TextPath = std::string(root ? root : "/tmp") + "/";
        MediaInfoLibraryName = "libtovan-fuzz-none.so";
        return true;
    }();
    (void)once;
    ResetAllRecords();
    PlayerInfo.CAPTURE_PATH = TextPath + "capture/";
    SourceKind = skAddress;   // a local file could relaunch a player
    PlayerState = psOpening;
    if (size == 0)
        return 0;
    // The first byte picks the chunk size, like reads of up to 1024 bytes.
    const size_t chunk = 1 + bytes[0] * 4;
    std::string data;
    for (size_t at = 1; at < size; at += chunk) {
        const size_t n = std::min(chunk, size - at);
        data.append(reinterpret_cast<const char*>(bytes + at), n);
        ProcessLines(data);
        if (data.size() > MaxPendingOutput)
            std::abort();   // the bound must hold after every chunk
    }
    return 0;
}
