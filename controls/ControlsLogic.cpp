/*
 * Maps seek-bar and volume-strip pixels to values and back, limits thumb positions to their lines,
 * and works out the animation rectangles and the bounds of a window pulled by one edge. The
 * functions keep no state, and every rounding goes through RoundHalfEven.
 */
#include "ControlsLogic.h"
#include "TextUtil.h"

#include <cmath>

int PixelToSeconds(int thumbLeft, int L, int W, int T, int length)
{
    // W - T is how far the thumb can travel; with no room it returns 0 rather than divide by zero.
    // With L 10, W 210, T 10, length 300, a thumb at 110 gives 100 / 200 × 300 = 150.
    if (W - T <= 0)
        return 0;
    return RoundHalfEven(static_cast<double>(thumbLeft - L) / (W - T) * length);
}

int SecondsToPixel(int seconds, int length, int L, int W, int T)
{
    if (seconds == 0 || length == 0)
        return 0;
    // The inverse of PixelToSeconds: 150 s of 300 with W - T = 200 and L = 10 gives 100 + 10 =
    // 110.
    return RoundHalfEven(static_cast<double>(seconds) / length * (W - T)) + L;
}

int ClampToAvailable(int x, int lineLeft, int lineWidth, int T)
{
    int upper = lineLeft + lineWidth - T;
    // When lineWidth < T, upper lies left of lineLeft; the lower bound is applied second, so
    // lineLeft is returned.
    if (x > upper)
        x = upper;
    if (x < lineLeft)
        x = lineLeft;
    return x;
}

int PercentToWidth(int percent, int W)
{
    if (percent <= 0)
        return 0;
    if (percent >= 100)
        return W;
    // 33 % of 250 is 82.5, which rounds to 82.
    return RoundHalfEven(static_cast<double>(percent) * W / 100.0);
}

int AvailablePercent(int64_t sizeKB, int64_t expectedKB)
{
    // An unknown expected size cannot hold the bar back.
    if (expectedKB <= 0)
        return 100;
    double percent = static_cast<double>(sizeKB) / static_cast<double>(expectedKB) * 100.0;
    // 1500 KB of 2000 gives 75; a file past its expected size stays at 100.
    if (percent >= 100.0)
        return 100;
    return RoundHalfEven(percent);
}

int ClampVolumeThumb(int x, int L, int W, int T)
{
    if (x < L)
        return L;
    // When W < T, any x at or right of L returns L + W - T, which lies left of L.
    if (x > L + W - T)
        return L + W - T;
    return x;
}

int VolumeFromFilledWidth(int filledWidth, int W, int T)
{
    if (W - T <= 0)
        return 0;
    return RoundHalfEven(static_cast<double>(filledWidth) / (W - T) * 100.0);
}

int VolumeToPixel(int volume, int L, int W, int T)
{
    // With W - T = 100, L = 20, volume 50 gives 50 + 20 = 70, clamped to the line.
    return ClampVolumeThumb(RoundHalfEven(static_cast<double>(W - T) * volume / 100.0) + L, L, W, T);
}

TRectI AudioAnimationRect(int W, int H)
{
    return {10, 10, W - 20, H - 20};
}

TRectI LoadingAnimationRect(int W, int H)
{
    // A 300 × 200 panel gives {110, 60, 80, 80}.
    return {W / 2 - 40, H / 2 - 40, 80, 80};
}

TRectI EdgeResizedBounds(const TRectI& old, int x, int y, int edge)
{
    TRectI r = old;
    const int right = old.left + old.width;
    const int bottom = old.top + old.height;
    // Left-side codes move left to the pointer and keep the right edge; right-side codes keep left
    // and set the width. Old {100, 100, 400, 300}, code 0, pointer (90, 80) gives {90, 80, 410,
    // 320}.
    switch (edge) {
    case 0: case 3: case 5:
        r.left = x;
        r.width = right - x;
        break;
    case 2: case 4: case 7:
        r.width = x - r.left;
        break;
    default:
        break;
    }
    // Top-side codes keep the bottom edge fixed; bottom-side codes keep top and set the height.
    switch (edge) {
    case 0: case 1: case 2:
        r.top = y;
        r.height = bottom - y;
        break;
    case 5: case 6: case 7:
        r.height = y - r.top;
        break;
    default:
        break;
    }
    return r;
}
