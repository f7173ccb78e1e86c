# The TLS library of the Windows builds: mbedTLS, built by scripts/mbedtls.sh
# from Debian's source package of the version in tools/mbedtls/version.txt,
# outside git, one folder per architecture. Linked statically into the
# notifications' Win32 layer as the target lumo_mbedtls; the native build
# needs no TLS.
if(NOT WIN32)
  return()
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/tools/mbedtls/version.txt LUMO_MBEDTLS_VERSION LIMIT_COUNT 1)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(lumo_mbedtls_arch x86_64)
else()
  set(lumo_mbedtls_arch i686)
endif()
# The folder's name carries the build recipe too (scripts/mbedtls.sh).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/scripts/mbedtls.sh ${PROJECT_SOURCE_DIR}/tools/mbedtls/version.txt)
file(SHA256 ${PROJECT_SOURCE_DIR}/scripts/mbedtls.sh lumo_mbedtls_recipe)
string(SUBSTRING ${lumo_mbedtls_recipe} 0 8 lumo_mbedtls_recipe)
set(lumo_mbedtls_default
    /var/cache/lumo-mbedtls/${LUMO_MBEDTLS_VERSION}-${lumo_mbedtls_recipe}/${lumo_mbedtls_arch})
# A cache entry only when given; otherwise the recipe's folder, so that a
# changed recipe is picked up without reconfiguring by hand.
if(NOT LUMO_MBEDTLS_ROOT)
  set(LUMO_MBEDTLS_ROOT ${lumo_mbedtls_default})
endif()

foreach(lib mbedtls mbedx509 mbedcrypto)
  if(NOT EXISTS ${LUMO_MBEDTLS_ROOT}/lib/lib${lib}.a)
    message(FATAL_ERROR "mbedTLS ${LUMO_MBEDTLS_VERSION} for ${lumo_mbedtls_arch} is missing: "
                        "${LUMO_MBEDTLS_ROOT}/lib/lib${lib}.a not found. Run scripts/setup.sh "
                        "(it builds the library with scripts/mbedtls.sh).")
  endif()
endforeach()

add_library(lumo_mbedtls INTERFACE)
# A system include directory: its headers are not ours to keep warning-free.
target_include_directories(lumo_mbedtls SYSTEM INTERFACE ${LUMO_MBEDTLS_ROOT}/include)
# Link order: TLS, then certificates, then the cryptography they both use;
# the entropy source is CryptGenRandom (advapi32).
target_link_libraries(lumo_mbedtls INTERFACE ${LUMO_MBEDTLS_ROOT}/lib/libmbedtls.a
                      ${LUMO_MBEDTLS_ROOT}/lib/libmbedx509.a ${LUMO_MBEDTLS_ROOT}/lib/libmbedcrypto.a
                      advapi32)

# The root certificates of Debian's ca-certificates package, embedded at build
# time as one PEM bundle.
file(GLOB LUMO_CA_FILES /usr/share/ca-certificates/mozilla/*.crt)
if(NOT LUMO_CA_FILES)
  message(FATAL_ERROR "No root certificates in /usr/share/ca-certificates/mozilla: "
                      "install ca-certificates (scripts/setup.sh).")
endif()
list(SORT LUMO_CA_FILES)
