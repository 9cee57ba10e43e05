# `make package`: a Debian package of everything `cmake --install` puts under
# /usr. Its dependencies are read from the libraries the programs link
# (dpkg-shlibdeps), so they name the Qt 6 runtime packages of the system the
# package is built on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saporia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Saporia 2000 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recipe manager for home cooks")
set(CPACK_PACKAGE_DESCRIPTION
  "The Saporia 2000 keeps cookbooks of thousands of recipes in compact files, finds them by name, \
category or ingredient, scales them to any number of servings, converts their measures and imports \
recipes from other programs' files. Cookbooks of the old Windows program are read and written byte \
for byte. kbxtool works on cookbooks from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(SAPORIA_MAINTAINER "The Saporia 2000 developers <saporia@saporia.org>" CACHE STRING
  "The package's Maintainer field")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SAPORIA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SAPORIA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
