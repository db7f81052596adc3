# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("settings")
subdirs("engine")
subdirs("mediainfo")
subdirs("common")
subdirs("playlist")
subdirs("controls")
subdirs("update")
subdirs("reporter")
subdirs("shell")
subdirs("tests")
subdirs("bench")
