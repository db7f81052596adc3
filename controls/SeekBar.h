#pragma once
#include <vector>

struct TChapterInfo;

// What the seek bar decides, apart from its pictures: where the thumb goes
// for a pointer or a position, which time that means, and what a seek sends.

// The bar's parts in its own coordinates. The available part of the time
// line (all of it, except while a growing file is being reopened) starts
// where the line starts.
struct TSeekBarShape {
    int LineLeft = 0;
    int LineWidth = 0;
    int AvailableWidth = 0;
    int ThumbWidth = 0;
};

// A press on the line centres the thumb under the pointer.
int ThumbLeftForPress(const TSeekBarShape& bar, int pointerX);

struct TThumbSeek {
    int ThumbLeft = 0;
    int Seconds = 0;
};
// The thumb asked to go to `thumbLeft` stays on the available part; before
// the first availability tick that part is empty, so it stays at the line's
// left end, which is second 0.
TThumbSeek SeekFromThumb(const TSeekBarShape& bar, int thumbLeft, int length);

// Where the thumb shows a position; sends nothing.
int ThumbLeftAt(const TSeekBarShape& bar, int seconds, int length);

// The time a hover at `pointerX` previews: the thumb centred there, kept on
// the whole line (a preview may look past the available part).
int PreviewSeconds(const TSeekBarShape& bar, int pointerX, int length);
// A hover shows a picture only for a video file that plays or is paused,
// with its length known and the preview switched on.
bool SeekPreviewWanted();

// The x positions, from the line's left end, of the marks at the chapters'
// starts: where the thumb's middle would be. A chapter at 0 needs no mark.
std::vector<int> ChapterMarkOffsets(const TSeekBarShape& bar, const std::vector<TChapterInfo>& chapters,
                                    int length);

// Seeks to a time in seconds with the seek message; past the playable part
// of a growing file the player is restarted there instead. The thumb follows
// the player's next position.
void SeekToTime(int target);

// How much of the time line can be sought now, in percent: all of it,
// except while a growing file is being reopened.
int AvailablePercentNow();
