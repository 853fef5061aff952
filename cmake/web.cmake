# The browser build (Debian's emscripten), included by CMakeLists.txt after the libraries every
# platform shares: SQLite compiled from the pinned amalgamation that tools/web checked, the
# browser backend and the program.
if(NOT LEXIFUSE_SQLITE_SOURCE)
  message(FATAL_ERROR "Set LEXIFUSE_SQLITE_SOURCE to the folder of the checked sqlite3.c")
endif()

add_library(lexifuse_sqlite STATIC ${LEXIFUSE_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(lexifuse_sqlite SYSTEM PUBLIC ${LEXIFUSE_SQLITE_SOURCE})
# One thread, no extensions and nothing the store does not use: a smaller module.
target_compile_definitions(lexifuse_sqlite PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0
  SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_PROGRESS_CALLBACK
  SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_COMPLETE SQLITE_OMIT_DECLTYPE SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_TRACE SQLITE_OMIT_UTF16 SQLITE_OMIT_JSON
  SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_EXPR_DEPTH=0 SQLITE_OMIT_WAL)
target_compile_options(lexifuse_sqlite PRIVATE -w)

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
  -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576 -sFILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain]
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
