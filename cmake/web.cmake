# The browser build (Debian's emscripten), included by CMakeLists.txt after the libraries every
# platform shares: the browser backend and the program. The page keeps the store in IndexedDB
# (engine/store/page_store.h), so the module holds no SQLite.

# The browser backend on top of the shared libraries (CMakeLists.txt): the page's loop, device,
# sound and calls into the page.
lexifuse_library(lexifuse_browser src/backend/web backend lexifuse_web_frame lexifuse_headless
                 lexifuse_stand_ins lexifuse_input lexifuse_backend_core
                 EXCLUDE canvas_frame.cpp page_text.cpp)
lexifuse_library(lexifuse_app_web src/app/web app lexifuse_app_session lexifuse_browser
                 EXCLUDE web_main.cpp)

add_executable(lexifuse ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/web_main.cpp)
target_link_libraries(lexifuse PRIVATE lexifuse_app_web)
set_target_properties(lexifuse PROPERTIES OUTPUT_NAME lexifuse SUFFIX ".js")
target_link_options(lexifuse PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createLexifuse -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576 -sFILESYSTEM=0
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -sMALLOC=emmalloc -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0)

# The fonts the page loads, cut like the desktop's (cmake/fonts.cmake), with their woff2 forms;
# the program that names their characters runs under node.
include(${CMAKE_CURRENT_LIST_DIR}/fonts.cmake)
add_executable(lexifuse_font_texts ${CMAKE_CURRENT_SOURCE_DIR}/src/app/font_texts/font_texts_main.cpp)
target_link_libraries(lexifuse_font_texts PRIVATE lexifuse_scene lexifuse_text lexifuse_stand_ins)
# One file: this emscripten fetches a separate .wasm with a URL that node's fetch refuses.
target_link_options(lexifuse_font_texts PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
find_program(LEXIFUSE_NODE NAMES node nodejs REQUIRED)
lexifuse_fonts(lexifuse_font_texts ${CMAKE_BINARY_DIR}/fonts WOFF2 RUNNER ${LEXIFUSE_NODE})
