# The libraries of the web page, built by scripts/web-deps into prefixes listed in
# CMAKE_PREFIX_PATH, under the same target names the desktop build uses. Emscripten's own
# folders are not searched: its SDL2 there stands for a port it would download.
find_package(SDL2 REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)
find_package(box2d REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)
find_package(pugixml REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)

# Emscripten puts its own old SDL headers on every compile's system path; the libraries'
# folders go in as plain include paths so that theirs come first.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

# Static-only builds name their targets apart; the game links the plain names.
foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static")
  list(GET pair 0 wanted)
  list(GET pair 1 built)
  if(NOT TARGET ${wanted})
    add_library(${wanted} INTERFACE IMPORTED)
    set_target_properties(${wanted} PROPERTIES INTERFACE_LINK_LIBRARIES ${built})
  endif()
endforeach()

# A prefix's folder, found by the file it must hold.
function(web_prefix_of var file)
  foreach(prefix ${CMAKE_PREFIX_PATH})
    if(EXISTS "${prefix}/${file}")
      set(${var} "${prefix}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no library prefix holds ${file}; run scripts/web-deps")
endfunction()

web_prefix_of(CAIRO_PREFIX include/cairo/cairo.h)
web_prefix_of(PIXMAN_PREFIX include/pixman-1/pixman.h)
web_prefix_of(PNG_PREFIX lib/libpng16.a)
web_prefix_of(ZLIB_PREFIX lib/libz.a)
web_prefix_of(JSON_PREFIX include/nlohmann/json.hpp)

add_library(PkgConfig::CAIRO INTERFACE IMPORTED)
set_target_properties(PkgConfig::CAIRO PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CAIRO_PREFIX}/include/cairo;${PIXMAN_PREFIX}/include/pixman-1"
  INTERFACE_LINK_LIBRARIES
    "${CAIRO_PREFIX}/lib/libcairo.a;${PIXMAN_PREFIX}/lib/libpixman-1.a;${PNG_PREFIX}/lib/libpng16.a;${ZLIB_PREFIX}/lib/libz.a")

# Emscripten's own OpenAL speaks Web Audio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${JSON_PREFIX}/include")

# The page has no command line.
add_library(CLI11::CLI11 INTERFACE IMPORTED)

# Exceptions stay emscripten's default: thrown, not caught (the game throws none on its own
# paths). Catching them would also run the destructors of the frame loop's owner when the
# browser takes the loop over (see platform/web/BrowserFrameLoop.h).
# Its libc++ has coroutines only in std::experimental, which clang 14 flags as going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
