# Installation as a desktop program (binary, desktop entry, icons, AppStream
# metainfo) and the Debian package that CPack builds from it.
include(GNUInstallDirs)

set(LINKWISE_APP_ID org.linkwise.Linkwise)

install(TARGETS linkwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${LINKWISE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${LINKWISE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Icons are named after the application id, as the desktop entry's Icon key says.
install(FILES ${PROJECT_SOURCE_DIR}/resources/linkwise_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME ${LINKWISE_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/linkwise_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LINKWISE_APP_ID}.svg)

if(LINKWISE_TESTS)
    # Installs into a scratch directory and checks what lands where.
    add_test(NAME Install.FilesInPlaceAndValid
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND}
                     ${PROJECT_BINARY_DIR})
    set_tests_properties(Install.FilesInPlaceAndValid PROPERTIES TIMEOUT 120)
endif()

# --- Debian package (`make deb`, that is `cpack -G DEB` in the build directory).
set(LINKWISE_PACKAGE_MAINTAINER "Linkwise developers <linkwise@linkwise.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME linkwise)
set(CPACK_PACKAGE_VENDOR "Linkwise developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "WSPR path link-margin calculator for radio amateurs")
# Kept to short lines: the package tools show the description as it is written.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "From a WSPR spot (a report that a weak-signal beacon of known power was"
       "heard over some path at some SNR) Linkwise predicts the SNR that your own"
       "station, with your power and antenna, would give over the same path, and"
       "whether that is enough for WSPR, JT65, Olivia, PSK31, CW, RTTY or SSB."
       "It can also fetch the latest spots of a band from the public WSPR spot"
       "database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LINKWISE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries come from what the binary links, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# libcurl is loaded by name on the first download, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")

# The spot log asks for Courier New, which fontconfig maps to Liberation Mono.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
