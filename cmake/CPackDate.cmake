# Read by cpack before it builds a package. Every time stamp in the package is
# the date of the commit it is made from (SOURCE_DATE_EPOCH, unless the caller
# set one), so two builds of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY "${CPACK_PCALC_SOURCE_DIR}"
    OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed
    ERROR_QUIET)
  if(NOT failed AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  else()
    message(WARNING "Not a git checkout and SOURCE_DATE_EPOCH is not set: "
                    "the package's time stamps are the present time.")
  endif()
endif()
