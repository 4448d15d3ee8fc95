# The page's program: puckbreak.js, puckbreak.wasm and puckbreak.data (the fonts, at the
# paths the desktop reads them from), loaded by web/index.html.
set(PUCKBREAK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "DejaVu fonts (fonts-dejavu-core)")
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
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/loader.js"
  "SHELL:--preload-file ${PUCKBREAK_FONT_DIR}/DejaVuSans.ttf@${PUCKBREAK_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${PUCKBREAK_FONT_DIR}/DejaVuSans-Bold.ttf@${PUCKBREAK_FONT_DIR}/DejaVuSans-Bold.ttf")
if(PUCKBREAK_WEB_EMULATE_CASTS)
  target_link_options(puckbreak PRIVATE -sEMULATE_FUNCTION_POINTER_CASTS=1)
endif()
set_property(TARGET puckbreak APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/loader.js)
option(PUCKBREAK_WEB_PROFILING "Keep function names in the page's program (for profiles and stacks)" OFF)
if(PUCKBREAK_WEB_PROFILING)
  target_link_options(puckbreak PRIVATE --profiling-funcs -sASSERTIONS=1)
endif()
