# Toolchain file for 64-bit Windows with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64). Programs the build makes run under Wine (wine64):
# CTest starts them through CMAKE_CROSSCOMPILING_EMULATOR, in a Wine prefix
# of the build's own so that no user's ~/.wine is touched.
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
#         -DRHYMELL_HOST_BUILD=<a Linux build of the same sources>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RHYMELL_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model gives std::thread and std::mutex; the Win32 model of
# g++ 12 has neither.
set(CMAKE_CXX_COMPILER ${RHYMELL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RHYMELL_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${RHYMELL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C and C++ run-time libraries: the .exe needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian installs the 64-bit loader in Wine's library folder; the plain
# `wine` launcher fails without the 32-bit half.
find_program(RHYMELL_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(RHYMELL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
# Wine's menu builder mirrors every shortcut and file type a Windows program
# installs into the user's own desktop (~/.local/share, ~/.config/menus);
# the tests install the MSI, whose shortcut must stay inside the prefix.
set(RHYMELL_WINE_ENVIRONMENT env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe=d)
if(RHYMELL_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RHYMELL_WINE_ENVIRONMENT} ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${RHYMELL_WINE64})
endif()
