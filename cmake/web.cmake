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
