#pragma once
#include <string>
#include <vector>

// One element of the player's command line: options written as they are,
// optionally followed by a value that is quoted in the text when it holds a
// blank and passed unquoted as one argument.
struct CommandElement {
    std::string options;
    std::string value;
    bool hasValue = false;
    // Shown in the text only: the Linux player rejects it, the launch applies
    // it another way.
    bool textOnly = false;
};

// The elements for a source, in order, from PlayerInfo and the engine globals.
std::vector<CommandElement> ComposeCommandLine(const std::string& source);

// The command line as one text, elements separated by one blank.
std::string CommandLineText(const std::vector<CommandElement>& elements);
// The same elements as an argument vector (argv[0] is the program).
std::vector<std::string> CommandLineArgv(const std::vector<CommandElement>& elements);

// True for an address with a scheme: a letter, then letters, digits, "+",
// "-" or ".", then "://" ("http://...", "dvd://").
bool HasAddressScheme(const std::string& source);

// A file or address as the player's last argument: an address with a scheme
// ("http://...") stays as it is, a path is made absolute against the current
// folder (the player runs in TextPath, and no path may start with "-").
std::string SourceArgument(const std::string& source);

// The nice value for "PLAYPRIORITY"; false for values that add no priority.
bool PriorityNiceValue(int priority, int& nice);

// The display aspect "-aspect" forces for an "ASPECTINDEX" value; 0 for the
// source's own (index 0 and values out of range).
double ForcedAspect(int aspectIndex);
