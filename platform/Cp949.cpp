#include "Cp949.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// Converts with iconv. Lenient: a byte that cannot be converted is skipped
// and marked "?". Strict: the first such byte fails the whole conversion.
std::optional<std::string> convert(std::string_view in, const char* to, const char* from, bool strict)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return strict ? std::nullopt : std::optional<std::string>(std::string(in));
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool failed = false;
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            if (strict) {
                failed = true;
                break;
            }
            // Skip the byte that cannot be converted and mark it.
            ++src;
            --srcLeft;
            if (dstLeft > 0) {
                *dst++ = '?';
                --dstLeft;
            }
            // Skip the rest of a broken UTF-8 sequence.
            while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80 && from[0] == 'U') {
                ++src;
                --srcLeft;
            }
        } else if (errno == E2BIG) {
            size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
        } else {
            failed = strict;
            break;
        }
    }
    iconv_close(cd);
    if (failed)
        return std::nullopt;
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    // Most names are plain ASCII, which needs no decoder (a saved list of
    // 100,000 entries asks once per entry).
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when its result is taken.
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

std::string utf8ToCp949(std::string_view utf8)
{
    return *convert(utf8, "CP949", "UTF-8", false);
}

std::string cp949ToUtf8(std::string_view cp949)
{
    return *convert(cp949, "UTF-8", "CP949", false);
}

std::string DisplayFileName(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return std::string(bytes);
    if (std::optional<std::string> korean = convert(bytes, "UTF-8", "CP949", true))
        return *korean;
    std::string shown;
    shown.reserve(bytes.size() + 8);
    // Byte by byte, so every stray byte gets its own mark.
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
            : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length > 0 && i + length <= bytes.size() && IsUtf8(bytes.substr(i, length))) {
            shown.append(bytes.substr(i, length));
            i += length;
        } else {
            shown += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return shown;
}
