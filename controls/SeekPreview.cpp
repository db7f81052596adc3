/*
 * Produces preview pictures by running a separate player process that writes one PNG of the asked
 * second into a private temporary folder, and shows them in a small popup window. Request answers
 * from the cache at once or replaces the running process with a new one. That process's end
 * reaches finished, which reads the PNG, caches it and calls OnReady.
 */
#include "SeekPreview.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <sys/resource.h>

namespace {
// Pictures kept; past this the earliest added one is dropped, since a cache hit does not move its
// entry.
constexpr size_t CacheSize = 32;
constexpr const char* FrameFile = "00000001.png";
}  // namespace

TPreviewFrames::TPreviewFrames(std::function<std::string()> program, QObject* parent)
    : QObject(parent), program_(std::move(program))
{
}

TPreviewFrames::~TPreviewFrames()
{
    Cancel();
}

const QImage* TPreviewFrames::cached(const std::string& file, int seconds) const
{
    for (const Entry& e : cache_)
        if (e.seconds == seconds && e.file == file)
            return &e.picture;
    return nullptr;
}

void TPreviewFrames::Request(const std::string& file, int seconds)
{
    // A hit also ends any request in flight, so that request's older picture cannot arrive after
    // this one.
    if (const QImage* picture = cached(file, seconds)) {
        Cancel();
        if (OnReady)
            OnReady(file, seconds, *picture);
        return;
    }
    // The same file and second is already running: let it finish rather than restart it.
    if (process_ && file == file_ && seconds == seconds_)
        return;
    Cancel();
    start(file, seconds);
}

void TPreviewFrames::Cancel()
{
    if (!process_)
        return;
    QProcess* p = process_;
    process_ = nullptr;
    // Disconnecting first keeps the killed process from reaching finished and reporting a picture.
    p->disconnect(this);
    p->kill();
    p->waitForFinished(1000);
    delete p;
}

void TPreviewFrames::start(const std::string& file, int seconds)
{
    // An empty or missing callback falls back to the player found on PATH; with neither, or no
    // usable folder, nothing starts and OnReady is not called.
    QString program = QString::fromStdString(program_ ? program_() : std::string());
    if (program.isEmpty())
        program = QStandardPaths::findExecutable("mplayer");
    if (!folder_)
        folder_ = std::make_unique<QTemporaryDir>();
    if (program.isEmpty() || !folder_->isValid())
        return;
    // Every run writes the same file name, so a leftover from an earlier run is removed first.
    QFile::remove(folder_->filePath(FrameFile));
    file_ = file;
    seconds_ = seconds;
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setWorkingDirectory(folder_->path());
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    // The playing video keeps the processor: this one gets what is left.
    process_->setChildProcessModifier([] { ::setpriority(PRIO_PROCESS, 0, 19); });
    // "--" ends the options, so a file name starting with '-' is still taken as the file.
    process_->setArguments({"-really-quiet", "-noconfig", "all", "-nosound", "-nosub", "-noautosub",
                            "-nolirc", "-ss", QString::number(seconds), "-frames", "1", "-vo",
                            "png:z=1:outdir=" + folder_->path(), "-vf",
                            QString("scale=%1:-3").arg(PictureWidth), "--", QFile::decodeName(file.c_str())});
    connect(process_, &QProcess::finished, this, [this] { finished(); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // A process that never starts emits no finished signal, so this ends the request; no PNG
        // is found and nothing is reported.
        if (e == QProcess::FailedToStart)
            finished();
    });
    process_->start();
}

void TPreviewFrames::finished()
{
    if (!process_)
        return;
    process_->deleteLater();
    process_ = nullptr;
    // The request is marked over before OnReady runs, so a handler may call Request again.
    QImage picture(folder_->filePath(FrameFile));
    QFile::remove(folder_->filePath(FrameFile));
    if (picture.isNull())
        return;
    cache_.push_front({file_, seconds_, picture});
    if (cache_.size() > CacheSize)
        cache_.pop_back();
    if (OnReady)
        OnReady(file_, seconds_, picture);
}

TSeekPreviewPopup::TSeekPreviewPopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(24, 24, 28));
    pal.setColor(QPalette::WindowText, QColor(205, 140, 33));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    picture_ = new QLabel(this);
    time_ = new QLabel(this);
    time_->setTextFormat(Qt::PlainText);
    time_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(picture_);
    layout->addWidget(time_);
}

void TSeekPreviewPopup::ShowAt(const QImage& picture, const QString& time, QPoint above)
{
    picture_->setPixmap(QPixmap::fromImage(picture));
    time_->setText(time);
    adjustSize();
    // adjustSize comes first so width and height fit the new picture; a 164 x 110 popup above
    // (500, 300) goes to (418, 186), centred and 4 pixels clear.
    move(above.x() - width() / 2, above.y() - height() - 4);
    show();
    raise();
}
