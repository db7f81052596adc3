#pragma once
#include "EngineTestSupport.h"

#include "ConfigIni.h"
#include "SubtitleStyle.h"

#include <algorithm>
#include <sys/stat.h>

// A fresh data folder with a settings object, the fake player as the player
// program and a recording window stand-in.
class ConfigFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ConfigIni = std::make_unique<TConfigIni>();
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        ConfigIni.reset();
    }

    // Plays a file on the fake player and waits for its video output.
    void Play()
    {
        OpenMedia(MediaFile());
        ASSERT_TRUE(WaitFor([] { return PlayerState == psPlaying; })) << "state " << int(PlayerState);
        // The engine asks for the picture values at the start; let the
        // answers arrive before a test sets its own.
        ASSERT_TRUE(WaitForCommand("get_property hue"));
        Pump(100);
        startCommands = Commands().size();
    }

    // The commands sent after Play() had settled.
    std::vector<std::string> CommandsSincePlay() const
    {
        const auto all = Commands();
        return std::vector<std::string>(all.begin() + std::min(startCommands, all.size()), all.end());
    }
    size_t startCommands = 0;

    static bool Exists(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
};
