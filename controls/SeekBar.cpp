/*
 * Converts between seek-bar pixels and playback seconds for the trackbar and turns a target time
 * into a seek command. Thumb positions are clamped to the available part of the line, while
 * preview times use the whole line. SeekToTime either sends time_pos or, during a restart whose
 * target lies past the playable length, records the resume point and restarts the player.
 */
#include "SeekBar.h"

#include "CommandChannel.h"
#include "ControlsLogic.h"
#include "Engine.h"
#include "EngineUi.h"
#include "Records.h"

#include <algorithm>

int ThumbLeftForPress(const TSeekBarShape& bar, int pointerX)
{
    // Centres the thumb on the pointer: pointer 150 with a 10-wide thumb gives left 145.
    return pointerX - bar.ThumbWidth / 2;
}

TThumbSeek SeekFromThumb(const TSeekBarShape& bar, int thumbLeft, int length)
{
    const int left = ClampToAvailable(thumbLeft, bar.LineLeft, bar.AvailableWidth, bar.ThumbWidth);
    // Negative times from the conversion are raised to 0.
    return {left, std::max(0, PixelToSeconds(left, bar.LineLeft, bar.LineWidth, bar.ThumbWidth, length))};
}

int ThumbLeftAt(const TSeekBarShape& bar, int seconds, int length)
{
    return ClampToAvailable(SecondsToPixel(seconds, length, bar.LineLeft, bar.LineWidth, bar.ThumbWidth),
                            bar.LineLeft, bar.AvailableWidth, bar.ThumbWidth);
}

int PreviewSeconds(const TSeekBarShape& bar, int pointerX, int length)
{
    const int L = bar.LineLeft, W = bar.LineWidth, T = bar.ThumbWidth;
    // The upper bound falls back to L when the line is narrower than the thumb, so the clamp range
    // stays valid.
    const int left = std::clamp(pointerX - T / 2, L, std::max(L, L + W - T));
    return std::clamp(PixelToSeconds(left, L, W, T, length), 0, length);
}

bool SeekPreviewWanted()
{
    return PlayerInfo.GENERALSEEKPREVIEW && HasVideo && SourceKind == skFile && FileInfo.Length > 0
           && (PlayerState == psPlaying || PlayerState == psPaused);
}

std::vector<int> ChapterMarkOffsets(const TSeekBarShape& bar, const std::vector<TChapterInfo>& chapters,
                                    int length)
{
    const int L = bar.LineLeft, W = bar.LineWidth, T = bar.ThumbWidth;
    std::vector<int> xs;
    if (length <= 0)
        return xs;
    for (const TChapterInfo& chapter : chapters)
        if (chapter.Start > 0)
            xs.push_back(SecondsToPixel(chapter.Start / 1000, length, L, W, T) - L + T / 2);
    return xs;
}

void SeekToTime(int target)
{
    const int length = FileInfo.Length;
    // Checked before the length test, so a restart goes ahead even while the length is 0.
    if (RestartInfo.Active && target > RestartInfo.PlayableLength) {
        RestartInfo.ResumePosition = target;
        ShowLoadingAnimation(true);
        RestartPlayer();
        return;
    }
    if (length == 0)
        return;
    SeekMessageKind = 0;
    SendCommand("set_property time_pos " + std::to_string(target));
    KeepPause();
    Ui().ShowCommandCaption(SeekMessage(SeekMessageKind, target, length));
}

int AvailablePercentNow()
{
    // With no restart in progress, the whole file counts as available.
    if (!RestartInfo.Active)
        return 100;
    return AvailablePercent(FileSizeKB(FileInfo.FileName), RestartInfo.ExpectedSize);
}
