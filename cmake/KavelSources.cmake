# Library layout. Sources are picked up by folder, so adding a file needs no edit here.
#   KavelPlatform : src/platform            (Linux replacements of the Windows interfaces)
#   KavelAppBase  : src/app/base            (application-core services the engine also needs)
#   EngineLib     : src/EngineLib           (engine subsystems 2, 6, 7; reaches the game only through callbacks)
#   KavelTransport: the network core of src/Network (TCP link, cipher, bodies, ids, locks, registry and
#                   dispatch); it reaches the game only through Network/TransportCallbacks.h
#   KavelModel    : the game's model (the model folders, the message handlers of src/Network, the
#                   application's plain state of src/app/state); it reaches the windows only through
#                   utility/ScreenPort.h and links without them (tests/model)
#   KavelGame     : the screens (Interface, Interface3, Frame, Sheet3) and the application; less the
#                   programs' entry files
set(KAVEL_SRC ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE KAVEL_PLATFORM_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/platform/*.cpp)
file(GLOB_RECURSE KAVEL_APPBASE_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/app/base/*.cpp)
file(GLOB_RECURSE KAVEL_ENGINE_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/EngineLib/*.cpp)
file(GLOB_RECURSE KAVEL_ALL_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/*.cpp)

set(KAVEL_GAME_SOURCES ${KAVEL_ALL_SOURCES})
list(FILTER KAVEL_GAME_SOURCES EXCLUDE REGEX "/src/(platform|app/base|EngineLib|Launcher|setup)/")
list(FILTER KAVEL_GAME_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
# The transport's files, by name: the rest of src/Network is the game's message handlers
# (scripts/check-layers.sh reads this list).
set(KAVEL_TRANSPORT_NAMES qvTCP IpLayer PayloadCipher ProtocolData MessageBody NuvorID Disposer NetLocker)
set(KAVEL_TRANSPORT_SOURCES)
foreach(name ${KAVEL_TRANSPORT_NAMES})
  list(APPEND KAVEL_TRANSPORT_SOURCES ${KAVEL_SRC}/Network/${name}.cpp)
endforeach()
list(REMOVE_ITEM KAVEL_GAME_SOURCES ${KAVEL_TRANSPORT_SOURCES})
# Installs the transport's callbacks before main: compiled into every program built on the game.
list(REMOVE_ITEM KAVEL_GAME_SOURCES ${KAVEL_SRC}/app/GameSeams.cpp)
# The model: its folders, the message handlers of src/Network (less the transport) and the
# application's plain state the model reads (app/state: the content switches, the login's steps and
# record, the server time, the frame clock and the main loop's and screen's globals, the script value
# tables, the map pieces' settings, the item and developer logs, the developer trace). A folder here
# is never one of the screens' (scripts/check-layers.sh reads this list).
set(KAVEL_MODEL_FOLDERS Actor Camera EntityManager EntityObject Skill item quest rules action effectengine Etc
  PathFind Text utility tables Network Guild MiniGame app/state)
set(KAVEL_MODEL_SOURCES)
foreach(folder ${KAVEL_MODEL_FOLDERS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${KAVEL_SRC}/${folder}/*.cpp)
  list(APPEND KAVEL_MODEL_SOURCES ${found})
endforeach()
list(REMOVE_ITEM KAVEL_MODEL_SOURCES ${KAVEL_TRANSPORT_SOURCES})
# Both libraries keep the batches the game's sources had as one library (kavel_unity).
set(KAVEL_GAME_AND_MODEL_SOURCES ${KAVEL_GAME_SOURCES})
list(REMOVE_ITEM KAVEL_GAME_SOURCES ${KAVEL_MODEL_SOURCES})

# KAVEL_COLD_UNOPTIMISED (CI): the folders whose code runs per click, per message or per opened window
# rather than per frame are compiled unoptimised, in about half the processor time of -O1, at no cost
# to the tests, whose time is the software GL driver's and the engine's. Each library's share of them
# is an object library of its own (a header precompiled optimised is refused by an unoptimised source),
# whose objects go into the library's archive; its batches are the library's own. Network: the game's
# message handlers (the transport is a library of its own and stays optimised).
set(KAVEL_COLD_FOLDERS Interface3 Frame Sheet3 devtools item Skill quest rules Text action Network Guild MiniGame)
# In CI's fuzzing build (KAVEL_FUZZ_REUSE) the cold files the fuzz targets feed are compiled so too, with
# both sanitizers and the coverage instrumentation, and the entities', the world's and the navigation
# streams' files with them: the targets read one small input at a time, their runs are bounded in time,
# and the sanitized client road opens a few windows, gets a few hundred messages and shows a handful of
# entities. The per-frame engine, the platform's readers, the archives, the tables and the effects stay
# at -O1, where the road and the targets spend their time (every file at -O0 made the road 24 s from 5
# and the runs 8 s longer; this mix: road 4.8 s against 5.4 s, runs 39 s against 42 s, on three cores).
set(KAVEL_GAME_COLD_SOURCES "")
set(KAVEL_MODEL_COLD_SOURCES "")
if(KAVEL_COLD_UNOPTIMISED AND (NOT KAVEL_FUZZ OR KAVEL_FUZZ_REUSE))
  set(cold_folders ${KAVEL_COLD_FOLDERS})
  if(KAVEL_FUZZ)
    list(APPEND cold_folders EntityObject EntityManager PathFind)
  endif()
  list(JOIN cold_folders "|" cold)
  foreach(part GAME MODEL)
    set(KAVEL_${part}_COLD_SOURCES ${KAVEL_${part}_SOURCES})
    list(FILTER KAVEL_${part}_COLD_SOURCES INCLUDE REGEX "^${KAVEL_SRC}/(${cold})/")
    if(KAVEL_FUZZ)
      # Only the fed ones are compiled here; the library takes the others' objects from the reused build.
      set(fed_cold "")
      foreach(src ${KAVEL_${part}_COLD_SOURCES})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
        if(rel IN_LIST KAVEL_FUZZ_FED)
          list(APPEND fed_cold ${src})
        endif()
      endforeach()
      set(KAVEL_${part}_COLD_SOURCES ${fed_cold})
    endif()
    if(KAVEL_${part}_COLD_SOURCES)
      list(REMOVE_ITEM KAVEL_${part}_SOURCES ${KAVEL_${part}_COLD_SOURCES})
    endif()
  endforeach()
endif()
# kavel_unoptimised_part(library sources...): the library's cold sources, compiled unoptimised into its
# archive, with its usage requirements.
function(kavel_unoptimised_part library)
  if(ARGC LESS 2)
    return()
  endif()
  set(part ${library}Unoptimised)
  add_library(${part} OBJECT ${ARGN})
  target_compile_options(${part} PRIVATE -O0)
  kavel_precompile_shared(${part} KavelColdPch -O0)
  kavel_unity(${part} KavelGame ${KAVEL_GAME_AND_MODEL_SOURCES})
  target_link_libraries(${part} PRIVATE $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
  target_sources(${library} PRIVATE $<TARGET_OBJECTS:${part}>)
endfunction()

# The libraries compiled alike (no definitions of their own) share one precompiled header of the
# standard headers, built once instead of once a library (about 3 CPU-s each); so do the unoptimised
# parts. An object library of an empty source makes it, so that a build whose library holds only
# objects of another build (KAVEL_FUZZ_REUSE) still has it. CI's build: 9 precompiled headers, not 15
# (22 s of job time against 34).
function(kavel_precompile_shared target pch)
  if(NOT KAVEL_PCH)
    return()
  endif()
  if(NOT TARGET ${pch})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${pch}.cpp CONTENT "")
    add_library(${pch} OBJECT ${CMAKE_BINARY_DIR}/${pch}.cpp)
    target_compile_options(${pch} PRIVATE ${ARGN})
    kavel_precompile(${pch})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

add_library(KavelPlatform STATIC ${KAVEL_PLATFORM_SOURCES})
kavel_precompile(KavelPlatform)
kavel_unity(KavelPlatform)
target_include_directories(KavelPlatform PUBLIC ${KAVEL_SRC})
target_compile_definitions(KavelPlatform PRIVATE KAVEL_VERSION_TEXT="${KAVEL_VERSION_TEXT}")
target_link_libraries(KavelPlatform PUBLIC Threads::Threads ${CMAKE_DL_LIBS}
  PRIVATE PkgConfig::SDL2 OpenGL::GL)
# libcurl and FFmpeg are opened at their first use (platform/Http.cpp, platform/Video.cpp), not linked:
# with what they pull in they were about 100 of a program's 180 libraries and most of its start-up.
target_include_directories(KavelPlatform SYSTEM PRIVATE ${CURL_INCLUDE_DIRS})
# Sound output and decoding.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(KavelPlatform PRIVATE PkgConfig::OPENAL PkgConfig::SNDFILE PkgConfig::MPG123)
# Video clips: FFmpeg demuxes and decodes them (its headers only: see above).
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libavutil libswscale libswresample)
target_include_directories(KavelPlatform SYSTEM PRIVATE ${FFMPEG_INCLUDE_DIRS})
target_compile_options(KavelPlatform PRIVATE ${FFMPEG_CFLAGS_OTHER})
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
kavel_precompile_shared(KavelAppBase KavelLibPch)
kavel_unity(KavelAppBase)
target_link_libraries(KavelAppBase PUBLIC KavelPlatform ZLIB::ZLIB)

add_library(EngineLib STATIC ${KAVEL_ENGINE_SOURCES})
kavel_precompile_shared(EngineLib KavelLibPch)
kavel_unity(EngineLib)
target_link_libraries(EngineLib PUBLIC KavelAppBase KavelPlatform)

add_library(KavelTransport STATIC ${KAVEL_TRANSPORT_SOURCES})
kavel_precompile_shared(KavelTransport KavelLibPch)
kavel_unity(KavelTransport)
target_link_libraries(KavelTransport PUBLIC KavelAppBase KavelPlatform OpenSSL::Crypto)

add_library(KavelModel STATIC ${KAVEL_MODEL_SOURCES})
kavel_precompile_shared(KavelModel KavelLibPch)
kavel_unity(KavelModel KavelGame ${KAVEL_GAME_AND_MODEL_SOURCES})
target_link_libraries(KavelModel PUBLIC KavelTransport EngineLib KavelAppBase KavelPlatform OpenSSL::Crypto ZLIB::ZLIB)

add_library(KavelGame STATIC ${KAVEL_GAME_SOURCES})
kavel_precompile_shared(KavelGame KavelLibPch)
kavel_unity(KavelGame KavelGame ${KAVEL_GAME_AND_MODEL_SOURCES})
target_link_libraries(KavelGame PUBLIC KavelModel KavelTransport EngineLib KavelAppBase KavelPlatform OpenSSL::Crypto ZLIB::ZLIB)
# The seams every program built on the game takes in (their start-up installs the transport's callbacks
# before main, so they must be linked as an object, not pulled from an archive): compiled once, where
# each program compiled its own copy of a source that reads half the game's headers.
if(KAVEL_FUZZ AND KAVEL_FUZZ_REUSE)
  # No fuzz target feeds them: the reused build's object (9 CPU-s with its header, instrumented).
  target_sources(KavelGame INTERFACE ${KAVEL_FUZZ_REUSE}/CMakeFiles/KavelGameSeams.dir/src/app/GameSeams.cpp.o)
else()
  add_library(KavelGameSeams OBJECT ${KAVEL_SRC}/app/GameSeams.cpp)
  kavel_precompile_shared(KavelGameSeams KavelLibPch)
  target_link_libraries(KavelGameSeams PRIVATE KavelModel)
  target_sources(KavelGame INTERFACE $<TARGET_OBJECTS:KavelGameSeams>)
endif()
# TinyXML: the character information of the creation screens, the model's XML texts (utility/XmlText)
# and the launcher's settings.
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
target_link_libraries(KavelModel PRIVATE PkgConfig::TINYXML)
target_link_libraries(KavelGame PRIVATE PkgConfig::TINYXML)
kavel_unoptimised_part(KavelModel ${KAVEL_MODEL_COLD_SOURCES})
kavel_unoptimised_part(KavelGame ${KAVEL_GAME_COLD_SOURCES})
# The unoptimised parts' header also holds the model's headers that nearly all their batches include
# (the player entity, the item managers, the text tables, the screen port): unoptimised, a batch spends
# most of its time parsing them (CI's build: 990 -> 943 CPU-s in all; twelve batches alone 48 -> 39).
# Model headers only, as the model's part shares it.
if(TARGET KavelColdPch)
  target_link_libraries(KavelColdPch PRIVATE KavelPlatform)
  kavel_precompile_ours(KavelColdPch EntityObject/PlayerEntity.h EntityManager/EntityManager.h
    EntityManager/EntityAppearRecord.h app/state/ContentsManager.h utility/ScreenPort.h utility/ScreenIds.h
    Network/ProtocolData.h Network/IpLayer.h Network/Disposer.h tables/TextMgr.h tables/LockedIndexMap.h
    item/NuvorItemManager.h item/InventorySlotManager.h item/NuvorItemSlotManager.h
    item/PlayerItemSlotBaseManager.h item/ItemScript.h Text/FontClass.h platform/gfx/Font.h
    EngineLib/Src/render/NuvorSoundSystem.h)
endif()

# Launcher and patcher (subsystem 28). KavelLauncher holds its code for the tests; the shared library
# Patchgate is that code plus its one export (src/Launcher/PatchgateExport.cpp), for a loader program.
file(GLOB_RECURSE KAVEL_LAUNCHER_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/Launcher/*.cpp)
list(FILTER KAVEL_LAUNCHER_SOURCES EXCLUDE REGEX "/src/Launcher/PatchgateExport\\.cpp$")
if(KAVEL_LAUNCHER_SOURCES)
  add_library(KavelLauncher STATIC ${KAVEL_LAUNCHER_SOURCES})
  kavel_precompile(KavelLauncher)
  kavel_unity(KavelLauncher)
  target_link_libraries(KavelLauncher PUBLIC KavelAppBase KavelPlatform PkgConfig::TINYXML ZLIB::ZLIB
    PRIVATE PkgConfig::SDL2)
  if(KAVEL_FUZZ)
    # The fuzz build makes only what a fuzz target links.
    set_target_properties(KavelLauncher PROPERTIES EXCLUDE_FROM_ALL ON)
  elseif(EXISTS ${KAVEL_SRC}/Launcher/PatchgateExport.cpp)
    add_library(Patchgate SHARED ${KAVEL_SRC}/Launcher/PatchgateExport.cpp)
    # Only the export leaves the library, and its own calls stay inside it.
    set_target_properties(Patchgate PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(Patchgate PRIVATE -Wl,-Bsymbolic -Wl,--exclude-libs,ALL)
    target_link_libraries(Patchgate PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,KavelLauncher>")
  endif()
endif()

# Setup tools (subsystem 29): KavelSetup holds their shared code; each program has its own entry file.
file(GLOB_RECURSE KAVEL_SETUP_SOURCES CONFIGURE_DEPENDS ${KAVEL_SRC}/setup/*.cpp)
list(FILTER KAVEL_SETUP_SOURCES EXCLUDE REGEX "/src/setup/(PostsetupMain|UninstallerMain)\\.cpp$")
if(KAVEL_SETUP_SOURCES AND NOT KAVEL_FUZZ)
  add_library(KavelSetup STATIC ${KAVEL_SETUP_SOURCES})
  kavel_unity(KavelSetup)
  target_link_libraries(KavelSetup PUBLIC KavelPlatform)
  if(EXISTS ${KAVEL_SRC}/setup/PostsetupMain.cpp)
    add_executable(Postsetup ${KAVEL_SRC}/setup/PostsetupMain.cpp)
    target_link_libraries(Postsetup PRIVATE KavelSetup)
  endif()
  if(EXISTS ${KAVEL_SRC}/setup/UninstallerMain.cpp)
    add_executable(KavelUninstaller ${KAVEL_SRC}/setup/UninstallerMain.cpp)
    target_link_libraries(KavelUninstaller PRIVATE KavelSetup)
  endif()
endif()
