#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The registry of the Windows program, kept as one readable text file per root
// under the user's configuration folder (TOVAN_REGISTRY_DIR moves it, for
// tests and installers). Key and value names compare without regard to ASCII
// case; values keep the order in which they were first written; "\" and "/"
// both separate key names. Every change replaces the file atomically under an
// advisory lock, so the player and Pindle can share it.
enum class RegRoot { CurrentUser, LocalMachine, ClassesRoot };

using RegValues = std::vector<std::pair<std::string, std::string>>;

class Registry {
public:
    explicit Registry(RegRoot root);

    bool keyExists(std::string_view key) const;
    bool createKey(std::string_view key);
    // nullopt when the key or the value is missing; the default value is "".
    std::optional<std::string> readString(std::string_view key, std::string_view name) const;
    bool writeString(std::string_view key, std::string_view name, std::string_view value);
    // The values in one change of the store (the key is made when missing);
    // the file is left alone when every value already holds what is given.
    bool writeStrings(std::string_view key, const RegValues& values);
    bool deleteValue(std::string_view key, std::string_view name);
    RegValues values(std::string_view key) const;

    std::string fileName() const;

    // A key whose values come from elsewhere (the font list from fontconfig);
    // it is read-only and never stored.
    using Provider = std::function<RegValues()>;
    static void setVirtualKey(RegRoot root, std::string key, Provider provider);

private:
    RegRoot root_;
};

// The folder holding the store's files.
std::string registryDirectory();

// Removes the temporaries of changes whose writer was killed (see
// removeStaleTemporaries), for every root.
void removeStaleRegistryTemporaries();
