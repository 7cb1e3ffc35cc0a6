# Build settings shared by nox-client and nox-pack. They are compiled into one
# generated header (nox/build_settings.h) and never written as literals elsewhere.
set(NOX_SETTING_APP_NAME "nox" CACHE STRING "Product name used in banners and folder names")

# The enciphered-file envelope: every file a build reads must have been written
# with the same values. A file kind's key text is salt, separator, purpose word,
# separator, magic header text; only its first 16 UTF-8 bytes key the cipher.
set(NOX_SETTING_CIPHER_SALT "k7Hq2Zp9X" CACHE STRING "Cipher salt: 9 ASCII characters")
set(NOX_SETTING_MAGIC_HEADER "nox:enciphered-file:0001" CACHE STRING "Magic header of enciphered files: 24 bytes")
set(NOX_SETTING_KEY_SEPARATOR "|" CACHE STRING "Separator between the pieces of a key text: 1 character")
set(NOX_SETTING_WORD_STARTUP_SCRIPT "launch" CACHE STRING "Purpose word of the start-up script")
set(NOX_SETTING_WORD_SCRIPT_CACHE "luacfg" CACHE STRING "Purpose word of script cache archives")
set(NOX_SETTING_WORD_ASSET_MAP "AssetBundleMap" CACHE STRING "Purpose word of the asset map catalogue")
set(NOX_SETTING_WORD_BUNDLE_DEPEND "AssetBundleDependence" CACHE STRING "Purpose word of the bundle dependence catalogue")
set(NOX_SETTING_WORD_MANIFEST "reslist" CACHE STRING "Purpose word of the packed resource manifest")

function(nox_check_setting name length)
  string(LENGTH "${${name}}" actual)
  if(length GREATER 0 AND NOT actual EQUAL length)
    message(FATAL_ERROR "${name} must be ${length} bytes long, not ${actual}")
  endif()
  if(actual EQUAL 0 OR "${${name}}" MATCHES "[\\\"]")
    message(FATAL_ERROR "${name} must be non-empty and hold neither quotes nor backslashes")
  endif()
endfunction()
nox_check_setting(NOX_SETTING_CIPHER_SALT 9)
nox_check_setting(NOX_SETTING_MAGIC_HEADER 24)
nox_check_setting(NOX_SETTING_KEY_SEPARATOR 1)
foreach(word STARTUP_SCRIPT SCRIPT_CACHE ASSET_MAP BUNDLE_DEPEND MANIFEST)
  nox_check_setting(NOX_SETTING_WORD_${word} 0)
endforeach()

# Separator between request text and result in a reply from the Java side; the
# Java code of the app package must use the same 18 letters and digits.
set(NOX_SETTING_JAVA_REPLY_SEPARATOR "Q7mK2xV9pL4tR8sW3n" CACHE STRING "Java reply separator (18 letters and digits)")
if(NOT NOX_SETTING_JAVA_REPLY_SEPARATOR MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "NOX_SETTING_JAVA_REPLY_SEPARATOR must be 18 ASCII letters and digits")
endif()
nox_check_setting(NOX_SETTING_JAVA_REPLY_SEPARATOR 18)

# The host the performance overlay pings when the scripts have set none.
# Builds for devices set a public host here; the default keeps test and
# headless runs off the network.
set(NOX_SETTING_DEFAULT_PING_HOST "127.0.0.1" CACHE STRING "Default ping target of the performance overlay")
nox_check_setting(NOX_SETTING_DEFAULT_PING_HOST 0)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/nox/build_settings.h @ONLY)
set(NOX_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)

