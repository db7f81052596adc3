// Adding a folder of 10,000 playable files, with the similar-files rule on,
// to a list that already holds 10,000 entries.
#include "PlayList.h"
#include "PlayListView.h"
#include "Records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A list control that only keeps the texts.
class TextOnlyView : public PlayListView {
public:
    // Only AppendItem and ClearItems change state, so ItemCount is exactly the number of texts
    // appended. That number is what the check after AddPaths counts.
    std::vector<std::string> texts;
    int ItemCount() const override { return static_cast<int>(texts.size()); }
    std::string ItemText(int i) const override { return texts[static_cast<size_t>(i)]; }
    void AppendItem(const std::string& t) override { texts.push_back(t); }
    void RemoveItems(const std::vector<int>&) override {}
    void ClearItems() override { texts.clear(); }
    void SwapItems(int, int) override {}
    bool IsSelected(int) const override { return false; }
    void SetSelected(int, bool) override {}
    void SelectAllItems() override {}
    std::vector<int> SelectedIndexes() const override { return {}; }
    int FocusedItem() const override { return -1; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
};

// The files are empty. With i % 20 there are twenty series, and every third file (i % 3 == 0) ends
// in "MKV": i = 0 gives "/Series00.E0000.MKV", and i = 1 gives "/Series01.E0001.avi".
std::string makeFolder(int files)
{
    char tmpl[] = "/tmp/tovan-bench-XXXXXX";
    std::string dir = ::mkdtemp(tmpl);
    for (int i = 0; i < files; ++i) {
        char name[64];
        // Episodes of a few series, so the similar-files rule has work to do.
        std::snprintf(name, sizeof name, "/Series%02d.E%04d.%s", i % 20, i, i % 3 ? "avi" : "MKV");
        int fd = ::open((dir + name).c_str(), O_CREAT | O_WRONLY, 0644);
        ::close(fd);
    }
    return dir;
}

void BM_AddFolderToBigList(benchmark::State& state)
{
    const std::string dir = makeFolder(10000);
    PlayerInfo.GENERALNEARFILEADD = true;
    for (auto _ : state) {
        // The starting list is built untimed in every iteration, so each timed AddPaths begins
        // from the same 10,000 entries.
        state.PauseTiming();
        TextOnlyView view;
        // PlayListPaths is global: without clearing it, it would grow by 10,000 entries in every
        // iteration.
        PlayListPaths.clear();
        // Paths and view texts are filled in step, so the list and the control agree entry for
        // entry before TPlayList is made on the view.
        for (int i = 0; i < 10000; ++i) {
            PlayListPaths.push_back("/old/Entry" + std::to_string(i) + ".avi");
            view.texts.push_back("Entry" + std::to_string(i) + ".avi");
        }
        TPlayList list(view);
        state.ResumeTiming();
        list.AddPaths({dir});
        // Keeps PlayIndex observable, so the work that sets it is not optimized away.
        benchmark::DoNotOptimize(PlayIndex);
        // 20000 is the 10,000 starting entries plus the 10,000 files of the folder.
        if (view.ItemCount() != 20000)
            state.SkipWithError("not every file was added");
    }
    // The folder is made once and removed after all iterations.
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}
BENCHMARK(BM_AddFolderToBigList)->Unit(benchmark::kMillisecond);

} // namespace
