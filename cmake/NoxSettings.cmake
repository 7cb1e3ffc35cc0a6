# Build settings shared by nox-client and nox-pack. They are compiled into one
# generated header (nox/build_settings.h) and never written as literals elsewhere.
set(NOX_SETTING_APP_NAME "nox" CACHE STRING "Product name used in banners and folder names")

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/nox/build_settings.h @ONLY)
set(NOX_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
