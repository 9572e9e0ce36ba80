# The browser build: the game alone (no tests, tools, benchmarks or backend), compiled by
# emscripten against the libraries scripts/web-deps.sh built from Debian's sources. Where the
# desktop's engine uses what a page cannot have, src/platform/web and src/app/web hold the
# browser's implementation of the same interface; src/platform/desktop is left out.
#   emcmake cmake -S . -B build-web -DZOLBAR_WEB_DEPS=<prefix>   (scripts/web.sh does this)
set(ZOLBAR_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps.sh printed")
if(NOT ZOLBAR_WEB_DEPS)
  message(FATAL_ERROR "ZOLBAR_WEB_DEPS must name the prefix scripts/web-deps.sh printed")
endif()
list(APPEND CMAKE_PREFIX_PATH ${ZOLBAR_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${ZOLBAR_WEB_DEPS})

# Exceptions are the game's error path (parsers, the last guard in main): on at compile and link.
# The coroutine types come from the library's experimental header, which clang 14 warns about.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

find_package(SDL2 REQUIRED CONFIG)
# SDL_image reads PNG with its own stb_image here, yet its package file asks for libpng when PNG
# is on: an empty stand-in answers that.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)
find_library(ZOLBAR_SQLITE sqlite3 REQUIRED)
find_library(ZOLBAR_VORBISFILE vorbisfile REQUIRED)
find_library(ZOLBAR_VORBIS vorbis REQUIRED)
find_library(ZOLBAR_OGG ogg REQUIRED)

# Static builds of the libraries under their desktop target names.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX ".*/src/platform/desktop/.*")
add_library(zolbar_platform OBJECT ${PLATFORM_SOURCES})
target_include_directories(zolbar_platform PUBLIC src)
target_include_directories(zolbar_platform SYSTEM PUBLIC ${ZOLBAR_WEB_DEPS}/include
  ${ZOLBAR_WEB_DEPS}/include-host)
target_link_libraries(zolbar_platform PUBLIC
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  box2d::box2d spdlog::spdlog fmt::fmt ${ZOLBAR_SQLITE} ${ZOLBAR_VORBISFILE} ${ZOLBAR_VORBIS} ${ZOLBAR_OGG})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/data/*.cpp src/level/*.cpp src/input/*.cpp src/world/*.cpp
  src/endless/*.cpp src/store/*.cpp src/menus/*.cpp src/online/*.cpp src/hopper/*.cpp)
add_library(zolbar_game OBJECT ${GAME_SOURCES})
target_link_libraries(zolbar_game PUBLIC zolbar_platform)

# Most sources include the engine's core and the JSON library: compiled once per target
# instead of once per source (a cold build on two cores takes two thirds of the time). The
# header of what the standard library lacks goes first, for every source.
set(ZOLBAR_WEB_PCH "${CMAKE_SOURCE_DIR}/web/std_compat.hpp" <nlohmann/json.hpp>
  "${CMAKE_SOURCE_DIR}/src/platform/engine.hpp" "${CMAKE_SOURCE_DIR}/src/platform/registry.hpp"
  "${CMAKE_SOURCE_DIR}/src/platform/log.hpp")
target_precompile_headers(zolbar_platform PRIVATE ${ZOLBAR_WEB_PCH})
target_precompile_headers(zolbar_game PRIVATE ${ZOLBAR_WEB_PCH})

# The desktop's window run, its online wiring (the embedded backend) and its prefs command
# have browser versions.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/web/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/src/app/(window_run|online|prefs_command)\\.cpp$")
add_executable(zolbar ${APP_SOURCES})
target_link_libraries(zolbar PRIVATE zolbar_platform zolbar_game)
target_precompile_headers(zolbar PRIVATE ${ZOLBAR_WEB_PCH})

# The page fetches zolbar.js, zolbar.wasm and zolbar.data (the assets, unpacked into the
# in-memory file system at /assets before main() runs); web/pre.js mounts the browser's
# storage under the user data folder first.
set(ZOLBAR_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency
  # SDL's JavaScript calls these helpers of emscripten's, which a build without its port leaves out.
  # (read from a file: their names begin with a dollar sign, which no shell would leave alone).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.sh" "--exclude-file=*.md" "--exclude-file=*.tiled-project")
target_link_options(zolbar PRIVATE ${ZOLBAR_WEB_LINK})
# The assets are packed and the page copied at link time: a changed one links again.
file(GLOB_RECURSE ZOLBAR_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB ZOLBAR_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set_target_properties(zolbar PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${ZOLBAR_ASSET_FILES};${ZOLBAR_PAGE_FILES}")

# The page around it: web/page beside the program, and the few pictures of the game's own art
# it shows while the program loads.
set(ZOLBAR_ART ${CMAKE_SOURCE_DIR}/assets/Resources)
add_custom_command(TARGET zolbar POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${ZOLBAR_PAGE_FILES} $<TARGET_FILE_DIR:zolbar>
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:zolbar>/art
  COMMAND ${CMAKE_COMMAND} -E copy ${ZOLBAR_ART}/Sprites/Background/Sky.svg
    ${ZOLBAR_ART}/Images/Gui/Menu/Loading.svg ${ZOLBAR_ART}/Sprites/Book.svg $<TARGET_FILE_DIR:zolbar>/art
  COMMAND ${CMAKE_COMMAND} -E copy ${ZOLBAR_ART}/Sprites/Book.svg $<TARGET_FILE_DIR:zolbar>/art/Icon.svg
  COMMENT "The page beside the program")
