platform/tovan_platform_autogen/timestamp: \
  /work/main/platform/AtomicFile.cpp \
  /work/main/platform/AtomicFile.h \
  /work/main/platform/CMakeLists.txt \
  /work/main/platform/Cp949.cpp \
  /work/main/platform/Cp949.h \
  /work/main/platform/IniFile.cpp \
  /work/main/platform/IniFile.h \
  /work/main/platform/RegistryStore.cpp \
  /work/main/platform/RegistryStore.h \
  /work/main/platform/SystemInfo.cpp \
  /work/main/platform/SystemInfo.h \
  /work/main/platform/TextUtil.cpp \
  /work/main/platform/TextUtil.h \
  /usr/bin/cmake
