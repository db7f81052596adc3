#include "CommandLine.h"

#include "Engine.h"
#include "EngineUi.h"
#include "FontFiles.h"
#include "ProgramPaths.h"
#include "Records.h"

namespace {

struct Priority {
    const char* name;
    int nice;
};
const Priority priorities[] = {
    {"realtime", -20}, {"high", -10}, {"abovenormal", -5}, {"normal", 0}, {"belownormal", 5}, {"idle", 19},
};

const char* const aspects[] = {nullptr, "4:3", "16:9", "1.85", "2.35"};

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
    e.push_back(fixed("-vf screenshot"));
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
    e.push_back(fixed("-ass-line-spacing " + std::to_string(p.SUBFONTLINESPACING)));
    e.push_back(fixed("-volume " + std::to_string(p.VOLUMEMUTE ? 0 : p.VOLUME)));
    if (RestartInfo.Active)
        e.push_back(fixed("-idx"));
    if (p.PLAYPRIORITY >= 0 && p.PLAYPRIORITY < static_cast<int>(std::size(priorities))) {
        CommandElement priority = fixed(std::string("-priority ") + priorities[p.PLAYPRIORITY].name);
        priority.textOnly = true;
        e.push_back(priority);
    }
    struct Colour {
        bool TPlayerInfo::*use;
        int TPlayerInfo::*value;
        const char* option;
    };
    static const Colour colours[] = {
        {&TPlayerInfo::CHECKBRIGHTNESS, &TPlayerInfo::BRIGHTNESS, "-brightness "},
        {&TPlayerInfo::CHECKCONTRAST, &TPlayerInfo::CONTRAST, "-contrast "},
        {&TPlayerInfo::CHECKSATURATION, &TPlayerInfo::SATURATION, "-saturation "},
        {&TPlayerInfo::CHECKHUE, &TPlayerInfo::HUE, "-hue "},
    };
    for (const auto& c : colours)
        if (p.*c.use)
            e.push_back(fixed(c.option + std::to_string(p.*c.value)));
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
    if (p.ASPECTINDEX >= 1 && p.ASPECTINDEX < static_cast<int>(std::size(aspects)))
        e.push_back(fixed(std::string("-aspect ") + aspects[p.ASPECTINDEX]));
    // A DVD source is a run of options itself and goes unquoted.
    if (source.find("-dvd-device") != std::string::npos)
        e.push_back(fixed(source));
    else
        e.push_back(withValue("", source));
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
