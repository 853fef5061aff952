# The browser build (Debian's emscripten): engine, game and scene as for the desktop, the web
# backend, and SQLite compiled from the pinned amalgamation that tools/web checked.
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

function(lexifuse_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;FILES;EXCLUDE;LINK")
  set(sources ${arg_FILES})
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_LINK})
endfunction()

lexifuse_web_library(lexifuse_engine DIRS src/engine LINK lexifuse_sqlite)
lexifuse_web_library(lexifuse_game DIRS src/game LINK lexifuse_engine)
lexifuse_web_library(lexifuse_scene DIRS src/scene LINK lexifuse_game)
lexifuse_web_library(lexifuse_web_backend DIRS src/backend/web src/backend/canvas src/backend/headless
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/sdl/sponsor_videos.cpp
  LINK lexifuse_engine)
lexifuse_web_library(lexifuse_web_app DIRS src/app/web
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/game_session.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/session_setup.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/command_line.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/number_text.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/element_dump.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/message_text.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/session_device.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/app/core/session_services.cpp
  EXCLUDE src/app/web/web_main.cpp
  LINK lexifuse_scene lexifuse_web_backend)

add_executable(lexifuse ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/web_main.cpp)
target_link_libraries(lexifuse PRIVATE lexifuse_web_app)
set_target_properties(lexifuse PROPERTIES OUTPUT_NAME lexifuse SUFFIX ".js")
target_link_options(lexifuse PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createLexifuse -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576 -lidbfs.js -sFILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -sMALLOC=emmalloc -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0)
