# The installable Debian package: the host with the production interface build, installed under
# lib/<package> beside its helper scripts and started as bin/<package>; icons in the hicolor
# theme and a desktop entry named after the application's identifier.
set(package ${VELMORA_PACKAGE_NAME})

velmora_ui_assets(velmora_package_ui_assets "${VELMORA_PACKAGE_UI_DIST}")
add_executable(velmora_desktop_package host/main.cpp)
target_link_libraries(velmora_desktop_package PRIVATE velmora_desktop_lib velmora_package_ui_assets)
set_target_properties(velmora_desktop_package PROPERTIES
  OUTPUT_NAME ${package}
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/package)

install(TARGETS velmora_desktop_package RUNTIME DESTINATION lib/${package})
install(DIRECTORY host/scripts/ DESTINATION lib/${package}/scripts USE_SOURCE_PERMISSIONS)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package/bin)
file(CREATE_LINK ../lib/${package}/${package} ${CMAKE_BINARY_DIR}/package/bin/${package} SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/bin/${package} DESTINATION bin)

foreach(icon IN ITEMS "32x32:32x32.png" "128x128:128x128.png" "256x256:128x128@2x.png"
                      "512x512:icon.png")
  string(REPLACE ":" ";" parts ${icon})
  list(GET parts 0 size)
  list(GET parts 1 file)
  install(FILES icons/${file} DESTINATION share/icons/hicolor/${size}/apps
    RENAME ${VELMORA_IDENTIFIER}.png)
endforeach()
configure_file(packaging/app.desktop.in ${CMAKE_BINARY_DIR}/package/${VELMORA_IDENTIFIER}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/${VELMORA_IDENTIFIER}.desktop DESTINATION share/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package})
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION})
set(CPACK_PACKAGE_VENDOR ${VELMORA_PRODUCT_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VELMORA_PRODUCT_NAME} desktop client")
set(CPACK_PACKAGE_DESCRIPTION
  "Chat, calls, remote support, mail and the business apps of your organisation, in one window.")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PRODUCT_NAME} desktop team <desktop@velmora.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries it links (Qt, keychain, X, JPEG, Brotli) are found by dpkg-shlibdeps; the web
# engine's helper process, the opener and the fingerprint scripts' tools are not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, fprintd")
set(CPACK_STRIP_FILES ON)
include(CPack)
