#pragma once
#include <cstdint>
#include <string>

// Pixel and value mappings of the seek bar and the volume strip, and the
// placement of the video-area animations. No display needed.

// Every Round below takes the nearest integer, halves to the even neighbour.

// Seek bar: L = time line left, W = its width, T = thumb width.
int PixelToSeconds(int thumbLeft, int L, int W, int T, int length);
// Before clamping to the availability line; 0 when seconds or length is 0.
int SecondsToPixel(int seconds, int length, int L, int W, int T);
// Clamped to [lineLeft, lineLeft + lineWidth - T] (the lower bound wins).
int ClampToAvailable(int x, int lineLeft, int lineWidth, int T);
int PercentToWidth(int percent, int W);
// The growing-file availability: FileSizeKB / ExpectedSize x 100, rounded.
int AvailablePercent(int64_t sizeKB, int64_t expectedKB);

// Volume: L = line left, W = its width, T = thumb width, U = filled part left.
int ClampVolumeThumb(int x, int L, int W, int T);
int VolumeFromFilledWidth(int filledWidth, int W, int T);
int VolumeToPixel(int volume, int L, int W, int T);

struct TRectI {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TRectI&) const = default;
};

// Audio-only animation: inset by 10 on every side of a W x H panel.
TRectI AudioAnimationRect(int W, int H);
// Loading animation: 80 x 80 centred (halves truncated toward zero).
TRectI LoadingAnimationRect(int W, int H);

// New bounds of a window resized from an edge (codes 0..7) with the pointer at
// (x, y) in screen coordinates.
TRectI EdgeResizedBounds(const TRectI& old, int x, int y, int edge);
