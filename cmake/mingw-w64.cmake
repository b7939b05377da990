# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant,
# whose libstdc++ has std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORLEN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORLEN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORLEN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VORLEN_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot (zlib for the tests) and from the
# folders given in CMAKE_PREFIX_PATH (wxWidgets and GoogleTest built for Windows); programs
# that run during the build are the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${VORLEN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that need no DLL beside them but the system's (the picture module that mdl2dff
# loads is linked the same way, pictures/CMakeLists.txt): MinGW's zlib too is linked from its
# static library.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)

# The folder where scripts/windows.sh installs wxWidgets and GoogleTest for Windows.
if(VORLEN_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VORLEN_WINDOWS_DEPS})
endif()

# Tests (and CTest's listing of them) run under Wine when it is there.
find_program(VORLEN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VORLEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLEN_WINE})
endif()
