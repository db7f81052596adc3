#pragma once
// What an animation shows, frame after frame, against the file's own frames:
// shared by the offscreen run and the run on the X server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "AnimationWidget.h"
#include "ProgramPaths.h"

struct AnimationFramesCase {
    const char* Name;
    // The panel's sizes in turn, each with the size the picture is drawn at
    // and how many frame changes are checked there.
    struct Step {
        QSize Panel;
        QSize Drawn;
        int Frames;
    };
    std::vector<Step> Steps;
};

// Frames after the first are built from the parts that changed; what is
// shown must still be exactly the file's frame (each pixel a block at a
// larger scale), on every pass and after the panel is resized. `shown`
// waits until the panel can be read.
inline void ExpectShownFramesMatchTheFile(const AnimationFramesCase& c,
                                          const std::function<void(QWidget&)>& shown = {})
{
    SCOPED_TRACE(c.Name);
    const QString path = QString::fromStdString(AppPath + c.Name + ".gif");
    std::vector<QImage> expected;
    QImageReader reader(path);
    for (QImage frame; reader.read(&frame);)
        expected.push_back(frame.convertToFormat(QImage::Format_RGB32));
    ASSERT_GT(expected.size(), 2u);

    QWidget panel;
    panel.resize(c.Steps.front().Panel);
    panel.show();
    if (shown)
        shown(panel);
    TAnimationWidget animation(&panel);
    ASSERT_TRUE(animation.SetAnimation(c.Name));
    int last = -1;
    for (const AnimationFramesCase::Step& step : c.Steps) {
        panel.resize(step.Panel);
        animation.PlaceAudio(panel.width(), panel.height());
        ASSERT_EQ(animation.FrameRect().size(), step.Drawn);
        int seen = 0;
        QElapsedTimer clock;
        clock.start();
        while (seen < step.Frames && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (animation.CurrentFrame() == last)
                continue;
            last = animation.CurrentFrame();
            ++seen;
            const QImage want = expected[static_cast<size_t>(last)].scaled(step.Drawn, Qt::IgnoreAspectRatio,
                                                                          Qt::FastTransformation);
            ASSERT_EQ(animation.ShownFrame(), want) << "frame " << last << " after " << seen << " frames at "
                                                    << step.Drawn.width() << "x" << step.Drawn.height();
        }
        EXPECT_EQ(seen, step.Frames);
    }
    EXPECT_EQ(animation.DecodedFrames(), static_cast<int>(expected.size()));
}

// A pass and a half, so that the loop back to the first frame is seen too,
// then a few frames twice as large.
inline std::vector<AnimationFramesCase> AnimationFramesCases()
{
    return {
        {"loading", {{{200, 200}, {160, 160}, 18}, {{360, 360}, {320, 320}, 5}}},   // twice, then four times
        {"glimmet_radio", {{{320, 200}, {300, 150}, 48}, {{640, 350}, {600, 300}, 8}}},   // once, then twice
    };
}
