# The game's fonts: Debian's Noto Sans CJK (fonts-noto-cjk) cut down to the characters the game
# can show, by cmake/subset_fonts.py (Debian's python3-fonttools; python3-brotli for woff2).
# The characters come from the program lexifuse_font_texts, built from the game's own texts;
# the fonts are cut again only when it, the script or the collections change.
#   lexifuse_fonts(TEXTS_TARGET OUT_DIR [WOFF2] [RUNNER command...])
# defines the target lexifuse_fonts, which writes OUT_DIR/lexifuse-{latin,sc,tc,jp}-
# {regular,bold}.otf (and .woff2 with WOFF2) and their licence, OUT_DIR/COPYING.fonts.
set(LEXIFUSE_NOTO_CJK_DIR /usr/share/fonts/opentype/noto CACHE PATH
    "The folder of NotoSansCJK-Regular.ttc and NotoSansCJK-Bold.ttc (Debian's fonts-noto-cjk)")
# Debian's Python, which has Debian's fonttools, ahead of any other python3 on the PATH.
find_program(LEXIFUSE_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LEXIFUSE_FONT_PYTHON NAMES python3)

function(lexifuse_fonts texts_target out_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WOFF2" "" "RUNNER")
  set(regular ${LEXIFUSE_NOTO_CJK_DIR}/NotoSansCJK-Regular.ttc)
  set(bold ${LEXIFUSE_NOTO_CJK_DIR}/NotoSansCJK-Bold.ttc)
  foreach(file ${regular} ${bold})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: install Debian's fonts-noto-cjk "
                          "(tools/install-deps.sh)")
    endif()
  endforeach()
  set(modules fontTools)
  set(flavour "")
  if(arg_WOFF2)
    list(APPEND modules brotli)
    set(flavour --woff2)
  endif()
  foreach(python_module ${modules})
    execute_process(COMMAND ${LEXIFUSE_FONT_PYTHON} -c "import ${python_module}"
                    RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing)
      message(FATAL_ERROR "${LEXIFUSE_FONT_PYTHON} cannot import ${python_module}: install "
                          "Debian's python3-fonttools and python3-brotli (tools/install-deps.sh)")
    endif()
  endforeach()
  set(outputs ${out_dir}/COPYING.fonts)
  foreach(name latin sc tc jp)
    foreach(weight regular bold)
      list(APPEND outputs ${out_dir}/lexifuse-${name}-${weight}.otf)
      if(arg_WOFF2)
        list(APPEND outputs ${out_dir}/lexifuse-${name}-${weight}.woff2)
      endif()
    endforeach()
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/subset_fonts.py)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${LEXIFUSE_FONT_PYTHON} ${script} ${out_dir} ${regular} ${bold} ${flavour}
            -- ${arg_RUNNER} $<TARGET_FILE:${texts_target}>
    DEPENDS ${texts_target} ${script} ${regular} ${bold}
            /usr/share/doc/fonts-noto-cjk/copyright
    COMMENT "Cutting the game's fonts to the characters it shows"
    VERBATIM)
  add_custom_target(lexifuse_fonts ALL DEPENDS ${outputs})
endfunction()
