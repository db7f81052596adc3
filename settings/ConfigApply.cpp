/*
 * Lists the PlayerInfo fields each settings page owns as member pointers, copies them between
 * records and runs the apply sequence. Each list is a function-local static built on the first
 * call and returned by reference. CopyFields walks a list and uses std::visit to assign whichever
 * member type each entry holds. ApplyConfig calls it page by page into the global PlayerInfo and
 * acts on the window stacking, the player, the associations and the settings file between the
 * steps.
 */
#include "ConfigApply.h"

#include "Associations.h"
#include "CommandChannel.h"
#include "ConfigIni.h"
#include "Engine.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "SubtitleStyle.h"

#include <cstdio>

namespace {

using S = TPlayerSettings;

bool Playing()
{
    // A paused file counts as playing, so the play-time stacking and the subtitle-visibility
    // command also cover a paused file.
    return PlayerState == psPlaying || PlayerState == psPaused;
}
} // namespace

const std::vector<TSettingField>& GeneralFields()
{
    // Built once. Copies and comparisons run in this order.
    static const std::vector<TSettingField> f = {
        &S::GENERALALWAYSTOP, &S::GENERALPLAYINGTOP, &S::GENERALSUBSHOW, &S::GENERALMSGSHOW,
        &S::GENERALAUTOSORT, &S::GENERALNEARFILEADD, &S::GENERALSTARTPOSITION,
        &S::GENERALLOADPLAYLIST, &S::GENERALMULTIEXECUTE, &S::GENERALMINIMIZEPAUSE,
        &S::GENERALSEEKPREVIEW};
    return f;
}

const std::vector<TSettingField>& PlayOptionFields()
{
    static const std::vector<TSettingField> f = {&S::PLAYPRIORITY, &S::PLAYSCREENSAVER, &S::PLAYLOOP,
                                                 &S::PLAYRANDOM};
    return f;
}

const std::vector<TSettingField>& PlaySizeFields()
{
    static const std::vector<TSettingField> f = {&S::PLAYFULLSCREEN, &S::PLAYWINDOWSIZE,
                                                 &S::PLAYWINDOWSIZEINDEX};
    return f;
}

const std::vector<TSettingField>& SubtitleFields()
{
    static const std::vector<TSettingField> f = {
        &S::SUBFONTNAME, &S::SUBFONTSIZE, &S::SUBFONTBOLD, &S::SUBFONTITALIC,
        &S::SUBFONTCOLOR, &S::SUBFONTBORDERCOLOR, &S::SUBFONTSHADOWCOLOR,
        &S::SUBFONTALPHA, &S::SUBFONTBORDERALPHA, &S::SUBFONTSHADOWALPHA,
        &S::SUBFONTBORDERSTYLE, &S::SUBFONTOUTLINE, &S::SUBFONTSHADOW,
        &S::SUBFONTALIGNHORIZONTAL, &S::SUBFONTALIGNVERTICAL, &S::SUBFONTLINESPACING,
        &S::SUBFONTMARGINSLEFT, &S::SUBFONTMARGINSRIGHT, &S::SUBFONTMARGINSVERTICAL};
    return f;
}

const std::vector<TSettingField>& MessageFields()
{
    static const std::vector<TSettingField> f = {
        &S::SUBMSGFONTNAME, &S::SUBMSGFONTSIZE, &S::SUBMSGBOLD, &S::SUBMSGITALIC, &S::SUBMSGCOLOR,
        &S::SUBMSGALIGNHORIZONTAL, &S::SUBMSGALIGNVERTICAL, &S::SUBMSGLINESPACING,
        &S::SUBMSGMARGINSLEFT, &S::SUBMSGMARGINSRIGHT, &S::SUBMSGMARGINSVERTICAL};
    return f;
}

const std::vector<TSettingField>& VideoFields()
{
    static const std::vector<TSettingField> f = {&S::BRIGHTNESS, &S::CONTRAST, &S::SATURATION,
                                                 &S::HUE, &S::ASPECT, &S::ASPECTINDEX};
    return f;
}

const std::vector<TSettingField>& AudioFields()
{
    static const std::vector<TSettingField> f = {
        &S::AUDIOEQUSE, &S::AUDIOEQ31, &S::AUDIOEQ62, &S::AUDIOEQ125, &S::AUDIOEQ250,
        &S::AUDIOEQ500, &S::AUDIOEQ1K, &S::AUDIOEQ2K, &S::AUDIOEQ4K, &S::AUDIOEQ8K, &S::AUDIOEQ16K};
    return f;
}

// Each entry points to a bool, int or string member. The generic lambda is instantiated for each
// type, so `.*` reaches both records at the right type. A difference sets `changed`, but copying
// goes on, so every field is copied. Without detectChanges the result is always false. Example:
// `to` has SUBFONTSIZE 20 and `from` has 24, so the call returns true and `to` gets 24.
bool CopyFields(const std::vector<TSettingField>& fields, const TPlayerSettings& from,
                TPlayerSettings& to, bool detectChanges)
{
    bool changed = false;
    for (const TSettingField& field : fields) {
        std::visit([&](auto member) {
            if (detectChanges && !(to.*member == from.*member))
                changed = true;
            to.*member = from.*member;
        }, field);
    }
    return changed;
}

// Always-on-top wins outright. Playing-on-top counts only while a file is playing or paused, so
// (false, true) with nothing open gives false.
bool WantsTopmost(bool alwaysTop, bool playingTop)
{
    if (alwaysTop)
        return true;
    return playingTop && Playing();
}

// Only the nineteen style fields are compared. The message fields are copied without a check, so
// changing only message settings never restarts the player. A style file that cannot be written is
// reported on stderr, yet the restart still happens and the result is still true.
bool ApplySubtitleSettings(const TPlayerSettings& page)
{
    const bool changed = CopyFields(SubtitleFields(), page, PlayerInfo, true);
    CopyFields(MessageFields(), page, PlayerInfo);
    if (!changed)
        return false;
    if (!WriteSubtitleStyle())
        std::fprintf(stderr, "Unable to write %s\n", SubtitleStylePath().c_str());
    // The player reads the style only at its start.
    RestartAtPosition();
    return true;
}

void ApplyConfig(const TConfigValues& values, ConfigApplyUi& ui)
{
    const TPlayerSettings& page = values.Settings;

    // 1. General, the window stacking, the subtitle visibility.
    CopyFields(GeneralFields(), page, PlayerInfo);
    // Decided from the values just stored, so the new general settings set the stacking.
    if (WantsTopmost(PlayerInfo.GENERALALWAYSTOP, PlayerInfo.GENERALPLAYINGTOP))
        Ui().SetTopmost();
    else
        Ui().SetNotTopmost();
    // With nothing playing or paused, the player is sent nothing. The stored GENERALSUBSHOW is
    // still updated.
    if (Playing())
        SendKeepingPause({PropertyCommand("sub_visibility", PlayerInfo.GENERALSUBSHOW ? 1 : 0)});

    // 2. Play, with the playlist's switch images between the two halves.
    CopyFields(PlayOptionFields(), page, PlayerInfo);
    // Placed after the options and before the sizes, so the redraw sees the new PLAYLOOP and
    // PLAYRANDOM.
    ui.RedrawSwitchImages();
    CopyFields(PlaySizeFields(), page, PlayerInfo);

    // 3. Subtitle and message.
    ApplySubtitleSettings(page);

    // 4 and 5. Video and audio take effect at the player's next start.
    CopyFields(VideoFields(), page, PlayerInfo);
    CopyFields(AudioFields(), page, PlayerInfo);

    // 6. Associations, one notification for the batch.
    for (const TAssociationRow& row : values.Associations)
        SetAssociation(row.first, row.second, ProgramName);
    // Sent once after the whole batch, even when there are no rows.
    NotifyAssociationsChanged();

    // 7. The settings file.
    SaveConfig();
}
