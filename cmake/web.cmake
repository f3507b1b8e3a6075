# The browser build (`./dev web`, configured with emcmake and cmake/web_project.cmake):
#   bin/survexa.js   the program for Node: headless and script runs over the real file system
#   site/            the page: index.html, the module (survexa.js, .wasm, .data), the manifest,
#                    the icons and the service worker
# Sections: the Node program, the page, its files.

set(SURVEXA_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)
set(SURVEXA_SITE ${CMAKE_BINARY_DIR}/site)
# SDL built outside emscripten's ports lacks two helpers of its JavaScript side; they are named in
# a response file, as their names start with a $ that no shell leaves alone.
set(SURVEXA_WEB_SDL_HELPERS @${SURVEXA_WEB_SOURCE}/sdl_helpers.rsp)

# ---- the Node program ----
# The same program as on the desktop; Node runs it with the host's files, environment and exit code.
target_link_options(survexa PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  ${SURVEXA_WEB_SDL_HELPERS}
  "SHELL:--pre-js ${SURVEXA_WEB_SOURCE}/node_environment.js")
set_property(TARGET survexa APPEND PROPERTY LINK_DEPENDS ${SURVEXA_WEB_SOURCE}/node_environment.js)
# Node 20's own fetch would be taken for the browser's and fail on the module's file path.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/survexa-node CONTENT
"#!/bin/sh
exec node --no-experimental-fetch \"$(dirname \"$0\")/survexa.js\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---- the page ----
# The same program again, for the browser: the learner's run goes frame by frame through the
# page (requestAnimationFrame); the pictures and the fonts are packed into survexa.data, under
# fixed folders (/pictures, /fonts) that name no folder of the machine that built them.
set(SURVEXA_FONT_FOLDER /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
# The page's fonts hold only the characters the glyph atlas packs: a fifth of the download.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(SURVEXA_WEB_FONTS "")
foreach(face Regular Bold)
  set(font ${CMAKE_BINARY_DIR}/fonts/Roboto-${face}.ttf)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND python3 ${SURVEXA_WEB_SOURCE}/subset_font.py ${PYFTSUBSET} ${CMAKE_SOURCE_DIR}/src/platform/font.cpp
            ${SURVEXA_FONT_FOLDER}/Roboto-${face}.ttf ${font}
    DEPENDS ${SURVEXA_WEB_SOURCE}/subset_font.py ${CMAKE_SOURCE_DIR}/src/platform/font.cpp VERBATIM)
  list(APPEND SURVEXA_WEB_FONTS ${font})
endforeach()
add_custom_target(survexa_web_fonts DEPENDS ${SURVEXA_WEB_FONTS})
add_executable(survexa_page ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(survexa_page PRIVATE survexa_app)
set_target_properties(survexa_page PROPERTIES OUTPUT_NAME survexa RUNTIME_OUTPUT_DIRECTORY ${SURVEXA_SITE})
add_dependencies(survexa_page survexa_pictures survexa_web_fonts)
target_link_options(survexa_page PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -lidbfs.js "SHELL:-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
  ${SURVEXA_WEB_SDL_HELPERS}
  "SHELL:--pre-js ${SURVEXA_WEB_SOURCE}/module.js"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets/pictures@/pictures"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
set_property(TARGET survexa_page APPEND PROPERTY LINK_DEPENDS ${SURVEXA_WEB_SOURCE}/module.js ${SURVEXA_PNG_PICTURES}
                                                       ${SURVEXA_WEB_FONTS})

# ---- the page's files ----
# The icons come from the app's own picture; the service worker's cache name carries a hash of
# every file it caches, so that a new build replaces the old files.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(SURVEXA_SITE_FILES "")
foreach(file index.html page.js manifest.webmanifest)
  add_custom_command(OUTPUT ${SURVEXA_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${SURVEXA_WEB_SOURCE}/${file} ${SURVEXA_SITE}/${file}
    DEPENDS ${SURVEXA_WEB_SOURCE}/${file} VERBATIM)
  list(APPEND SURVEXA_SITE_FILES ${SURVEXA_SITE}/${file})
endforeach()
foreach(size 192 512)
  add_custom_command(OUTPUT ${SURVEXA_SITE}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SURVEXA_SITE}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${SURVEXA_SITE}/icon-${size}.png ${SURVEXA_WEB_SOURCE}/icon.svg
    DEPENDS ${SURVEXA_WEB_SOURCE}/icon.svg VERBATIM)
  list(APPEND SURVEXA_SITE_FILES ${SURVEXA_SITE}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${SURVEXA_SITE}/sw.js
  COMMAND python3 ${SURVEXA_WEB_SOURCE}/stamp_worker.py ${SURVEXA_WEB_SOURCE}/sw.js ${SURVEXA_SITE}
  DEPENDS ${SURVEXA_WEB_SOURCE}/sw.js ${SURVEXA_WEB_SOURCE}/stamp_worker.py survexa_page ${SURVEXA_SITE_FILES}
  VERBATIM)
add_custom_target(survexa_site ALL DEPENDS ${SURVEXA_SITE}/sw.js)
