// A stand-in for the desktop's screen-saver service on a private session
// bus: takes org.freedesktop.ScreenSaver and writes every Inhibit and
// UnInhibit it receives as a line into the file named by its argument
// ("Inhibit <cookie>", "UnInhibit <cookie>"). Prints "ready" once it owns
// the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>

#include <cstdio>

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(QString log)
        : log_(std::move(log))
    {
    }
public slots:
    uint Inhibit(const QString&, const QString&)
    {
        Write(QStringLiteral("Inhibit %1").arg(++last_));
        return last_;
    }
    void UnInhibit(uint cookie) { Write(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    void Write(const QString& line)
    {
        QFile f(log_);
        if (f.open(QIODevice::Append))
            f.write((line + "\n").toUtf8());
    }
    QString log_;
    uint last_ = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    FakeScreenSaver service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/ScreenSaver", &service, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.ScreenSaver"))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeScreenSaver.moc"
