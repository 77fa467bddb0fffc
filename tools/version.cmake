# Run at every build (cmake -P): writes the package version and the commit
# the build was made from into OUT_DIR/build_version.h (for the programs) and
# OUT_DIR/version (for the launcher), each only when it changed, so that a
# build at the same commit compiles nothing again.
#   -DSRC=<checkout> -DOUT_DIR=<build folder> -DVERSION=<x.y> [-DCOMMIT=<text>]
# The commit: COMMIT when given (a source tree without git), else the short
# hash of the checkout's HEAD with "-modified" when tracked files differ
# from it, else "unknown".
if(NOT COMMIT)
  find_program(GIT git)
  if(GIT)
    # Only the checkout's own history counts, not that of a repository
    # the source tree happens to lie in.
    execute_process(COMMAND ${GIT} -C ${SRC} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0)
      get_filename_component(top "${top}" REALPATH)
      get_filename_component(src "${SRC}" REALPATH)
      if(NOT top STREQUAL src)
        set(rc 1)
      endif()
    endif()
    if(rc EQUAL 0)
      execute_process(COMMAND ${GIT} -C ${SRC} rev-parse --short=12 HEAD
                      OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE rc ERROR_QUIET)
    endif()
    if(rc EQUAL 0 AND COMMIT)
      execute_process(COMMAND ${GIT} -C ${SRC} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
      if(rc EQUAL 0 AND changes)
        set(COMMIT "${COMMIT}-modified")
      endif()
    else()
      set(COMMIT "")
    endif()
  endif()
endif()
if(NOT COMMIT)
  set(COMMIT unknown)
endif()

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

write_if_changed(${OUT_DIR}/build_version.h
  "#define TARN_VERSION \"${VERSION}\"\n#define TARN_COMMIT \"${COMMIT}\"\n")
write_if_changed(${OUT_DIR}/version "${VERSION} ${COMMIT}\n")
