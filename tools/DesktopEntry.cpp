// Writes the desktop entry from its template, with the MIME type of every
// extension the player opens, so the entry and the association table never
// disagree. Usage: tovan_desktop_entry <template> <output>
#include "Associations.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <template> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::string types;
    for (const std::string& type : AllMimeTypes())
        types += type + ";";
    const std::string marker = "@MIME_TYPES@";
    const size_t at = text.find(marker);
    if (!in || at == std::string::npos) {
        std::cerr << argv[1] << ": no " << marker << "\n";
        return 1;
    }
    text.replace(at, marker.size(), types);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
