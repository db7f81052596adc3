#pragma once
#include "PictureValues.h"
#include "Records.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

// The settings dialog's work that needs no window: which fields each page
// owns, storing a page's values into PlayerInfo and the apply sequence. The
// pages read their controls into a TConfigValues; the video page's sliders
// send the live picture values (PictureValues.h).

using TSettingField = std::variant<bool TPlayerSettings::*, int TPlayerSettings::*,
                                   std::string TPlayerSettings::*>;

// The fields each page shows, in the order of the settings table.
const std::vector<TSettingField>& GeneralFields();     // the ten general boxes
const std::vector<TSettingField>& PlayOptionFields();  // priority, screen saver, repeat, random
const std::vector<TSettingField>& PlaySizeFields();    // full screen, size change, size index
const std::vector<TSettingField>& SubtitleFields();    // the nineteen that shape the style file
const std::vector<TSettingField>& MessageFields();     // the eleven on-screen message settings
const std::vector<TSettingField>& VideoFields();       // four picture values, shape, ratio
const std::vector<TSettingField>& AudioFields();       // equalizer switch and ten bands

// Copies the fields from one record to another; with detectChanges it
// reports whether any differed before it was replaced (text compared with
// its letter case).
bool CopyFields(const std::vector<TSettingField>& fields, const TPlayerSettings& from,
                TPlayerSettings& to, bool detectChanges = false);

// One row of the file-association page: the extension and its tick.
using TAssociationRow = std::pair<std::string, bool>;

struct TConfigValues {
    TPlayerSettings Settings;                   // what the five pages hold
    std::vector<TAssociationRow> Associations;  // the association page's rows in list order
};

// True when the main window should stay above others for these settings in
// the engine's current state.
bool WantsTopmost(bool alwaysTop, bool playingTop);

// What the apply needs from the windows.
class ConfigApplyUi {
public:
    virtual ~ConfigApplyUi() = default;
    // The playlist's repeat and random buttons show the new PLAYLOOP / PLAYRANDOM.
    virtual void RedrawSwitchImages() {}
};

// The apply sequence: general (with the stacking and subtitle visibility),
// play (with the switch images), subtitle and message (style file and player
// restart when a subtitle setting changed), video, audio, associations with
// one notification, then the settings file. Throws IniWriteError when the
// settings file cannot be written; everything before that step has happened.
void ApplyConfig(const TConfigValues& values, ConfigApplyUi& ui);

// Step 3 alone; true when a subtitle setting changed.
bool ApplySubtitleSettings(const TPlayerSettings& page);
