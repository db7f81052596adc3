#pragma once
#include "FakeEngine.h"
#include "FakeListView.h"
#include "PlayList.h"
#include "Records.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// The whole content of a file, byte for byte.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A playlist model over a recording list control and the engine stand-in,
// with a folder of media files in a private home.
class PlayListFolderTest : public ::testing::Test {
protected:
    TempHome home;
    EngineFixtureScope scope;
    FakeListView view;
    TPlayList list{view};
    std::string dir;

    void SetUp() override
    {
        dir = home.path() + "/V";
        ::mkdir(dir.c_str(), 0755);
        PlayerInfo.GENERALNEARFILEADD = true;
    }
    std::string touch(const std::string& name, mode_t mode = 0644)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "x";
        ::chmod(path.c_str(), mode);
        return path;
    }
    void touchAll(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            touch(n);
    }
    // Display texts, checked against the paths they belong to.
    std::vector<std::string> listed() const
    {
        EXPECT_EQ(view.texts.size(), PlayListPaths.size());
        for (size_t i = 0; i < PlayListPaths.size() && i < view.texts.size(); ++i)
            EXPECT_EQ(EntryText(PlayListPaths[i]), view.texts[i]);
        return view.texts;
    }
};
