#pragma once
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Raised when a value cannot be written; the text is "Unable to write to <file>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& fileName);
};

// A settings file with the semantics of the Windows private-profile functions:
// section and key names compare without regard to ASCII case, the first match
// wins, lines the program does not know (comments, garbage, unknown sections
// and keys) survive a write unchanged, and a missing section or key is created.
// Reads go to the file each time (no cache); a snapshot answers many reads
// from one reading. Every write replaces the file atomically; between
// beginUpdate and commitUpdate writes collect in memory and reach the file in
// one replacement.
class IniFile {
public:
    // The values of the file as it was when taken, by the same rules.
    class Snapshot {
    public:
        std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
        bool keyExists(std::string_view section, std::string_view key) const;

    private:
        friend class IniFile;
        const std::string* find(std::string_view section, std::string_view key) const;
        // Lower-case "section" + '\0' + "key" to the first value.
        std::unordered_map<std::string, std::string> values_;
    };

    explicit IniFile(std::string path);

    const std::string& fileName() const { return path_; }

    Snapshot snapshot() const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    bool keyExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> sectionNames() const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);

    void beginUpdate();
    void commitUpdate();   // throws IniWriteError; the file keeps its old content then
    void abandonUpdate();

private:
    struct Line {
        std::string text;  // without the line end
        std::string end;   // "\r\n", "\n", "\r" or "" for the last line
    };
    std::vector<Line> load() const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    void store(const std::vector<Line>& lines) const;
    static void setValue(std::vector<Line>& lines, std::string_view section, std::string_view key,
                         std::string_view value);

    std::string path_;
    bool batching_ = false;
    std::vector<Line> pending_;
};
