#pragma once
#include <string>

class QImage;

// Turns the player's screenshot (a PNG in TextPath) into the user's capture in
// the capture folder, in the chosen format. Called by the output parser for
// each line beginning with "*** screenshot".
void HandleScreenshotLine(const std::string& line);

// The file name a screenshot line names ("*** screenshot 'shot0001.png' ***"),
// reduced to its last path component; empty when the line names no file.
std::string ScreenshotFileName(const std::string& line);

// Saves the picture file `source` into `folder` in `format` (0 PNG moved,
// 1 JPEG, 2 Targa, 3 BMP) under the file's name with the format's extension,
// or the next free "-2", "-3"... name; an existing file is never replaced.
// Creates the folder when missing. Returns the saved path, or empty on
// failure (the source is then left where it is). Format 0 moves the source;
// the others leave it.
std::string SaveCapture(const std::string& source, const std::string& folder, int format);

// True for the formats SaveCapture knows.
bool IsCaptureFormat(int format);

// An uncompressed 24-bit Targa file (type 2, rows bottom-up) of the picture.
std::string TargaBytes(const QImage& image);

// The on-screen message when a capture could not be saved.
extern const char* const CaptureFailedCaption;
