#include "FilePaths.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSchemeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
        || c == '.';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int high = 0;
        int low = 0;
        // An escape needs two hex digits after '%'; otherwise the '%' stays literal. So "a%2Fb"
        // gives "a/b", and "100%" stays "100%".
        if (text[i] == '%' && i + 2 < text.size() && (high = hexValue(text[i + 1])) >= 0
            && (low = hexValue(text[i + 2])) >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// The local path of a "file://" address, its escapes decoded to bytes; the
// host part (empty or "localhost" in practice) is dropped.
std::string fileAddressPath(std::string_view address)
{
    std::string_view rest = address.substr(std::string_view("file://").size());
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return {};
    return percentDecoded(rest.substr(slash));
}

// Drops "." components and repeated slashes.
std::string cleaned(std::string_view path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::string out = absolute ? "/" : "";
    size_t start = 0;
    // The `<=` lets the component after the final slash be processed too; for example, "/a//./b/"
    // yields "/a/b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!out.empty() && out.back() != '/')
                out.push_back('/');
            out.append(part);
        }
        start = end + 1;
    }
    // An empty path or one made only of "." becomes ".", so this never returns an empty string.
    return out.empty() ? std::string(".") : out;
}

} // namespace

bool HasAddressScheme(std::string_view location)
{
    if (location.empty() || !std::isalpha(static_cast<unsigned char>(location.front())))
        return false;
    size_t i = 1;
    while (i < location.size() && isSchemeChar(location[i]))
        ++i;
    return location.substr(i).starts_with("://");
}

std::string AbsoluteLocation(std::string_view argument, std::string_view workingFolder)
{
    if (argument.empty())
        return {};
    if (startsWithNoCase(argument, "file://"))
        return cleaned(fileAddressPath(argument));
    if (HasAddressScheme(argument))
        return std::string(argument);
    if (argument.front() == '/')
        return cleaned(argument);
    if (workingFolder.empty()) {
        // Nothing to join to: keep it relative, but never let it read as an option.
        std::string relative = cleaned(argument);
        // For example, "-v.avi" with no working folder becomes "./-v.avi".
        return relative.front() == '-' ? "./" + relative : relative;
    }
    std::string joined(workingFolder);
    joined += '/';
    joined += argument;
    // For example, folder "/home/u" and argument "./clips//a.mkv" give "/home/u/clips/a.mkv".
    return cleaned(joined);
}

std::vector<std::string> AbsoluteLocations(const std::vector<std::string>& arguments,
                                           std::string_view workingFolder)
{
    std::vector<std::string> out;
    out.reserve(arguments.size());
    for (const std::string& argument : arguments)
        if (std::string location = AbsoluteLocation(argument, workingFolder); !location.empty())
            out.push_back(std::move(location));
    return out;
}

std::string CurrentFolder()
{
    std::string folder(4096, '\0');
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096
    // until the path fits. Any other error gives an empty result.
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    // The buffer is trimmed to the path's length, up to the terminating nul getcwd wrote.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder;
}

LocationKind ClassifyLocation(const std::string& location)
{
    // Addresses are judged by their text only. Everything else goes through stat, which follows
    // links: a link to a folder counts as Folder, and a broken link as Missing.
    if (HasAddressScheme(location))
        return LocationKind::Address;
    struct stat st {};
    if (location.empty() || ::stat(location.c_str(), &st) != 0)
        return LocationKind::Missing;
    return S_ISDIR(st.st_mode) ? LocationKind::Folder : LocationKind::File;
}

std::string LocalFilePath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded form keeps percent escapes for bytes that are not UTF-8, and fileAddressPath
    // decodes them back to the exact bytes.
    const QByteArray encoded = url.toEncoded();
    return fileAddressPath(std::string_view(encoded.constData(), static_cast<size_t>(encoded.size())));
}

std::vector<std::string> LocalFilePaths(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls)
        if (std::string path = LocalFilePath(url); !path.empty())
            paths.push_back(std::move(path));
    return paths;
}

std::vector<std::string> FileSystemPaths(const QStringList& paths)
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths)
        out.push_back(FileSystemPath(path));
    return out;
}

std::string FileSystemPath(const QString& path)
{
    // QFile::encodeName uses Qt's local file-name encoding, the reverse of how Qt turned the name
    // into text.
    const QByteArray encoded = QFile::encodeName(path);
    return std::string(encoded.constData(), static_cast<size_t>(encoded.size()));
}
