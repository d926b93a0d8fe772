# Installing like any Linux game: the binary (see src/CMakeLists.txt), its
# content under share/coreshard where the binary finds it as
# <exe>/../share/coreshard, a desktop entry, AppStream metadata and icons in the
# hicolor theme. Every path is relative to the prefix, so DESTDIR staging works.
#
# Run as a script (cmake -DBUILD_DIR=... -DSTAGE=... -P cmake/install.cmake), the
# same file installs the build into a scratch DESTDIR and checks what landed.

set(CORESHARD_APP_ID io.github.coreshard.Coreshard)
set(CORESHARD_ICON_SIZES 16 24 32 48 64 128 256 512)

if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${STAGE})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR}
            --prefix /usr
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
  endif()
  set(expected
      bin/coreshard
      share/coreshard/sounds.json
      share/applications/${CORESHARD_APP_ID}.desktop
      share/metainfo/${CORESHARD_APP_ID}.metainfo.xml)
  foreach(size ${CORESHARD_ICON_SIZES})
    if(EXISTS ${ASSET_DIR}/icons/coreshard-${size}.png)
      list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${CORESHARD_APP_ID}.png)
    endif()
  endforeach()
  foreach(f ${expected})
    if(NOT EXISTS ${STAGE}/usr/${f})
      message(FATAL_ERROR "not installed: /usr/${f}")
    endif()
  endforeach()
  # The installed binary starts and finds content. (While the build tree exists the
  # game may prefer the build's own content folder, so this does not prove the
  # <exe>/../share/coreshard lookup on its own.)
  execute_process(
    COMMAND ${STAGE}/usr/bin/coreshard --headless --frames 2 --save-dir ${STAGE}/save
    RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed game does not start: ${error}")
  endif()
  file(REMOVE_RECURSE ${STAGE})
  return()
endif()

install(DIRECTORY ${CORESHARD_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coreshard)
install(FILES ${PROJECT_SOURCE_DIR}/data/${CORESHARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${CORESHARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${CORESHARD_ICON_SIZES})
  install(FILES ${CORESHARD_ASSET_DIR}/icons/coreshard-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${CORESHARD_APP_ID}.png OPTIONAL)
endforeach()

if(CORESHARD_TESTS)
  add_test(NAME install.staged
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSTAGE=${CMAKE_BINARY_DIR}/install-check -DASSET_DIR=${CORESHARD_ASSET_DIR}
                   -P ${CMAKE_CURRENT_LIST_FILE})
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(APPSTREAMCLI appstreamcli)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME install.desktop_entry
             COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/${CORESHARD_APP_ID}.desktop)
  else()
    message(STATUS "desktop-file-validate not found: the desktop entry is not checked")
  endif()
  if(APPSTREAMCLI)
    add_test(NAME install.metainfo
             COMMAND ${APPSTREAMCLI} validate --no-net
                     ${PROJECT_SOURCE_DIR}/data/${CORESHARD_APP_ID}.metainfo.xml)
  else()
    message(STATUS "appstreamcli not found: the AppStream metadata is not checked")
  endif()
endif()
