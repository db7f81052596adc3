#pragma once
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <list>
#include <memory>
#include <string>

class QLabel;
class QProcess;

// Pictures of a video at given seconds, from a second player that runs at the
// lowest priority and never talks to the playing one. One request in flight:
// a newer one ends an older one. Recent pictures are kept.
class TPreviewFrames : public QObject {
public:
    static constexpr int PictureWidth = 160;

    // Names the player program to run at each request; an empty name finds
    // "mplayer" on PATH.
    explicit TPreviewFrames(std::function<std::string()> program, QObject* parent = nullptr);
    ~TPreviewFrames() override;

    void Request(const std::string& file, int seconds);
    void Cancel();
    bool Busy() const { return process_ != nullptr; }

    // Called with the picture of the latest request once it is there.
    std::function<void(const std::string& file, int seconds, const QImage&)> OnReady;

private:
    struct Entry {
        std::string file;
        int seconds;
        QImage picture;
    };
    void start(const std::string& file, int seconds);
    void finished();
    const QImage* cached(const std::string& file, int seconds) const;

    std::function<std::string()> program_;
    // Made at the first request, not at start-up.
    std::unique_ptr<QTemporaryDir> folder_;
    QProcess* process_ = nullptr;
    std::string file_;
    int seconds_ = -1;
    std::list<Entry> cache_;   // most recent first
};

// The small window above the seek bar: the picture and its time.
class TSeekPreviewPopup : public QWidget {
public:
    explicit TSeekPreviewPopup(QWidget* parent = nullptr);
    // Shows the picture centred above the global point.
    void ShowAt(const QImage& picture, const QString& time, QPoint above);

private:
    QLabel* picture_;
    QLabel* time_;
};
