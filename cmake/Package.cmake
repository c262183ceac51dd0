# The Debian package, made by CPack from the install rules (scripts/package runs it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelvorik)
set(CPACK_PACKAGE_VENDOR "The Tarvendo developers")
set(CPACK_PACKAGE_CONTACT "${PELVORIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Romanian fiscal code lookup on the ministry's page")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvendo looks up a Romanian fiscal identification code (CIF) on the public
lookup page of the Ministry of Public Finance. It loads the page in a hidden
embedded browser, shows only the page's captcha, and after the captcha is
typed shows the company data that the ministry returns.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELVORIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies as dpkg-shlibdeps computes them from the program's own libraries, and beside
# them what no library names: the narrow face that fits five captcha characters in their field
# (only fonts-liberation, not fonts-liberation2, has Liberation Sans Narrow), and the CA bundle
# without which the https site is refused (libcurl only recommends it). The window's icon comes
# in PNG sizes, which the toolkit reads without the SVG loader that it only recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, ca-certificates")
# No Homepage field until the project has a home page.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian keeps manual pages and changelogs compressed; the plain install does not.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressDocs.cmake)
include(CPack)
