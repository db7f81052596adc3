/* Read from the executable file by the version reader; keep it referenced. */
__attribute__((used, section(".tovan_version")))
const char tovan_file_version_stamp[] = "TOVAN_FILE_VERSION=1.0.0.1";
