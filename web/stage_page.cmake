# Stages the page in OUTPUT (play/): the program's script, WebAssembly and
# preloaded data (PROGRAM is the script; the other two lie beside it) and the
# page's own script and style, each named by its contents (name.<first 16
# hex digits of its SHA-256>.ext), which the score server recognises and lets
# browsers keep for good; index.html, which names them, is always asked
# again. Each file also gets a gzip-compressed copy (.gz) for browsers that
# accept one.
#
# For the tests' driver program: PAGE_NAME names the page instead of
# index.html, KEEP adds to what OUTPUT holds already, and the page passes its
# ?scenario= parameter on to the program.
cmake_minimum_required(VERSION 3.25)

find_program(GZIP gzip REQUIRED)
if(NOT PAGE_NAME)
  set(PAGE_NAME index.html)
endif()
if(NOT KEEP)
  file(REMOVE_RECURSE ${OUTPUT})
endif()
file(MAKE_DIRECTORY ${OUTPUT})
set(PROGRAM_ARGUMENTS "[]")
if(KEEP)
  set(PROGRAM_ARGUMENTS "new URLSearchParams(location.search).getAll('scenario')")
endif()

# Copies file to OUTPUT under its content name; sets <variable> to the name
# and <variable>_BYTES to its size.
function(stage_named file variable)
  file(SHA256 ${file} digest)
  string(SUBSTRING ${digest} 0 16 digest)
  get_filename_component(stem ${file} NAME_WE)
  get_filename_component(extension ${file} LAST_EXT)
  set(name ${stem}.${digest}${extension})
  file(COPY_FILE ${file} ${OUTPUT}/${name})
  file(SIZE ${file} bytes)
  set(${variable} ${name} PARENT_SCOPE)
  set(${variable}_BYTES ${bytes} PARENT_SCOPE)
endfunction()

get_filename_component(program_folder ${PROGRAM} DIRECTORY)
get_filename_component(program_stem ${PROGRAM} NAME_WE)
stage_named(${PROGRAM} GAME_JS)
stage_named(${program_folder}/${program_stem}.wasm GAME_WASM)
stage_named(${program_folder}/${program_stem}.data GAME_DATA)
stage_named(${PAGE_SOURCES}/page.js PAGE_JS)
stage_named(${PAGE_SOURCES}/page.css PAGE_CSS)
configure_file(${PAGE_SOURCES}/index.html.in ${OUTPUT}/${PAGE_NAME} @ONLY)

file(GLOB staged ${OUTPUT}/*)
list(FILTER staged EXCLUDE REGEX "[.]gz$")
foreach(file ${staged})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
