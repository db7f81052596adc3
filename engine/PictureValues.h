#pragma once
#include "Records.h"

#include <span>
#include <string>

// The four picture values the player adjusts: brightness, contrast,
// saturation and hue. Each lives in PlayerInfo three times: the value, the
// player's own value ("DEFAULT…") and whether that has been learned
// ("CHECK…"); once learned, the start command passes the value.
enum class TPictureValue { Brightness, Contrast, Saturation, Hue };

struct TPictureProperty {
    TPictureValue Which;
    const char* Name;       // the player's property and answer ("ANS_brightness"); "-" + Name is the option
    int TPlayerSettings::*Value;
    int TPlayerSettings::*Default;
    bool TPlayerSettings::*Learned;
    const char* Message;    // the menu commands' message
    const char* Label;      // the settings page's slider label
};

// The four in the order of TPictureValue.
std::span<const TPictureProperty> PictureProperties();

// Every picture value lies within -PictureLimit..PictureLimit: the player
// refuses to start with any other.
inline constexpr int PictureLimit = 100;

const TPictureProperty& PictureProperty(TPictureValue which);
int& PictureSetting(TPictureValue which);   // its field of PlayerInfo
int PictureDefault(TPictureValue which);    // its default field of PlayerInfo
std::string PictureCommand(TPictureValue which, int value);   // "set_property brightness 5"

// Stores the value and sends it, keeping a pause.
void SetPictureValue(TPictureValue which, int value);
// The four defaults into the four values, sent in order, then the pause kept.
void ResetPictureValues();
