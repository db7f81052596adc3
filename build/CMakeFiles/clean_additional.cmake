# Additional clean files
cmake_minimum_required(VERSION 3.16)

if("${CONFIG}" STREQUAL "" OR "${CONFIG}" STREQUAL "RelWithDebInfo")
  file(REMOVE_RECURSE
  "CMakeFiles/tovan_version_stamp_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/tovan_version_stamp_autogen.dir/ParseCache.txt"
  "engine/CMakeFiles/tovan_records_autogen.dir/AutogenUsed.txt"
  "engine/CMakeFiles/tovan_records_autogen.dir/ParseCache.txt"
  "engine/tovan_records_autogen"
  "platform/CMakeFiles/tovan_platform_autogen.dir/AutogenUsed.txt"
  "platform/CMakeFiles/tovan_platform_autogen.dir/ParseCache.txt"
  "platform/tovan_platform_autogen"
  "settings/CMakeFiles/tovan_settings_autogen.dir/AutogenUsed.txt"
  "settings/CMakeFiles/tovan_settings_autogen.dir/ParseCache.txt"
  "settings/tovan_settings_autogen"
  "tovan_version_stamp_autogen"
  )
endif()
