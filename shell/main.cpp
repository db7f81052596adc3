// TovanPlayer: the program entry.
#include "Cp949.h"
#include "FilePaths.h"
#include "FontFiles.h"
#include "MainWindow.h"
#include "OpenDialog.h"
#include "QuitSignals.h"
#include "ReadAhead.h"
#include "SingleInstance.h"
#include "SystemInfo.h"
#include "UpdateCheckThread.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFont>
#include <QLibraryInfo>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {
// The program's faces are Windows fonts; on Linux an installed Korean face
// stands in for them, so no text falls back to boxes.
void SubstituteKoreanFonts()
{
    for (const TFaceStandIns& row : KoreanFaceStandIns())
        if (!FontFamilyInstalled(row.Face)) {
            QStringList standIns;
            for (const std::string& standIn : row.StandIns)
                standIns << QString::fromStdString(standIn);
            QFont::insertSubstitutions(QString::fromUtf8(row.Face), standIns);
        }
}
} // namespace

int main(int argc, char* argv[])
{
    // The update check's network half, run by the player in a process of its own.
    if (const int status = RunUpdateCheckFromCommandLine(argc, argv); status >= 0)
        return status;
    // Names on the command line are relative to the caller's folder; the
    // player runs elsewhere.
    const std::string callerFolder = CurrentFolder();
    // Embedding the player by window id needs X11; under Wayland this runs
    // through XWayland. Tests may ask for the offscreen platform.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Fontconfig reads its whole configuration when first used, several
    // milliseconds; here it does so on a thread of its own while Qt starts,
    // lists the installed families (which faces stand in for the Windows
    // ones) and looks up the Korean face the player's subtitles fall back on. The
    // C library's Korean code page converter, which the subtitle style file
    // is written with, is loaded on the way (it stays loaded).
    const std::string translations =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_ko.qm";
    std::jthread fontConfig([translations] {
        // The files of this start that the desktop may have dropped from
        // memory, asked for before they are needed: the program's own code,
        // Qt's Korean texts, and fontconfig's configuration and caches (where
        // Debian keeps them), which it reads one after another.
        WorkAheadInBackground();
        ReadAheadProgram();
        ReadAheadFiles({translations, "/etc/fonts/fonts.conf"});
        ReadAheadFolder("/etc/fonts/conf.d");
        ReadAheadFolder("/var/cache/fontconfig");
        // The converter's modules are loaded while those files arrive.
        (void)utf8ToCp949("굴림");
        FcInit();
        (void)FontFamilyInstalled("굴림");
        (void)KoreanFallbackFontFile();
    });
    // Only the widgets that must lie over the video (the title bar, the
    // message) or that another program draws into get X windows of their
    // own; their plain siblings stay plain. Each X window costs round trips
    // to the server when it is made, shown and moved, before the first frame.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Qt's XInput 2 side (touch points, tablet pens, scrolling finer than a
    // wheel notch) first asks the server about every input device and the
    // name of each of their axes, a round trip each, before any window can be
    // made. The player takes none of that: a wheel event is one volume step,
    // and the server still turns touch, pens and touchpads into the plain
    // pointer and wheel events it then gets. A variable the user set wins.
    const bool ownNoXInput2 = !qEnvironmentVariableIsSet("QT_XCB_NO_XI2");
    if (ownNoXInput2)
        qputenv("QT_XCB_NO_XI2", "1");
    QApplication app(argc, argv);
    // Read by now; the programs the player starts get the caller's setting.
    if (ownNoXInput2)
        qunsetenv("QT_XCB_NO_XI2");
    // The first shown widget makes Qt's accessibility bridge connect to the
    // session bus and wait for it (a missing bus is looked for by starting a
    // helper); connected here on a thread of its own, the wait overlaps the
    // window's set-up instead. The bridge and the desktop bus share it.
    std::jthread sessionBus([] { (void)QDBusConnection::sessionBus(); });
    QApplication::setApplicationDisplayName(QString::fromUtf8("토반 플레이어"));
    InstallQtKoreanTranslations();

    // argv as the file system's bytes (QApplication has taken its own
    // options out); Qt's decoded copy loses names that are not UTF-8.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    TSingleInstance instance;
    if (instance.HandOver(arguments))
        return 0;
    SetUpdateCheckProgram(executablePath());
    TfrmMain frmMain(AbsoluteLocations(arguments, callerFolder));
    // After the window's settings (a start that hands over needs no fonts),
    // while its skin decodes; before any of its text is laid out.
    fontConfig.join();
    SubstituteKoreanFonts();
    // By the face that is there, so Qt need not look for "굴림" first.
    QFont font(QString::fromStdString(InstalledFaceFor("굴림")));
    font.setPixelSize(12);
    QApplication::setFont(font);
    instance.Serve(frmMain);
    // kill, Ctrl+C and a hang-up close the program as its close button does.
    QuitSignals quitSignals([&frmMain](int) { frmMain.CloseFromOutside(); });
    // The window is made while the bus may still be connecting; only its
    // showing needs the bus.
    (void)frmMain.winId();
    sessionBus.join();
    frmMain.show();
    return app.exec();
}
