#pragma once
#include "AtomicFile.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Reading captures back, shared by the unit tests and the real player tests.

enum class CaptureKind { Png, Jpeg, Targa, Bmp };

// A smooth picture, so JPEG stays close to it.
inline QImage TestPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return image;
}

inline unsigned le16(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// Reads an uncompressed 24-bit Targa the way other programs do, honouring the
// origin bit; a null picture when the file is not one.
inline QImage ReadTarga(const std::string& bytes)
{
    if (bytes.size() < 18 || bytes[1] != 0 || bytes[2] != 2 || bytes[16] != 24)
        return {};
    const int w = static_cast<int>(le16(bytes, 12));
    const int h = static_cast<int>(le16(bytes, 14));
    const size_t start = 18 + static_cast<unsigned char>(bytes[0]);
    if (bytes.size() != start + static_cast<size_t>(w) * h * 3)
        return {};
    const bool topDown = (bytes[17] & 0x20) != 0;
    QImage image(w, h, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x, p += 3)
            image.setPixel(x, topDown ? row : h - 1 - row, qRgb(p[2], p[1], p[0]));
    return image;
}

// Reads a capture back, checking the file really is of its kind.
inline QImage ReadCapture(const std::string& path, CaptureKind kind)
{
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        ADD_FAILURE() << "no capture at " << path;
        return {};
    }
    switch (kind) {
    case CaptureKind::Png:
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << path;
        break;
    case CaptureKind::Jpeg:
        EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << path;
        break;
    case CaptureKind::Targa:
        return ReadTarga(bytes);
    case CaptureKind::Bmp:
        EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
        EXPECT_EQ(bytes.size() > 30 ? le16(bytes, 28) : 0u, 24u) << "bits per pixel of " << path;
        break;
    }
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel, 0..255.
inline double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The capture holds the reference picture: exactly, or closely for JPEG.
inline void ExpectCapture(const std::string& path, CaptureKind kind, const QImage& reference)
{
    QImage got = ReadCapture(path, kind);
    ASSERT_FALSE(got.isNull()) << path;
    ASSERT_EQ(got.size(), reference.size()) << path;
    const QImage ref = reference.convertToFormat(QImage::Format_RGB32);
    if (kind == CaptureKind::Jpeg)
        EXPECT_LT(MeanDifference(got, ref), 6.0) << path;
    else
        EXPECT_EQ(got, ref) << path;
}
