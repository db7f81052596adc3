/* A stand-in for libmediainfo: every entry point of the real library (one
   can be left out), and a nominal bit rate taken from FAKE_MI_BITRATE. */
#include <stddef.h>
#include <stdlib.h>

/* Its address is the one handle MediaInfoA_New hands out, and no function here reads through a
   handle. */
static int handleObject;
static const char* lastFile;

void* MediaInfoA_New(void) { return &handleObject; }
/* Opening returns 1 for every file name, whether the file exists or not. */
size_t MediaInfoA_Open(void* h, const char* file) { (void)h; lastFile = file; return 1; }
void MediaInfoA_Close(void* h) { (void)h; }
void MediaInfoA_Delete(void* h) { (void)h; }
const char* MediaInfoA_Get(void* h, int kind, size_t number, const char* parameter, int info, int search)
{
    (void)h; (void)number; (void)parameter; (void)info; (void)search;
    /* Only stream kind 1 answers, with the same value whatever the parameter; other kinds, and an
       unset FAKE_MI_BITRATE, give the empty string. */
    if (kind != 1)
        return "";
    const char* v = getenv("FAKE_MI_BITRATE");
    return v ? v : "";
}

/* Each stub takes no arguments and does nothing. Defining LEAVE_ONE_OUT drops
   MediaInfoList_Count_Get, giving a library that lacks exactly one entry point. */
#define STUB(name) void name(void) {}
STUB(MediaInfoA_New_Quick) STUB(MediaInfoA_Open_Buffer) STUB(MediaInfoA_Save)
STUB(MediaInfoA_Inform) STUB(MediaInfoA_GetI) STUB(MediaInfoA_SetI) STUB(MediaInfoA_Set)
STUB(MediaInfoA_Option) STUB(MediaInfoA_State_Get) STUB(MediaInfoA_Count_Get)
STUB(MediaInfo_Info_Version) STUB(MediaInfo_New) STUB(MediaInfo_New_Quick) STUB(MediaInfo_Open)
STUB(MediaInfo_Save) STUB(MediaInfo_Close) STUB(MediaInfo_Delete) STUB(MediaInfo_Inform)
STUB(MediaInfo_GetI) STUB(MediaInfo_Get) STUB(MediaInfo_SetI) STUB(MediaInfo_Set)
STUB(MediaInfo_Option) STUB(MediaInfo_State_Get) STUB(MediaInfo_Count_Get)
STUB(MediaInfoList_New) STUB(MediaInfoList_New_Quick) STUB(MediaInfoList_Delete)
STUB(MediaInfoList_Open) STUB(MediaInfoList_Open_Buffer) STUB(MediaInfoList_Save)
STUB(MediaInfoList_Close) STUB(MediaInfoList_Inform) STUB(MediaInfoList_GetI)
STUB(MediaInfoList_Get) STUB(MediaInfoList_SetI) STUB(MediaInfoList_Set) STUB(MediaInfoList_Option)
#ifndef LEAVE_ONE_OUT
STUB(MediaInfoList_Count_Get)
#endif
