# Writes the service worker (sw.js, from sw.js.in) for the page's files in DIR, with the version made
# from their contents: any changed file is a new version, the same files the same one.
#   cmake -DDIR=<build dir> -DTEMPLATE=<sw.js.in> -DFILES="index.html;index.js;..." -P WriteServiceWorker.cmake
set(listing "")
set(entries "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${DIR}/${name}")
    message(FATAL_ERROR "The offline copy needs ${DIR}/${name}, which the build did not make")
  endif()
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND listing "${name} ${hash}\n")
  list(APPEND entries "{\"url\": \"${name}\", \"sha256\": \"${hash}\"}")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING "${version}" 0 16 PUFFRUN_WEB_VERSION)
list(JOIN entries ",\n  " joined)
set(PUFFRUN_WEB_FILES "[\n  ${joined}\n]")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
