# SPDX-License-Identifier: GPL-3.0-or-later
# Installation as a desktop program (binary, desktop entry, icons, AppStream
# metainfo, manual page, copyright and changelog) and the Debian package that
# CPack builds from it.
include(GNUInstallDirs)

set(LINKWISE_APP_ID org.linkwise.Linkwise)

# The date of this version, in the forms the manual page and the Debian
# changelog and the AppStream release want.
set(LINKWISE_RELEASE_DATE 2026-12-14)
set(LINKWISE_RELEASE_MONTH "December 2026")
set(LINKWISE_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")
set(LINKWISE_DEB_RELEASE 1)
set(LINKWISE_DEB_VERSION ${PROJECT_VERSION}-${LINKWISE_DEB_RELEASE})

# dch's convention for who packages: DEBFULLNAME and DEBEMAIL, when set at the
# first configure.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(maintainer_default "Linkwise developers <linkwise@linkwise.org>")
endif()
set(LINKWISE_PACKAGE_MAINTAINER ${maintainer_default}
    CACHE STRING "Maintainer of the Debian package, as Name <address>")

# Software centres show a screenshot only from a public web address, so the
# AppStream entry for docs/screenshot.png waits until it has one.
set(LINKWISE_SCREENSHOT_URL ""
    CACHE STRING "Public web address of docs/screenshot.png, for software centres")
if(LINKWISE_SCREENSHOT_URL)
    string(JOIN "\n" LINKWISE_SCREENSHOTS
           "  <screenshots>"
           "    <screenshot type=\"default\">"
           "      <image>${LINKWISE_SCREENSHOT_URL}</image>"
           "      <caption>A 0.5 W spot heard at -9 dB: 100 W leaves SSB a 4 dB margin</caption>"
           "    </screenshot>"
           "  </screenshots>")
else()
    set(LINKWISE_SCREENSHOTS "")
endif()

# Files made at build time: the AppStream metainfo, filled in; the manual page
# and the changelog, filled in and compressed as Debian keeps them (gzip -n: no
# name or time stamp inside); the theme icons, rendered from the SVG.
set(generated ${PROJECT_BINARY_DIR}/install)
configure_file(${PROJECT_SOURCE_DIR}/data/${LINKWISE_APP_ID}.metainfo.xml.in
               ${generated}/${LINKWISE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/linkwise.1.in ${generated}/linkwise.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.Debian.in ${generated}/changelog.Debian @ONLY)
set(generated_files)
foreach(name linkwise.1 changelog.Debian)
    add_custom_command(OUTPUT ${generated}/${name}.gz
                       COMMAND gzip -9 -n -k -f ${generated}/${name}
                       DEPENDS ${generated}/${name}
                       COMMENT "Compressing ${name}")
    list(APPEND generated_files ${generated}/${name}.gz)
endforeach()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(LINKWISE_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size ${LINKWISE_ICON_SIZES})
    set(png ${generated}/icons/${size}x${size}/${LINKWISE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                               ${PROJECT_SOURCE_DIR}/resources/linkwise_icon.svg
                       DEPENDS ${PROJECT_SOURCE_DIR}/resources/linkwise_icon.svg
                       COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND generated_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(linkwise_install_files ALL DEPENDS ${generated_files})

install(TARGETS linkwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package) also loses the compilers' version notes, as
# Debian's own packaging tools do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/linkwise\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES ${PROJECT_SOURCE_DIR}/data/${LINKWISE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${LINKWISE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Icons are named after the application id, as the desktop entry's Icon key says.
install(FILES ${PROJECT_SOURCE_DIR}/resources/linkwise_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LINKWISE_APP_ID}.svg)
install(FILES ${generated}/linkwise.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${generated}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/linkwise.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME linkwise)

if(LINKWISE_TESTS)
    # Installs into a scratch directory and checks what lands where.
    add_test(NAME Install.FilesInPlaceAndValid
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND}
                     ${PROJECT_BINARY_DIR})
    set_tests_properties(Install.FilesInPlaceAndValid PROPERTIES TIMEOUT 120)

    # Builds the Debian package from this tree into a scratch directory and
    # holds it to lintian, hardening-check and groff.
    if(LINKWISE_FORTIFIED)
        set(fortified fortified)
    else()
        set(fortified unfortified)
    endif()
    add_test(NAME Install.DebianPackageLintianClean
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_CPACK_COMMAND}
                     ${PROJECT_BINARY_DIR} ${LINKWISE_DEB_VERSION} ${fortified})
    set_tests_properties(Install.DebianPackageLintianClean PROPERTIES TIMEOUT 300)
endif()

# --- Debian package (`make deb`, that is `cpack -G DEB` in the build directory).
set(CPACK_PACKAGE_NAME linkwise)
set(CPACK_PACKAGE_VENDOR "Linkwise developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LINKWISE_DEB_RELEASE})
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
# `make deb` builds only what the package holds; without this CPack would first
# build everything, the test suite included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LINKWISE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries come from what the binary links, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# libcurl is loaded by name on the first download, so dpkg-shlibdeps cannot see it; wspr.live's
# certificate is checked against the system's store, which libcurl4 only recommends. The window
# is laid out for DejaVu Sans, the "Sans" fontconfig picks when it is there; without it the
# window may be drawn in a monospaced font that its labels do not fit.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), ca-certificates, fonts-dejavu-core")

# The spot log asks for Courier New, which fontconfig maps to Liberation Mono. The path map shows
# xplanet's pictures of the world by day and by night, and a plain map without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xplanet-images")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
