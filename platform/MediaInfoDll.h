#pragma once
#include <cstddef>

// The MediaInfo library's C interface, bound at run time so that the player
// works without it.

enum MediaInfo_stream_C { MediaInfo_Stream_General = 0, MediaInfo_Stream_Video = 1 };
enum MediaInfo_info_C { MediaInfo_Info_Name = 0, MediaInfo_Info_Text = 1 };

using MediaInfoA_New_t = void* (*)();
using MediaInfoA_Open_t = size_t (*)(void*, const char*);
using MediaInfoA_Close_t = void (*)(void*);
using MediaInfoA_Delete_t = void (*)(void*);
using MediaInfoA_Get_t = const char* (*)(void*, MediaInfo_stream_C, size_t, const char*,
                                         MediaInfo_info_C, MediaInfo_info_C);

// The entry points the program calls; null until LoadMediaInfo succeeded.
extern MediaInfoA_New_t MediaInfoA_New;
extern MediaInfoA_Open_t MediaInfoA_Open;
extern MediaInfoA_Close_t MediaInfoA_Close;
extern MediaInfoA_Delete_t MediaInfoA_Delete;
extern MediaInfoA_Get_t MediaInfoA_Get;

// The 44 names looked up, in order.
constexpr size_t MediaInfoEntryCount = 44;
extern const char* const MediaInfoEntryNames[MediaInfoEntryCount];
// Every slot, in the order of the names.
extern void* MediaInfoEntries[MediaInfoEntryCount];

// The library's file name; tests point it elsewhere.
extern const char* MediaInfoLibraryName;

// Loads the library and fills the table; true when the library and all 44
// names were found. Never unloads it.
bool LoadMediaInfo();
