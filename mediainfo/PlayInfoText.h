#pragma once
#include <array>
#include <string>

#include "Records.h"

// The values of the playback information window, in the order of its
// labels: video decoder, codec, size, aspect, frame rate, position line,
// audio decoder, codec, sample rate, channels, bit rate, the playing audio
// track and the shown subtitle.
enum TPlayInfoField {
    piVideoDecoder,
    piVideoCodec,
    piVideoSize,
    piVideoAspect,
    piVideoFramerate,
    piLength,
    piAudioDecoder,
    piAudioCodec,
    piAudioSamplerate,
    piAudioChannels,
    piAudioBitrate,
    piAudioTrack,
    piSubtitleTrack,
    piFieldCount
};
using TPlayInfoTexts = std::array<std::string, piFieldCount>;

// "position / length", the line the window refreshes while it is open.
std::string PlayInfoLengthText(const TPosInfo& pos);

// Every value as the window shows it while something plays.
TPlayInfoTexts PlayInfoTexts(const TVideoInfo& video, const TAudioInfo& audio,
                             const TPosInfo& pos, const TTracksInfo& tracks);
