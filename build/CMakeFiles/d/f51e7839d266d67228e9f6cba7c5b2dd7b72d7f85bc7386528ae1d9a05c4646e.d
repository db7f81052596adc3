settings/tovan_settings_autogen/timestamp: \
  /work/main/settings/CMakeLists.txt \
  /work/main/settings/ConfigIni.cpp \
  /work/main/settings/ConfigIni.h \
  /work/main/settings/ProgramPaths.cpp \
  /work/main/settings/ProgramPaths.h \
  /work/main/settings/TextFiles.cpp \
  /work/main/settings/TextFiles.h \
  /usr/bin/cmake
