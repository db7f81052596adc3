/*
 * Reads and installs the per-user text files of the program information window. ReadTextLines
 * drops a UTF-8 byte-order mark, converts non-UTF-8 content from code page 949 and splits it into
 * lines; ReplaceBrandLine edits those lines in memory; InstallTextFiles copies each missing file
 * from AppPath into TextPath.
 */
#include "TextFiles.h"

#include <QString>

#include "AtomicFile.h"
#include "Cp949.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"

namespace {

constexpr const char* OldBrandName = "루모 플레이어";
constexpr const char* BrandLine = "   - 토반 플레이어 1.0";

bool isValidUtf8(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    // Valid UTF-8 survives decoding and re-encoding byte for byte; an invalid sequence turns into
    // a replacement character, so the comparison fails.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string content;
    if (!readWholeFile(path, content))
        return lines;
    if (content.starts_with("\xEF\xBB\xBF"))
        content.erase(0, 3);
    if (!isValidUtf8(content))
        content = cp949ToUtf8(content);

    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // A final newline adds no empty last line: "a\nb\n" gives two lines, while "a\n\nb" keeps
        // its empty middle line.
        start = end + 1;
    }
    return lines;
}

bool ReplaceBrandLine(std::vector<std::string>& lines)
{
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->find(OldBrandName) != std::string::npos) {
            *it = BrandLine;
            return true;
        }
    }
    return false;
}

void InstallTextFiles()
{
    for (const char* name : {ProgramTextFile, HistoryTextFile, ShortcutTextFile}) {
        const std::string target = TextPath + name;
        if (fileExists(target))
            continue;
        std::string content;
        if (!readWholeFile(AppPath + name, content))
            continue;
        // Without the folder or the copy the window shows an empty box; the
        // next start tries again.
        if (makeFolders(TextPath + "Text"))
            writeFileAtomically(target, content);
    }
}
