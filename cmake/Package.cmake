# The Debian package: the game under /usr/games, its designer data under
# /usr/share/cropchain, a desktop entry, the icon, AppStream metadata, a manual
# page made from --help, and the copyright and changelog Debian asks for.
# `scripts/package` builds it from a release build; the package test
# (tests/package) builds it from whatever build it runs in.
if(NOT TARGET cropchain)
  return()
endif()

set(CC_PKG ${CMAKE_SOURCE_DIR}/packaging)
set(CC_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS cropchain RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/cropchain
        PATTERN "README.md" EXCLUDE
        PATTERN "recipes" EXCLUDE) # the sound recipes are read by tools/sfxgen only
install(FILES ${CC_PKG}/cropchain.desktop DESTINATION share/applications)
install(FILES ${CC_PKG}/cropchain.png DESTINATION share/icons/hicolor/256x256/apps)
configure_file(${CC_PKG}/org.cropchain.Cropchain.metainfo.xml ${CC_PKG_OUT}/org.cropchain.Cropchain.metainfo.xml @ONLY)
install(FILES ${CC_PKG_OUT}/org.cropchain.Cropchain.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CC_PKG}/copyright DESTINATION share/doc/cropchain)

# Debian wants the changelog and the manual page compressed, without timestamps.
find_program(CC_GZIP gzip REQUIRED)
configure_file(${CC_PKG}/changelog ${CC_PKG_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${CC_PKG_OUT}/changelog.gz
                   COMMAND ${CC_GZIP} -9n -c ${CC_PKG_OUT}/changelog > ${CC_PKG_OUT}/changelog.gz
                   DEPENDS ${CC_PKG_OUT}/changelog VERBATIM)
set(cc_pkg_outputs ${CC_PKG_OUT}/changelog.gz)
install(FILES ${CC_PKG_OUT}/changelog.gz DESTINATION share/doc/cropchain)

find_program(CC_HELP2MAN help2man)
if(CC_HELP2MAN)
  add_custom_command(
    OUTPUT ${CC_PKG_OUT}/cropchain.6.gz
    COMMAND ${CC_HELP2MAN} --no-info --section 6 --source Cropchain
            --name "harvester arcade game" --output ${CC_PKG_OUT}/cropchain.6 $<TARGET_FILE:cropchain>
    COMMAND ${CC_GZIP} -9nf ${CC_PKG_OUT}/cropchain.6
    DEPENDS cropchain VERBATIM)
  list(APPEND cc_pkg_outputs ${CC_PKG_OUT}/cropchain.6.gz)
  install(FILES ${CC_PKG_OUT}/cropchain.6.gz DESTINATION share/man/man6)
else()
  message(STATUS "help2man not found: the package will have no manual page")
endif()
add_custom_target(cropchain_package_files ALL DEPENDS ${cc_pkg_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cropchain)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Cropchain maintainers <maintainers@users.noreply.c-seed-3387b00b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "harvester arcade game: grow a trail of trucks, outlast the rivals")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive a combine harvester over a densely planted field. Its reel mows the\n"
    "crop, and every full load becomes a truck that trails behind it. Rival\n"
    "harvesters do the same; a harvester whose head hits another's trucks\n"
    "explodes and spills its harvest. Boosters, fields that unlock with the\n"
    "crops brought home, and skins.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cropchain.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the text is drawn with are read from the system's font folders.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, fonts-font-awesome")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
