#include "CommandLine.h"

#include "Engine.h"
#include "EngineUi.h"
#include "FontFiles.h"
#include "PictureValues.h"
#include "ProgramPaths.h"
#include "Records.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

struct Priority {
    const char* name;
    int nice;
};
const Priority priorities[] = {
    {"realtime", -20}, {"high", -10}, {"abovenormal", -5}, {"normal", 0}, {"belownormal", 5}, {"idle", 19},
};

struct Aspect {
    const char* option;
    double ratio;
};
const Aspect aspects[] = {{nullptr, 0}, {"4:3", 4.0 / 3.0}, {"16:9", 16.0 / 9.0}, {"1.85", 1.85}, {"2.35", 2.35}};

bool forcesAspect(int index)
{
    return index >= 1 && index < static_cast<int>(std::size(aspects));
}

// The values the player takes for its numeric options ("mplayer
// -list-options"); it refuses to start on any other, so a stored value
// outside is brought to the nearest end.
struct OptionRange {
    std::string_view option;
    int min, max;
};
constexpr OptionRange optionRanges[] = {
    {"-ass-line-spacing", -1000, 1000},
    {"-volume", -1, 10000},
};

// The option followed by its value, kept within what the player takes.
std::string numericOption(std::string_view option, int value)
{
    for (const OptionRange& r : optionRanges)
        if (r.option == option)
            value = std::clamp(value, r.min, r.max);
    return std::string(option) + " " + std::to_string(value);
}

CommandElement fixed(std::string options)
{
    return {std::move(options), {}, false, false};
}

CommandElement withValue(std::string options, std::string value)
{
    return {std::move(options), std::move(value), true, false};
}

std::string fontPath()
{
    std::string file = FindFontFile(PlayerInfo.SUBFONTNAME, PlayerInfo.SUBFONTBOLD, PlayerInfo.SUBFONTITALIC);
    return !file.empty() && file.front() == '/' ? file : FontsFolder + file;
}

std::vector<std::string> splitBlanks(const std::string& text)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

} // namespace

std::string SourceArgument(const std::string& source)
{
    if (source.empty() || source.front() == '/' || HasAddressScheme(source))
        return source;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // Without a current folder the path still must not read as an option.
    return error ? "./" + source : (folder / source).string();
}

double ForcedAspect(int aspectIndex)
{
    return forcesAspect(aspectIndex) ? aspects[aspectIndex].ratio : 0.0;
}

bool PriorityNiceValue(int priority, int& nice)
{
    if (priority < 0 || priority >= static_cast<int>(std::size(priorities)))
        return false;
    nice = priorities[priority].nice;
    return true;
}

std::vector<CommandElement> ComposeCommandLine(const std::string& source)
{
    const TPlayerInfo& p = PlayerInfo;
    std::vector<CommandElement> e;
    e.push_back(withValue("", TextPath + PlayerProgramFile));
    e.push_back(fixed("-slave"));
    e.push_back(fixed("-subcp cp949"));
    e.push_back(fixed("-osdlevel 0"));
    e.push_back(fixed("-identify"));
    e.push_back(fixed("-colorkey 0x000001"));
    e.push_back(fixed("-framedrop -autosync 100"));
    // The screenshot filter sees whole frames only behind a conversion: right
    // after the decoder it keeps black or grey pictures of MPEG-4 Part 2,
    // WMV, FLV and Theora (with the subtitle renderer on) and of MPEG-2.
    e.push_back(fixed("-vf scale,screenshot"));
    e.push_back(fixed("-softvol -softvol-max 550"));
    e.push_back(fixed("-wid " + std::to_string(Ui().VideoWindowId())));
    // The window the player draws into belongs to the program: the picture
    // is scaled to it whatever the video output (the plain X11 output only
    // scales with -zoom), and keys and clicks over it are the program's, never
    // the player's own bindings ("q" would end it).
    e.push_back(fixed("-zoom -nomouseinput -input nodefault-bindings:conf=/dev/null"));
    e.push_back(fixed("-nofontconfig"));
    const std::string font = fontPath();
    e.push_back(withValue("-font", font));
    e.push_back(withValue("-subfont", font));
    e.push_back(fixed("-subfont-autoscale 0"));
    e.push_back(withValue("-ass -ass-styles", TextPath + "SubFontStyle.ass"));
    e.push_back(fixed("-ass-font-scale 1"));
    e.push_back(fixed(numericOption("-ass-line-spacing", p.SUBFONTLINESPACING)));
    e.push_back(fixed(numericOption("-volume", p.VOLUMEMUTE ? 0 : p.VOLUME)));
    if (RestartInfo.Active)
        e.push_back(fixed("-idx"));
    if (p.PLAYPRIORITY >= 0 && p.PLAYPRIORITY < static_cast<int>(std::size(priorities))) {
        CommandElement priority = fixed(std::string("-priority ") + priorities[p.PLAYPRIORITY].name);
        priority.textOnly = true;
        e.push_back(priority);
    }
    for (const TPictureProperty& c : PictureProperties())
        if (p.*c.Learned)
            e.push_back(fixed(numericOption(std::string("-") + c.Name,
                                            std::clamp(p.*c.Value, -PictureLimit, PictureLimit))));
    if (p.AUDIOEQUSE) {
        const int bands[] = {p.AUDIOEQ31, p.AUDIOEQ62, p.AUDIOEQ125, p.AUDIOEQ250, p.AUDIOEQ500,
                             p.AUDIOEQ1K, p.AUDIOEQ2K, p.AUDIOEQ4K, p.AUDIOEQ8K, p.AUDIOEQ16K};
        std::string eq = "-af equalizer=";
        for (size_t i = 0; i < std::size(bands); ++i)
            eq += (i ? ":" : "") + std::to_string(bands[i]);
        e.push_back(fixed(eq));
    }
    if (p.ASPECT == 1 || p.ASPECT == 2)
        e.push_back(fixed("-nokeepaspect"));
    if (forcesAspect(p.ASPECTINDEX))
        e.push_back(fixed(std::string("-aspect ") + aspects[p.ASPECTINDEX].option));
    // Only the DVD command's own source is a run of options; anything else
    // is one argument, whatever text it holds.
    if (SourceKind == skDvd)
        e.push_back(fixed(source));
    else
        e.push_back(withValue("", SourceArgument(source)));
    return e;
}

std::string CommandLineText(const std::vector<CommandElement>& elements)
{
    std::string text;
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& el = elements[i];
        if (i)
            text += ' ';
        text += el.options;
        if (el.hasValue) {
            if (!el.options.empty())
                text += ' ';
            text += QuoteIfSpaced(el.value);
        }
    }
    return text;
}

std::vector<std::string> CommandLineArgv(const std::vector<CommandElement>& elements)
{
    std::vector<std::string> argv;
    for (const auto& el : elements) {
        if (el.textOnly)
            continue;
        for (auto& part : splitBlanks(el.options))
            argv.push_back(std::move(part));
        if (el.hasValue)
            argv.push_back(el.value);
    }
    return argv;
}
