# The page's program: puckbreak.js, puckbreak.wasm and puckbreak.data (the fonts, at the
# paths the desktop reads them from), loaded by web/index.html.
set(PUCKBREAK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "DejaVu fonts (fonts-dejavu-core)")
set(PUCKBREAK_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python with fontTools (python3-fonttools)")

# The fonts cut to the characters the game's sources can draw (web/cut-fonts.py): a new text
# in any source recuts them.
set(web_fonts DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(web_font_dir ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/*.h)
list(TRANSFORM web_fonts PREPEND ${PUCKBREAK_FONT_DIR}/ OUTPUT_VARIABLE web_font_sources)
list(TRANSFORM web_fonts PREPEND ${web_font_dir}/ OUTPUT_VARIABLE web_font_cuts)
add_custom_command(
  OUTPUT ${web_font_cuts}
  COMMAND ${PUCKBREAK_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/web/cut-fonts.py cut --out ${web_font_dir} ${web_font_sources}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/cut-fonts.py ${web_font_sources} ${web_text_sources}
  COMMENT "Cutting the page's fonts to the game's characters"
  VERBATIM)
add_custom_target(web_fonts DEPENDS ${web_font_cuts})
option(PUCKBREAK_WEB_EMULATE_CASTS "Link with emulated function-pointer casts instead of the cairo patch" OFF)

add_executable(puckbreak ${CMAKE_SOURCE_DIR}/app/web/BrowserMain.cpp)
target_compile_options(puckbreak PRIVATE ${PUCKBREAK_WARNINGS})
target_link_libraries(puckbreak PRIVATE app)
set_target_properties(puckbreak PROPERTIES SUFFIX ".js")
target_link_options(puckbreak PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/loader.js")
foreach(font ${web_font_cuts})
  get_filename_component(name ${font} NAME)
  target_link_options(puckbreak PRIVATE "SHELL:--preload-file ${font}@${PUCKBREAK_FONT_DIR}/${name}")
endforeach()
add_dependencies(puckbreak web_fonts)
if(PUCKBREAK_WEB_EMULATE_CASTS)
  target_link_options(puckbreak PRIVATE -sEMULATE_FUNCTION_POINTER_CASTS=1)
endif()
set_property(TARGET puckbreak APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/loader.js ${web_font_cuts})
option(PUCKBREAK_WEB_PROFILING "Keep function names in the page's program (for profiles and stacks)" OFF)
if(PUCKBREAK_WEB_PROFILING)
  target_link_options(puckbreak PRIVATE --profiling-funcs -sASSERTIONS=1)
endif()
