// The floor of a Qt front-end to MPlayer: one frameless window, MPlayer
// embedded in it by -wid, every line MPlayer prints read and dropped. The
// whole-program benchmark measures it beside the player.
//
//   floor_player MPLAYER FILE [MPLAYER-OPTION...]
#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: floor_player MPLAYER FILE [MPLAYER-OPTION...]\n");
        return 2;
    }
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(640, 480);
    window.show();

    QStringList arguments{"-slave", "-identify", "-wid", QString::number(window.winId())};
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments << "--" << QString::fromLocal8Bit(argv[2]);

    QProcess mplayer;
    mplayer.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray pending;
    long lines = 0;
    QObject::connect(&mplayer, &QProcess::readyReadStandardOutput, [&] {
        pending += mplayer.readAllStandardOutput();
        // Status lines end in a carriage return, the others in a line feed.
        qsizetype start = 0;
        for (qsizetype i = 0; i < pending.size(); ++i)
            if (pending[i] == '\n' || pending[i] == '\r') {
                ++lines;
                start = i + 1;
            }
        pending.remove(0, start);
    });
    QObject::connect(&mplayer, &QProcess::finished, &app, &QApplication::quit);
    mplayer.start(QString::fromLocal8Bit(argv[1]), arguments);
    const int status = app.exec();
    std::fprintf(stderr, "floor_player: %ld lines from MPlayer\n", lines);
    return status;
}
