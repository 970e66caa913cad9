# Stages the page in OUTPUT (play/): the program's script, WebAssembly and
# preloaded data (PROGRAM is the script; the other two lie beside it) and the
# page's own script and style, each named by its contents (name.<first 16
# hex digits of its SHA-256>.ext), which the score server recognises and lets
# browsers keep for good; index.html, which names them, is always asked
# again. Each file also gets a gzip-compressed copy (.gz) for browsers that
# accept one.
cmake_minimum_required(VERSION 3.25)

find_program(GZIP gzip REQUIRED)
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})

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
configure_file(${PAGE_SOURCES}/index.html.in ${OUTPUT}/index.html @ONLY)

file(GLOB staged ${OUTPUT}/*)
foreach(file ${staged})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
