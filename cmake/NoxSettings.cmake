# Build settings shared by nox-client and nox-pack. They are compiled into one
# generated header (nox/build_settings.h) and never written as literals elsewhere.
set(NOX_SETTING_APP_NAME "nox" CACHE STRING "Product name used in banners and folder names")

# Separator between request text and result in a reply from the Java side; the
# Java code of the app package must use the same 18 letters and digits.
set(NOX_SETTING_JAVA_REPLY_SEPARATOR "Q7mK2xV9pL4tR8sW3n" CACHE STRING "Java reply separator (18 letters and digits)")
if(NOT NOX_SETTING_JAVA_REPLY_SEPARATOR MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "NOX_SETTING_JAVA_REPLY_SEPARATOR must be 18 ASCII letters and digits")
endif()
string(LENGTH "${NOX_SETTING_JAVA_REPLY_SEPARATOR}" _nox_separator_length)
if(NOT _nox_separator_length EQUAL 18)
  message(FATAL_ERROR "NOX_SETTING_JAVA_REPLY_SEPARATOR must be 18 ASCII letters and digits")
endif()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/nox/build_settings.h @ONLY)
set(NOX_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)

