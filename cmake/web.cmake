# The browser build, with Debian's emscripten (make web; preset web). The
# header-only libraries come from the host's /usr/include, each linked on its
# own into a folder of the build so nothing else of the host's headers is
# seen. The content is the native build's (tools run on the host), packed
# with its sound effects as Ogg Vorbis (web/pack-assets.mjs).
set(CORESHARD_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/release/assets CACHE PATH
  "The native build's content folder, packed into the page")
set(CORESHARD_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page is written")
set(CORESHARD_ASSET_DIR /assets)

set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(entry IN ITEMS nlohmann SimpleIni.h stb)
  if(NOT EXISTS ${host_include}/${entry})
    if(NOT EXISTS /usr/include/${entry})
      message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/install-deps")
    endif()
    file(CREATE_LINK /usr/include/${entry} ${host_include}/${entry} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})
set(SIMPLEINI_INCLUDE_DIR ${host_include})
set(STB_INCLUDE_DIR ${host_include}/stb)

# The game throws and catches (a damaged save, a bad map); emscripten leaves
# catching out unless asked.
add_compile_options(-fexceptions)
# Floating-point to_chars and from_chars, which this C++ library lacks.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/runtime/backend/web/charconv_compat.hpp")
add_link_options(-fexceptions)

find_program(NODE node REQUIRED)

# Builds the page: coreshard.js, coreshard.wasm, coreshard.data (the packed
# content), index.html and its icon, all in CORESHARD_WEB_OUT.
function(coreshard_web_page main_source include_tree)
  set(pack ${CMAKE_BINARY_DIR}/pack)
  set(pack_stamp ${CMAKE_BINARY_DIR}/pack.stamp)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CORESHARD_WEB_ASSETS}/*)
  add_custom_command(
    OUTPUT ${pack_stamp}
    COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/web/pack-assets.mjs ${CORESHARD_WEB_ASSETS} ${pack}/assets
    COMMAND ${CMAKE_COMMAND} -E touch ${pack_stamp}
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/web/pack-assets.mjs
    COMMENT "Packing the content for the page"
    VERBATIM)
  add_custom_target(coreshard_web_pack DEPENDS ${pack_stamp})

  set(web_dir ${CMAKE_SOURCE_DIR}/src/runtime/backend/web)
  add_executable(coreshard ${main_source})
  target_include_directories(coreshard PRIVATE ${include_tree})
  target_link_libraries(coreshard PRIVATE coreshard_game coreshard_app coreshard_warnings)
  add_dependencies(coreshard coreshard_web_pack)
  set_target_properties(coreshard PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CORESHARD_WEB_OUT}
    LINK_DEPENDS "${pack_stamp};${web_dir}/library_coreshard.js;${web_dir}/pre.js")
  target_link_options(coreshard PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=1048576
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_cs_frame,_cs_state,_cs_decode_vorbis
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall
    -lidbfs.js
    "SHELL:--js-library ${web_dir}/library_coreshard.js"
    "SHELL:--pre-js ${web_dir}/pre.js"
    "SHELL:--preload-file ${pack}/assets@/assets")

  add_custom_command(
    OUTPUT ${CORESHARD_WEB_OUT}/index.html ${CORESHARD_WEB_OUT}/coreshard-64.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CORESHARD_WEB_OUT}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CORESHARD_WEB_ASSETS}/icons/coreshard-64.png
            ${CORESHARD_WEB_OUT}/coreshard-64.png
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CORESHARD_WEB_ASSETS}/icons/coreshard-64.png
    VERBATIM)
  add_custom_target(coreshard_web_html ALL DEPENDS ${CORESHARD_WEB_OUT}/index.html)
endfunction()
