#include "Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace {

std::string convert(std::string_view in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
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
            break;
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    iconv_close(cd);
    return out;
}

} // namespace

std::string utf8ToCp949(std::string_view utf8)
{
    return convert(utf8, "CP949", "UTF-8");
}

std::string cp949ToUtf8(std::string_view cp949)
{
    return convert(cp949, "UTF-8", "CP949");
}
