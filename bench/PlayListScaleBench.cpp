// A list of 100,000 entries in the playlist window's list control: the
// saved list and the resume positions read at start, a folder of 10,000
// files added, a scroll step painted, and the memory the entries take.
#include "PlayList.h"
#include "PlayListFile.h"
#include "PlayListForms.h"
#include "Records.h"
#include "ResumeStore.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int BigList = 100000;
constexpr int AddedFolder = 10000;

std::string makeTemporaryFolder()
{
    char tmpl[] = "/tmp/tovan-scale-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return made;
}

void touch(const std::string& path)
{
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

// The files of the big list, the saved list naming them, a full resume
// store and a folder to add; made once for every benchmark.
struct Fixture {
    std::string root = makeTemporaryFolder();
    std::string listFile = root + "/LastList.m3u8";
    std::string resumeFile = root + "/resume.txt";
    std::string addedFolder = root + "/added";

    Fixture()
    {
        const std::string big = root + "/big";
        ::mkdir(big.c_str(), 0755);
        std::ofstream list(listFile);
        list << "#EXTM3U\n#TOVAN-CURRENT:" << BigList / 2 << "\n";
        for (int i = 0; i < BigList; ++i) {
            char name[96];
            std::snprintf(name, sizeof name, "/Movie Collection %06d - A Fairly Long Title.avi", i);
            touch(big + name);
            list << big << name << "\n";
        }
        TResumeStore store(resumeFile);
        for (size_t i = 0; i < TResumeStore::DefaultLimit; ++i) {
            char name[96];
            std::snprintf(name, sizeof name, "/Movie Collection %06zu - A Fairly Long Title.avi", i);
            store.Leave({big + name, 700000000, 1700000000000000000}, 600, 3600, {{"aid", "1"}, {"sid", "0"}});
        }
        if (!store.Save()) {
            std::fprintf(stderr, "cannot write %s\n", resumeFile.c_str());
            std::exit(1);
        }
        ::mkdir(addedFolder.c_str(), 0755);
        for (int i = 0; i < AddedFolder; ++i) {
            char name[64];
            // Episodes of a few series, so the similar-files rule has work to do.
            std::snprintf(name, sizeof name, "/Series%02d.E%04d.%s", i % 20, i, i % 3 ? "avi" : "MKV");
            touch(addedFolder + name);
        }
    }
    ~Fixture()
    {
        const std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", root.c_str());
    }
};

Fixture* fixture = nullptr;

// The list control as the playlist window shows it.
struct ShownList {
    TFileListBox box;
    TPlayList list{box};
    ShownList()
    {
        box.resize(320, 400);
        box.show();
        QApplication::processEvents();
    }
    // Lets the control lay out and paint what changed, as the event loop would.
    void settle()
    {
        QApplication::processEvents();
        box.viewport()->repaint();
    }
};

long residentKb()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What 100,000 entries add to the resident memory, shown and painted;
// measured first, before other benchmarks leave freed memory to reuse.
void BM_MemoryOfBigList(benchmark::State& state)
{
    long growthKb = 0, loadedKb = 0;
    for (auto _ : state) {
        ShownList shown;
        shown.settle();
        const long before = residentKb();
        shown.list.LoadLastList(fixture->listFile);
        loadedKb = residentKb() - before;
        shown.settle();
        growthKb = residentKb() - before;
        if (shown.list.Count() != BigList)
            state.SkipWithError("the saved list was not read whole");
    }
    state.counters["growth_MB"] = growthKb * 1024 / 1e6;
    // The part taken before the control laid the rows out and painted.
    state.counters["loaded_MB"] = loadedKb * 1024 / 1e6;
}
BENCHMARK(BM_MemoryOfBigList)->Unit(benchmark::kMillisecond)->Iterations(1);

// Start-up: the resume positions and the saved list of 100,000 entries.
void BM_LoadResumeStoreAndSavedList(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            ShownList shown;
            state.ResumeTiming();
            TResumeStore store(fixture->resumeFile);
            store.Load();
            const bool read = shown.list.LoadLastList(fixture->listFile);
            state.PauseTiming();
            if (!read || shown.list.Count() != BigList || store.Records().size() != TResumeStore::DefaultLimit)
                state.SkipWithError("the saved list or the store was not read whole");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadResumeStoreAndSavedList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The part of the above that reads the file and checks every entry exists.
void BM_ReadSavedListFile(benchmark::State& state)
{
    for (auto _ : state) {
        const TPlayListFileContent content = ReadPlayListFile(fixture->listFile);
        if (content.Locations.size() != BigList)
            state.SkipWithError("the saved list was not read whole");
    }
}
BENCHMARK(BM_ReadSavedListFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// A folder of 10,000 files, similar-files rule on, added to 100,000 entries,
// until the control has laid out and painted.
void BM_AddFolderToBigList(benchmark::State& state)
{
    PlayerInfo.GENERALNEARFILEADD = true;
    PlayerInfo.GENERALAUTOSORT = false;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ShownList shown;
            shown.list.LoadLastList(fixture->listFile);
            shown.settle();
            state.ResumeTiming();
            shown.list.AddPaths({fixture->addedFolder});
            shown.settle();
            state.PauseTiming();
            if (shown.list.Count() != BigList + AddedFolder)
                state.SkipWithError("not every file was added");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFolderToBigList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Counts the rows the control asks its delegate to paint.
class CountingDelegate : public QAbstractItemDelegate {
public:
    explicit CountingDelegate(QAbstractItemDelegate* inner) : inner_(inner) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        ++painted;
        inner_->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        return inner_->sizeHint(o, i);
    }
    mutable long painted = 0;

private:
    QAbstractItemDelegate* inner_;
};

// One step of the scroll bar down the 100,000 entries, painted.
void BM_ScrollStepPaint(benchmark::State& state)
{
    ShownList shown;
    shown.list.LoadLastList(fixture->listFile);
    shown.settle();
    auto* counting = new CountingDelegate(shown.box.itemDelegate());
    counting->setParent(&shown.box);
    shown.box.setItemDelegate(counting);
    QScrollBar* bar = shown.box.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    shown.settle();
    counting->painted = 0;
    long steps = 0;
    for (auto _ : state) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        shown.box.viewport()->repaint();
        ++steps;
    }
    if (bar->value() == bar->maximum())
        state.SkipWithError("scrolled to the end: the steps painted nothing new");
    state.counters["rows_painted_per_step"] = steps ? static_cast<double>(counting->painted) / steps : 0;
}
BENCHMARK(BM_ScrollStepPaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture made;
    fixture = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
