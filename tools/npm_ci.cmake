# Installs the front end's dependencies with `npm ci` unless node_modules already matches the lock
# file (npm keeps its own copy of the lock as node_modules/.package-lock.json, rewritten on every
# install). Run with -DFRONTEND=<frontend folder> -DNPM=<npm>.
set(lock "${FRONTEND}/package-lock.json")
set(installed "${FRONTEND}/node_modules/.package-lock.json")
if(EXISTS "${installed}" AND NOT "${lock}" IS_NEWER_THAN "${installed}")
  return()
endif()
# The registry may not answer for a moment: npm retries each request, and the whole install is
# tried a second time (npm ci starts again from an empty node_modules).
foreach(attempt 1 2)
  message(STATUS "npm ci (${FRONTEND})")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --fetch-retries=5 WORKING_DIRECTORY "${FRONTEND}"
                  RESULT_VARIABLE result)
  if(result EQUAL 0)
    return()
  endif()
endforeach()
message(FATAL_ERROR "npm ci failed in ${FRONTEND}")
