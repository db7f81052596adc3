/*
 * Turns the engine's records into the strings of the playback information window, one per
 * TPlayInfoField, with units appended. The track lines come from the TrackText lookups.
 */
#include "PlayInfoText.h"

#include "TextUtil.h"
#include "TrackText.h"

std::string PlayInfoLengthText(const TPosInfo& pos)
{
    return pos.PositionText + " / " + pos.LengthText;
}

TPlayInfoTexts PlayInfoTexts(const TVideoInfo& video, const TAudioInfo& audio,
                             const TPosInfo& pos, const TTracksInfo& tracks)
{
    TPlayInfoTexts t;
    t[piVideoDecoder] = video.Decoder;
    t[piVideoCodec] = video.Codec;
    t[piVideoSize] = std::to_string(video.Width) + " x " + std::to_string(video.Height);
    t[piVideoAspect] = formatDouble(video.Aspect);
    t[piVideoFramerate] = formatDouble(video.Fps) + " 프레임/초";
    t[piLength] = PlayInfoLengthText(pos);
    t[piAudioDecoder] = audio.Decoder;
    t[piAudioCodec] = audio.Codec;
    t[piAudioSamplerate] = std::to_string(audio.Rate) + " 샘플/초";
    t[piAudioChannels] = std::to_string(audio.Channels) + " 채널";
    // Integer division truncates, so a bitrate of 128000 shows as "128 KBit/초" and 999 shows as "0
    // KBit/초".
    t[piAudioBitrate] = std::to_string(audio.Bitrate / 1000) + " KBit/초";
    t[piAudioTrack] = PlayingAudioText(tracks);
    t[piSubtitleTrack] = ShownSubtitleText(tracks);
    return t;
}
