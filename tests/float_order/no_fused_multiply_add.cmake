# The game's float arithmetic is written in a fixed order (a product rounded to a float, then a
# sum), and its results must not depend on the CPU. Compilers may fuse a*b + c into one
# multiply-add with a single rounding wherever the target has the instruction, which changes the
# results. This builds every game and toolkit source again, exactly as the build does but for a
# CPU with fused multiply-add, and fails on any such instruction in the code.
#
#   cmake -DCOMPILE_COMMANDS=<compile_commands.json> -DSOURCE_DIR=<project> -DOUT_DIR=<folder>
#         -DTARGET_FLAG=<compiler flag naming a CPU with fused multiply-add> -P no_fused_multiply_add.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
file(MAKE_DIRECTORY "${OUT_DIR}")

set(checked 0)
set(fused "")
foreach(i RANGE ${last})
  string(JSON source GET "${commands}" ${i} file)
  if(NOT source MATCHES "^${SOURCE_DIR}/(src|toolkit)/")
    continue()
  endif()
  string(JSON directory GET "${commands}" ${i} directory)
  string(JSON command GET "${commands}" ${i} command)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  # The same command, writing assembly instead of the object file.
  string(MAKE_C_IDENTIFIER "${source}" name)
  set(assembly "${OUT_DIR}/${name}.s")
  list(TRANSFORM arguments REPLACE "^-c$" "-S")
  list(FIND arguments "-o" at)
  math(EXPR at "${at} + 1")
  list(REMOVE_AT arguments ${at})
  list(INSERT arguments ${at} "${assembly}")
  # No debug information: the check does not read it, and it slows the compiler down.
  execute_process(COMMAND ${arguments} ${TARGET_FLAG} -g0 WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "compiling ${source} with ${TARGET_FLAG} failed:\n${errors}")
  endif()
  # x86 names them vfmadd..., vfmsub..., vfnmadd..., vfnmsub... (scalar and packed alike).
  file(STRINGS "${assembly}" instructions REGEX "^[\t ]+vfn?m(add|sub)")
  if(instructions)
    list(LENGTH instructions n)
    string(APPEND fused "\n  ${source}: ${n}")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no game or toolkit source in ${COMPILE_COMMANDS}")
endif()
if(fused)
  message(FATAL_ERROR "fused multiply-adds, which change the float results on CPUs that have them:${fused}")
endif()
message(STATUS "${checked} sources, no fused multiply-add with ${TARGET_FLAG}")
