// The player installed into a staged temporary prefix starts as a person
// starts it, finds its skin under <prefix>/share/tovanplayer and shows it.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace {

class InstalledPrefix {
public:
    InstalledPrefix()
    {
        char tmpl[] = "/tmp/tovan-installed-XXXXXX";
        if (const char* d = ::mkdtemp(tmpl))
            stage_ = d;
        const std::string command = "DESTDIR='" + stage_ + "' cmake --install '" TOVAN_BUILD_DIR
                                    "' --prefix /opt/tovan-test > '" + stage_ + "/install.log' 2>&1";
        ok_ = !stage_.empty() && std::system(command.c_str()) == 0;
    }
    ~InstalledPrefix()
    {
        if (!stage_.empty())
            (void)!std::system(("rm -rf '" + stage_ + "'").c_str());
    }
    bool ok() const { return ok_; }
    std::string root() const { return stage_ + "/opt/tovan-test"; }

private:
    std::string stage_;
    bool ok_ = false;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Share of the pixels near the skin's amber.
double amberShare(const QImage& image)
{
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) > 110 && qGreen(p) < 215 && qBlue(p) < 110)
                ++hits;
        }
    return image.isNull() ? 0 : double(hits) / (double(image.width()) * image.height());
}

TEST(InstalledPlayer, StartsWithItsSkinFromThePrefix)
{
    if (!desktop::displayAvailable())
        GTEST_SKIP() << "needs an X display";
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.ok()) << "cmake --install failed";

    desktop::Program player({.program = prefix.root() + "/bin/TovanPlayer"});
    const unsigned long window = player.mainWindow();
    ASSERT_NE(window, 0u) << player.stderrText();

    // The skin's pictures are on the screen: the title bar, the logo's amber,
    // many colours rather than a flat fill.
    QImage shot;
    const bool skinned = desktop::waitUntil([&] {
        shot = desktop::grab(desktop::geometry(window));
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        return colours.size() > 200 && amberShare(shot) > 0.002;
    }, 15000);
    const std::string saved = desktop::saveShot(shot, "installed-player");
    EXPECT_TRUE(skinned) << "see " << saved;

    // It found its data beside its prefix, not in the build tree (a first
    // start writes its folders once its window has painted).
    const std::string store = player.home() + "/registry/HKEY_CURRENT_USER.reg";
    EXPECT_TRUE(desktop::waitUntil(
        [&] { return readAll(store).find(prefix.root() + "/share/tovanplayer/") != std::string::npos; }, 5000))
        << readAll(store);
}

} // namespace
