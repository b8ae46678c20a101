# Library layout. Sources are picked up by folder, so adding a file needs no edit here.
#   KavelPlatform : src/platform            (Linux replacements of the Windows interfaces)
#   KavelAppBase  : src/app/base            (application-core services the engine also needs)
#   EngineLib     : src/EngineLib           (engine subsystems 2, 6, 7; reaches the game only through callbacks)
#   KavelGame     : every other folder of src (the game code), less the programs' entry files
set(KAVEL_SRC ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE KAVEL_PLATFORM_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/platform/*.cpp)
file(GLOB_RECURSE KAVEL_APPBASE_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/app/base/*.cpp)
file(GLOB_RECURSE KAVEL_ENGINE_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/EngineLib/*.cpp)
file(GLOB_RECURSE KAVEL_ALL_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/*.cpp)

set(KAVEL_GAME_SOURCES ${KAVEL_ALL_SOURCES})
list(FILTER KAVEL_GAME_SOURCES EXCLUDE REGEX "/src/(platform|app/base|EngineLib|Launcher|setup)/")
list(FILTER KAVEL_GAME_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")

add_library(KavelPlatform STATIC ${KAVEL_PLATFORM_SOURCES})
kavel_precompile(KavelPlatform)
target_include_directories(KavelPlatform PUBLIC ${KAVEL_SRC})
target_compile_definitions(KavelPlatform PRIVATE KAVEL_VERSION_TEXT="${KAVEL_VERSION_TEXT}")
target_link_libraries(KavelPlatform PUBLIC Threads::Threads ${CMAKE_DL_LIBS}
  PRIVATE PkgConfig::SDL2 OpenGL::GL CURL::libcurl)
# Sound output and decoding.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::OPENAL PkgConfig::SNDFILE PkgConfig::MPG123)
# Fonts: fontconfig finds the faces, FreeType rasterises them.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
# Function names and source lines of crash backtraces.
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::LIBDW)
# Texture files: stb_image for the common image formats, libsquish for block-compressed levels.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# (Debian's libsquish.pc names no prefix, so the library is found directly.)
find_library(SQUISH_LIBRARY squish REQUIRED)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::STB ${SQUISH_LIBRARY})
# Screenshots are written as JPEG through libjpeg-turbo.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::JPEG)
# Navigation meshes: Recast builds tiles, Detour holds and searches them (Debian ships no .pc file).
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
target_include_directories(KavelPlatform SYSTEM PUBLIC ${RECAST_INCLUDE_DIR})
target_link_libraries(KavelPlatform PUBLIC ${RECAST_LIBRARY} ${DETOUR_LIBRARY})

add_library(KavelAppBase STATIC ${KAVEL_APPBASE_SOURCES})
kavel_precompile(KavelAppBase)
target_link_libraries(KavelAppBase PUBLIC KavelPlatform ZLIB::ZLIB)

add_library(EngineLib STATIC ${KAVEL_ENGINE_SOURCES})
kavel_precompile(EngineLib)
target_link_libraries(EngineLib PUBLIC KavelAppBase KavelPlatform)

add_library(KavelGame STATIC ${KAVEL_GAME_SOURCES})
kavel_precompile(KavelGame)
target_link_libraries(KavelGame PUBLIC EngineLib KavelAppBase KavelPlatform OpenSSL::Crypto ZLIB::ZLIB)
