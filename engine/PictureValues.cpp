/*
 * Holds one table of the four picture properties. Each entry ties an enum value to the player's
 * property name, three TPlayerSettings members (current value, default, learned flag) and two
 * caption texts. Lookups index the table directly by the enum, and the setters change PlayerInfo
 * through those member pointers before sending the property command.
 */
#include "PictureValues.h"

#include "CommandChannel.h"

#include <iterator>

namespace {
using S = TPlayerSettings;

constexpr TPictureProperty Properties[] = {
    {TPictureValue::Brightness, "brightness", &S::BRIGHTNESS, &S::DEFAULTBRIGHTNESS, &S::CHECKBRIGHTNESS, "[ 명도 : %S ]", "명도 : "},
    {TPictureValue::Contrast, "contrast", &S::CONTRAST, &S::DEFAULTCONTRAST, &S::CHECKCONTRAST, "[ 대비 : %S ]", "대비 : "},
    {TPictureValue::Saturation, "saturation", &S::SATURATION, &S::DEFAULTSATURATION, &S::CHECKSATURATION, "[ 채도 : %S ]", "채도 : "},
    {TPictureValue::Hue, "hue", &S::HUE, &S::DEFAULTHUE, &S::CHECKHUE, "[ 색상 : %S ]", "색상 : "},
};
// Each entry's Which must equal its index, so PictureProperty can index the table by the enum
// without a search. Reordering either the table or the enum breaks the build.
static_assert([] {
    for (size_t i = 0; i < std::size(Properties); ++i)
        if (static_cast<size_t>(Properties[i].Which) != i)
            return false;
    return true;
}());
} // namespace

std::span<const TPictureProperty> PictureProperties()
{
    return Properties;
}

const TPictureProperty& PictureProperty(TPictureValue which)
{
    return Properties[static_cast<int>(which)];
}

int& PictureSetting(TPictureValue which)
{
    return PlayerInfo.*(PictureProperty(which).Value);
}

int PictureDefault(TPictureValue which)
{
    return PlayerInfo.*(PictureProperty(which).Default);
}

std::string PictureCommand(TPictureValue which, int value)
{
    return PropertyCommand(PictureProperty(which).Name, value);
}

void SetPictureValue(TPictureValue which, int value)
{
    PictureSetting(which) = value;
    SendKeepingPause({PictureCommand(which, value)});
}

// All defaults are stored before any command is sent. KeepPause then runs once after the four
// commands, while SetPictureValue goes through SendKeepingPause for its single command.
void ResetPictureValues()
{
    for (const TPictureProperty& p : Properties)
        PictureSetting(p.Which) = PictureDefault(p.Which);
    for (const TPictureProperty& p : Properties)
        SendCommand(PictureCommand(p.Which, PictureSetting(p.Which)));
    KeepPause();
}
