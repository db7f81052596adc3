/*
 * Creates a uniquely named folder under the system temporary directory with mkdtemp and deletes it
 * with all its contents on destruction, ignoring errors. file() joins a name onto the folder path.
 * WriteTextFile truncates the file and writes the bytes as given; ReadTextFile returns the whole
 * file, or an empty string when the file cannot be opened.
 */
#pragma once
// A private folder under /tmp, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovan-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, and pattern becomes path_ only once that has
        // succeeded.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteTextFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
