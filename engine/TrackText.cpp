/*
 * Builds the captions naming audio and subtitle tracks. TrackCaption formats one entry, and the
 * two lookups find the current track in its list by id and pass along its one-based position
 * there.
 */
#include "TrackText.h"

std::string TrackCaption(const TTrackInfo& track, int number)
{
    std::string text = std::to_string(number);
    // An external subtitle shows only the part after the last slash, so track 3 at "/movies/a.srt"
    // reads "3 / a.srt".
    if (track.External) {
        const size_t slash = track.Name.rfind('/');
        return text + " / " + (slash == std::string::npos ? track.Name : track.Name.substr(slash + 1));
    }
    for (const std::string* part : {&track.Language, &track.Name})
        if (!part->empty())
            text += " / " + *part;
    return text;
}

std::string PlayingAudioText(const TTracksInfo& tracks)
{
    for (size_t i = 0; i < tracks.Audio.size(); ++i)
        if (tracks.Audio[i].Id == tracks.AudioId)
            return TrackCaption(tracks.Audio[i], static_cast<int>(i) + 1);
    return {};
}

std::string ShownSubtitleText(const TTracksInfo& tracks)
{
    if (tracks.Subtitles.empty())
        return {};
    if (tracks.Subtitle.Id < 0)
        return "없음";
    for (size_t i = 0; i < tracks.Subtitles.size(); ++i) {
        const TTrackInfo& t = tracks.Subtitles[i];
        // Both the id and the external flag must match, so an embedded and an external subtitle
        // that share an id are kept apart.
        if (t.Id == tracks.Subtitle.Id && t.External == tracks.Subtitle.External)
            return TrackCaption(t, static_cast<int>(i) + 1);
    }
    return {};
}
