// TovanPlayer: the program entry.
#include "MainWindow.h"
#include "OpenDialog.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace {
// The program's faces are Windows fonts; on Linux an installed Korean face
// stands in for them, so no text falls back to boxes.
void SubstituteKoreanFonts()
{
    struct Substitute {
        const char* Face;
        const char* Fallback;
    };
    static constexpr Substitute table[] = {
        {"굴림", "NanumGothic"},
        {"굴림체", "NanumGothicCoding"},
        {"Gulim", "NanumGothic"},
        {"GulimChe", "NanumGothicCoding"},
    };
    const QStringList families = QFontDatabase::families();
    for (const Substitute& s : table) {
        const QString face = QString::fromUtf8(s.Face);
        if (!families.contains(face, Qt::CaseInsensitive))
            QFont::insertSubstitutions(face, {QString::fromUtf8(s.Fallback), "NanumBarunGothic"});
    }
}
} // namespace

int main(int argc, char* argv[])
{
    // Embedding the player by window id needs X11; under Wayland this runs
    // through XWayland. Tests may ask for the offscreen platform.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8("토반 플레이어"));
    InstallQtKoreanTranslations();
    SubstituteKoreanFonts();
    QFont font(QString::fromUtf8("굴림"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    std::vector<std::string> arguments;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        arguments.push_back(args[i].toStdString());

    TfrmMain frmMain(std::move(arguments));
    frmMain.show();
    return app.exec();
}
