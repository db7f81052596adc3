engine/tovan_records_autogen/timestamp: \
  /work/main/engine/CMakeLists.txt \
  /work/main/engine/EngineUi.cpp \
  /work/main/engine/EngineUi.h \
  /work/main/engine/Records.cpp \
  /work/main/engine/Records.h \
  /usr/bin/cmake
