/*
 * Binds the MediaInfo C library at run time: LoadMediaInfo opens it with dlopen and looks up every
 * name of MediaInfoEntryNames into the slot of the same index in MediaInfoEntries. It then copies
 * five slots into the typed entry points through bind, which finds a slot by its name. The table
 * and the pointers are shared globals that each call resets first, so a failed load leaves them
 * all null.
 */
#include "MediaInfoDll.h"

#include <dlfcn.h>
#include <string_view>

const char* MediaInfoLibraryName = "libmediainfo.so.0";

const char* const MediaInfoEntryNames[MediaInfoEntryCount] = {
    "MediaInfoA_New", "MediaInfoA_New_Quick", "MediaInfoA_Open", "MediaInfoA_Open_Buffer",
    "MediaInfoA_Save", "MediaInfoA_Close", "MediaInfoA_Delete", "MediaInfoA_Inform",
    "MediaInfoA_GetI", "MediaInfoA_Get", "MediaInfoA_SetI", "MediaInfoA_Set",
    "MediaInfoA_Option", "MediaInfoA_State_Get", "MediaInfoA_Count_Get", "MediaInfo_Info_Version",
    "MediaInfo_New", "MediaInfo_New_Quick", "MediaInfo_Open", "MediaInfo_Save",
    "MediaInfo_Close", "MediaInfo_Delete", "MediaInfo_Inform", "MediaInfo_GetI",
    "MediaInfo_Get", "MediaInfo_SetI", "MediaInfo_Set", "MediaInfo_Option",
    "MediaInfo_State_Get", "MediaInfo_Count_Get", "MediaInfoList_New", "MediaInfoList_New_Quick",
    "MediaInfoList_Delete", "MediaInfoList_Open", "MediaInfoList_Open_Buffer", "MediaInfoList_Save",
    "MediaInfoList_Close", "MediaInfoList_Inform", "MediaInfoList_GetI", "MediaInfoList_Get",
    "MediaInfoList_SetI", "MediaInfoList_Set", "MediaInfoList_Option", "MediaInfoList_Count_Get",
};

void* MediaInfoEntries[MediaInfoEntryCount] = {};

MediaInfoA_New_t MediaInfoA_New = nullptr;
MediaInfoA_Open_t MediaInfoA_Open = nullptr;
MediaInfoA_Close_t MediaInfoA_Close = nullptr;
MediaInfoA_Delete_t MediaInfoA_Delete = nullptr;
MediaInfoA_Get_t MediaInfoA_Get = nullptr;

namespace {
// Leaves the slot untouched when the name is not in the table; LoadMediaInfo has nulled it
// beforehand.
template <typename F>
void bind(F& slot, const char* name)
{
    for (size_t i = 0; i < MediaInfoEntryCount; ++i)
        if (std::string_view(MediaInfoEntryNames[i]) == name)
            slot = reinterpret_cast<F>(MediaInfoEntries[i]);
}
} // namespace

bool LoadMediaInfo()
{
    for (auto& e : MediaInfoEntries)
        e = nullptr;
    MediaInfoA_New = nullptr;
    MediaInfoA_Open = nullptr;
    MediaInfoA_Close = nullptr;
    MediaInfoA_Delete = nullptr;
    MediaInfoA_Get = nullptr;
    // RTLD_NOW resolves the library's own dependencies at once rather than at first call; the
    // handle is never closed, so the addresses stay valid.
    void* library = ::dlopen(MediaInfoLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    bool all = true;
    for (size_t i = 0; i < MediaInfoEntryCount; ++i) {
        MediaInfoEntries[i] = ::dlsym(library, MediaInfoEntryNames[i]);
        // A missing name leaves its slot null but the others are still looked up and bound; the
        // result is then false.
        all = all && MediaInfoEntries[i] != nullptr;
    }
    bind(MediaInfoA_New, "MediaInfoA_New");
    bind(MediaInfoA_Open, "MediaInfoA_Open");
    bind(MediaInfoA_Close, "MediaInfoA_Close");
    bind(MediaInfoA_Delete, "MediaInfoA_Delete");
    bind(MediaInfoA_Get, "MediaInfoA_Get");
    return all;
}
