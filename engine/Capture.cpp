/*
 * Turns a screenshot line from the player into a saved capture. HandleScreenshotLine takes the
 * file name from the line, waits briefly, then has SaveCapture place the picture in the capture
 * folder. The CaptureFormats table decides how: Qt's JPEG or BMP writers, TargaBytes, or, for
 * format 0, a plain move of the player's PNG. Files are created with O_EXCL or RENAME_NOREPLACE,
 * so a taken name moves on to the next "-N" name instead of being overwritten. The player's file
 * is removed after a save, and kept with an on-screen message when saving fails.
 */
#include "Capture.h"

#include "AtomicFile.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "Settle.h"
#include "Records.h"
#include "SystemInfo.h"
#include "TextUtil.h"

#include <QBuffer>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

const char* const CaptureFailedCaption = "[ 화면 저장 실패 ]";

namespace {

// "*** screenshot '" before the name, "' ***" after it.
constexpr std::string_view LinePrefix = "*** screenshot '";
constexpr std::string_view LineSuffix = "' ***";

// The player writes the file just before it prints the line; give it time.
constexpr std::chrono::milliseconds PlayerWriteWait(100);

// Names tried after the first before giving up: "-2" up to this.
constexpr int MaxNameSuffix = 9999;

using Encoder = bool (*)(const QImage&, std::string&);

// Encodes into an in-memory QByteArray through a QBuffer, so `out` is only assigned once Qt's
// writer has succeeded.
bool encodeWithQt(const QImage& image, const char* format, std::string& out)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 24-bit pictures without alpha, as the player's screenshots are.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, format))
        return false;
    // Copies with the explicit length, so zero bytes inside the encoded data are kept.
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

bool encodeJpeg(const QImage& image, std::string& out)
{
    return encodeWithQt(image, "JPEG", out);
}

bool encodeBmp(const QImage& image, std::string& out)
{
    return encodeWithQt(image, "BMP", out);
}

// TargaBytes returns an empty string for a null or oversized picture, and that is the only failure
// signal.
bool encodeTarga(const QImage& image, std::string& out)
{
    out = TargaBytes(image);
    return !out.empty();
}

// Maps the stored format number to an extension and an encoder; format 0 has neither, which means
// the player's PNG is kept as it is.
struct CaptureFormat {
    int Format;
    const char* Extension;   // nullptr: the player's file keeps its name
    Encoder Encode;          // nullptr: the player's file is moved unchanged
};

constexpr CaptureFormat CaptureFormats[] = {
    {0, nullptr, nullptr},
    {1, ".jpg", encodeJpeg},
    {2, ".tga", encodeTarga},
    {3, ".bmp", encodeBmp},
};

// Searches by the Format field rather than by index; an unknown number gives nullptr, which
// callers treat as "no capture".
const CaptureFormat* findFormat(int format)
{
    for (const CaptureFormat& f : CaptureFormats)
        if (f.Format == format)
            return &f;
    return nullptr;
}

// Keeps the text after the last "/" or "\", so "a/b/shot.png" gives "shot.png". A trailing slash,
// "." or ".." gives an empty name, which callers reject.
std::string lastComponent(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (name == "." || name == "..")
        return {};
    return name;
}

// "shot0001" + ".jpg" for n 1, "shot0001-2.jpg" for n 2...
std::string candidateName(const std::string& stem, const std::string& ext, int n)
{
    return n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext;
}

// Exists tells SaveCapture to try the next name; Failed ends the attempt.
enum class NewFile { Written, Exists, Failed };

// Creates the file only when no file of that name is there.
NewFile writeNewFile(const std::string& path, const std::string& bytes)
{
    // O_EXCL makes creation fail with EEXIST when the name is taken, as one step with no window
    // between check and create.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? NewFile::Exists : NewFile::Failed;
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    // Handles partial writes by advancing `p`, and retries writes interrupted by a signal.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // A failing close counts as a failed write, because a delayed write error can first show up
    // there.
    if (::close(fd) != 0)
        ok = false;
    // Removes the partial file this call created, so a failed attempt leaves nothing under that
    // name.
    if (!ok) {
        ::unlink(path.c_str());
        return NewFile::Failed;
    }
    return NewFile::Written;
}

// Moves without replacing; across file systems it copies and removes.
NewFile moveNoReplace(const std::string& source, const std::string& target)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return NewFile::Written;
    if (errno == EEXIST)
        return NewFile::Exists;
    // EXDEV (source and target on different file systems), EINVAL and ENOSYS (the no-replace
    // rename is not supported) fall back to a copy; every other error fails.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS)
        return NewFile::Failed;
    std::string bytes;
    if (!readWholeFile(source, bytes))
        return NewFile::Failed;
    // The copy goes through writeNewFile, so the no-replace rule still holds, and the source is
    // removed only after the copy is fully written.
    NewFile r = writeNewFile(target, bytes);
    if (r == NewFile::Written)
        ::unlink(source.c_str());
    return r;
}

// Low byte first: 640 gives 0x80, then 0x02.
void putLe16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

// Width and height must fit the header's 16-bit fields. A 2×2 picture gives 18 header bytes plus
// 12 pixel bytes, 30 bytes in all.
std::string TargaBytes(const QImage& image)
{
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    std::string out;
    out.reserve(18 + static_cast<size_t>(w) * h * 3);
    out.push_back(0);   // no image id
    out.push_back(0);   // no colour map
    out.push_back(2);   // uncompressed true colour
    out.append(5, 0);   // colour map specification
    putLe16(out, 0);    // x origin
    putLe16(out, 0);    // y origin
    putLe16(out, static_cast<unsigned>(w));
    putLe16(out, static_cast<unsigned>(h));
    out.push_back(24);  // bits per pixel
    out.push_back(0);   // no alpha bits, origin bottom left
    // Rows are written from the last to the first because the descriptor byte declares a
    // bottom-left origin; each pixel is stored as blue, green, red.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<char>(qBlue(line[x])));
            out.push_back(static_cast<char>(qGreen(line[x])));
            out.push_back(static_cast<char>(qRed(line[x])));
        }
    }
    return out;
}

bool IsCaptureFormat(int format)
{
    return findFormat(format) != nullptr;
}

// "*** screenshot 'shot0001.png' ***\r\n" gives "shot0001.png". The length check stops the prefix
// and suffix from sharing the quote: "*** screenshot ' ***" is 20 characters, under 21, and is
// rejected.
std::string ScreenshotFileName(const std::string& line)
{
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.size() < LinePrefix.size() + LineSuffix.size() || !text.starts_with(LinePrefix) ||
        !text.ends_with(LineSuffix))
        return {};
    // Only the name: a path in the line must never reach outside TextPath.
    return lastComponent(text.substr(LinePrefix.size(), text.size() - LinePrefix.size() - LineSuffix.size()));
}

std::string SaveCapture(const std::string& source, const std::string& folder, int format)
{
    const CaptureFormat* f = findFormat(format);
    if (!f || folder.empty() || !makeFolders(folder))
        return {};
    std::string name = lastComponent(source);
    if (name.empty())
        return {};
    // Splits at the last dot only when it is not the first character: "shot0001.png" gives
    // "shot0001" and ".png", while ".png" stays a stem with no extension.
    std::string stem = name;
    std::string ext;
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    if (f->Extension)
        ext = f->Extension;

    // Encodes once, before the name loop, so every candidate name reuses the same bytes.
    std::string bytes;
    if (f->Encode) {
        QImage picture(QString::fromStdString(source));
        if (picture.isNull() || !f->Encode(picture, bytes))
            return {};
    }
    const std::string dir = withTrailingSlash(folder);
    // Tries "stem.ext", then "-2" up to "-9999". Only Exists goes on to the next name, and it
    // returns empty when all names are taken.
    for (int n = 1; n <= MaxNameSuffix; ++n) {
        std::string target = dir + candidateName(stem, ext, n);
        NewFile r = f->Encode ? writeNewFile(target, bytes) : moveNoReplace(source, target);
        if (r == NewFile::Written)
            return target;
        if (r == NewFile::Failed)
            return {};
    }
    return {};
}

void HandleScreenshotLine(const std::string& line)
{
    const std::string name = ScreenshotFileName(line);
    if (name.empty())
        return;
    const std::string source = TextPath + name;
    // Format and folder are read before the wait.
    const int format = PlayerInfo.CAPTURE_FORMAT;
    const std::string folder = PlayerInfo.CAPTURE_PATH;

    Settle(PlayerWriteWait);

    // An unknown format saves nothing, and the player's file is then simply removed.
    if (IsCaptureFormat(format) && SaveCapture(source, folder, format).empty()) {
        // Keep the player's picture so the frame is not lost.
        Ui().ShowCommandCaption(CaptureFailedCaption);
        return;
    }
    ::unlink(source.c_str());
}
